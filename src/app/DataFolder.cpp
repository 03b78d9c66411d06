// Makes, probes and locks the data folder.
#include "app/DataFolder.h"

#include "app/Console.h"
#include "engine/services/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

void DataFolder::make(const std::string& requested) {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!requested.empty()) {
        files.setWritablePath(requested);
    }
    m_path = files.getWritablePath();
    std::error_code made;
    std::filesystem::create_directories(m_path, made);
    m_whyNot = made ? made.message() : std::string();
    m_writable = !made && canCreateFilesIn(m_path, m_whyNot);
}

bool DataFolder::claim() {
    if (!m_writable) {
        // One line now instead of a failure at every save and analytics event; the game is
        // still worth playing.
        Console::warn("the game cannot be saved in " + m_path + " (" + m_whyNot +
                      "); playing without saving");
        return true;
    }
    std::string reason;
    if (m_lock.acquire(m_path, reason) == DataFolderLock::Result::eHeldElsewhere) {
        Console::warn("the game is already running with the data folder " + m_path +
                      "; close it first or pass another --data-dir");
        return false;
    }
    return true;
}

void DataFolder::release() {
    m_lock.release();
}

// What every save, settings write and analytics line needs. A probe file named after the
// process, made exclusively and removed at once.
bool DataFolder::canCreateFilesIn(const std::string& folder, std::string& reason) {
    const std::string probe = folder + ".fusecell-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
