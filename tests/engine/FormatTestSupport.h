// Shared helpers of the data-format tests: fixture files and a guard for the shared search paths.
#pragma once

#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace formattest {

// Writes a fixture file, creating its folder.
inline void writeFixture(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Replaces the shared resource search paths for one test and puts the old ones back after.
class SearchPathGuard {
public:
    explicit SearchPathGuard(const std::vector<std::string>& paths)
        : m_saved(engine::FileUtils::shared().getSearchPaths()) {
        engine::FileUtils::shared().setSearchPaths(paths);
    }
    ~SearchPathGuard() { engine::FileUtils::shared().setSearchPaths(m_saved); }
    SearchPathGuard(const SearchPathGuard&) = delete;
    SearchPathGuard& operator=(const SearchPathGuard&) = delete;

private:
    std::vector<std::string> m_saved;
};

// A property list around `body`, the way editors write one.
inline std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

} // namespace formattest
