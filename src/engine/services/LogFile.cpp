// Appends, flushes and rotates the game's log file.
#include "engine/services/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kBufferBytes = 32 * 1024;
constexpr std::chrono::seconds kLongestWait(1);

std::string whyNotOpened(int error) {
    switch (error) {
    case ELOOP:
        return "it is a symbolic link";
    case EISDIR:
        return "it is a folder";
    case ENXIO:
        // A FIFO without a reader, or a socket.
        return "it is not a regular file";
    default:
        return std::strerror(error);
    }
}

} // namespace

LogFile::LogFile(std::size_t capBytes) : m_cap(capBytes) {}

LogFile::~LogFile() {
    close();
}

bool LogFile::open(const std::string& folder, std::string& reason) {
    close();
    m_folder = folder;
    if (!openCurrent(reason)) {
        return false;
    }
    if (m_fileBytes >= m_cap) {
        rotate();
    }
    return isOpen();
}

bool LogFile::openCurrent(std::string& reason) {
    const std::string path = m_folder + kFileName;
    // Non-blocking: opening a FIFO for writing would otherwise wait for a reader.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        reason = whyNotOpened(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        reason =
            !S_ISREG(info.st_mode) ? "it is not a regular file" : "it has other names (hard links)";
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_fileBytes = static_cast<std::size_t>(info.st_size);
    return true;
}

void LogFile::write(const std::string& line) {
    if (!isOpen()) {
        return;
    }
    const std::size_t size = line.size() + 1;
    if (m_fileBytes + m_buffer.size() + size > m_cap && m_fileBytes + m_buffer.size() > 0) {
        flush();
        rotate();
        if (!isOpen()) {
            return;
        }
    }
    if (m_buffer.empty()) {
        m_bufferedSince = std::chrono::steady_clock::now();
    }
    m_buffer += line;
    m_buffer += '\n';
    if (m_buffer.size() >= kBufferBytes ||
        std::chrono::steady_clock::now() - m_bufferedSince >= kLongestWait) {
        flush();
    }
}

void LogFile::flush() {
    if (!isOpen() || m_buffer.empty()) {
        return;
    }
    writeOut(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void LogFile::writeOut(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A full disk loses log lines, never the game: the saves report their own failures.
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        m_fileBytes += static_cast<std::size_t>(written);
    }
}

void LogFile::rotate() {
    const std::string current = m_folder + kFileName;
    const std::string older = m_folder + kOlderFileName;
    // rename() moves the name itself: a link at the older name is replaced, never followed.
    if (std::rename(current.c_str(), older.c_str()) != 0) {
        // Something we may not replace stands at the older name (a folder): start this file
        // over instead, so that the log stays within its cap all the same.
        if (::ftruncate(m_fd, 0) == 0) {
            m_fileBytes = 0;
        }
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    std::string reason;
    openCurrent(reason);
}

void LogFile::close() {
    flush();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    m_fileBytes = 0;
}

} // namespace engine
