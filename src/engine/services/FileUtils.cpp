// File services: the per-user writable directory and resource lookup through search paths.
#include "engine/services/FileUtils.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// An empty path stays empty: adding the slash would turn it into the root directory.
std::string withTrailingSlash(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') {
        return directory;
    }
    return directory + "/";
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// HOME wins, then the password database entry of the real user id, then the current directory, so
// the result is never empty unless that entry's directory is.
std::string homeDirectory() {
    const std::string home = environmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

FileUtils& FileUtils::shared() {
    static FileUtils files;
    return files;
}

std::string FileUtils::defaultWritablePath() {
    const std::string overridden = environmentValue("FUSECELL_DATA_DIR");
    if (!overridden.empty()) {
        return withTrailingSlash(overridden);
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const std::string xdgDataHome = environmentValue("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        return withTrailingSlash(xdgDataHome) + "fusecell/";
    }
    return withTrailingSlash(homeDirectory()) + ".local/share/fusecell/";
}

// Resolves and creates the directory once, then answers from the member. The result is a reference
// to that member, so a later setWritablePath() changes what a caller holding it sees.
const std::string& FileUtils::getWritablePath() {
    if (m_writablePathReady) {
        return m_writablePath;
    }
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
    }
    if (!createDirectories(m_writablePath)) {
        Log::print("FileUtils: cannot create the writable directory %s", m_writablePath.c_str());
    }
    // Set even when the creation failed: the failure is logged once, and there is no new attempt
    // until setWritablePath() resets the flag.
    m_writablePathReady = true;
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& directory) {
    // An empty directory forgets the override: the next use takes the default again.
    m_writablePath = withTrailingSlash(directory);
    m_writablePathReady = false;
}

// Duplicates are compared after the slash is added, so "res" and "res/" are one entry, which keeps
// its first place in the search order.
void FileUtils::addSearchPath(const std::string& directory) {
    const std::string path = withTrailingSlash(directory);
    for (const std::string& existing : m_searchPaths) {
        if (existing == path) {
            return;
        }
    }
    m_searchPaths.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& directories) {
    m_searchPaths.clear();
    for (const std::string& directory : directories) {
        addSearchPath(directory);
    }
}

void FileUtils::setResourceRoot(const std::string& directory) {
    m_resourceRoot = directory.empty() ? std::string() : withTrailingSlash(directory);
}

// With the root "/opt/game/" and the search path "res/", "a.png" is tried as
// "/opt/game/res/a.png", then "/opt/game/a.png", and comes back as "a.png" if neither exists. The
// root is joined here, at lookup, so it may be set before or after the search paths.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    for (const std::string& directory : m_searchPaths) {
        const std::string base = directory.front() == '/' ? directory : m_resourceRoot + directory;
        const std::string candidate = base + name;
        if (isFileExist(candidate)) {
            return candidate;
        }
    }
    const std::string underRoot = m_resourceRoot + name;
    if (isFileExist(underRoot)) {
        return underRoot;
    }
    return name;
}

// stat follows symbolic links, so a link to a regular file counts; a directory or a FIFO does not.
bool FileUtils::isFileExist(const std::string& path) const {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::getContents(const std::string& name, std::string& bytes) const {
    const std::string path = fullPathForFilename(name);
    // Needed although the lookup tests for existence too: it returns the name unchanged when
    // nothing matched, and does not test an absolute name.
    if (!isFileExist(path)) {
        return false;
    }
    return AtomicFile::read(path, bytes);
}

bool FileUtils::createDirectories(const std::string& directory) {
    if (directory.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // The answer comes from this test because create_directories returns false for a directory
    // that was already there. Both calls take the error code, so a file system error gives false
    // instead of an exception.
    return std::filesystem::is_directory(directory, error);
}

} // namespace engine
