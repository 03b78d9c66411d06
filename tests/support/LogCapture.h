// Collects the engine's log lines while it lives, then restores the default sink.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // True when some captured line equals `line` exactly.
    bool contains(const std::string& line) const;
    // Number of captured lines equal to `line`.
    int count(const std::string& line) const;

private:
    std::vector<std::string> m_lines;
};

} // namespace testsupport
