// A fresh temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace testsupport {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // The directory's path, ending with '/'.
    const std::string& path() const { return m_path; }
    // path() followed by `name`.
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

} // namespace testsupport
