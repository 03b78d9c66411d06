// The data folder's lock file.
#include "app/DataFolderLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A link or a FIFO put back by someone as fast as it is removed must not keep start-up busy.
constexpr int kOpenAttempts = 4;
// The folder's own lock is held by another starting program for a moment only.
constexpr int kFolderLockPolls = 100;
constexpr std::chrono::milliseconds kFolderLockPoll{10};

bool lockFolderBriefly(int folderFd) {
    for (int poll = 0; poll < kFolderLockPolls; ++poll) {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(kFolderLockPoll);
    }
    errno = EWOULDBLOCK;
    return false;
}

} // namespace

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& reason) {
    release();
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        reason = std::strerror(errno);
        return Result::eUnavailable;
    }
    const Result result = acquireIn(folderFd, reason);
    ::close(folderFd);
    return result;
}

DataFolderLock::Result DataFolderLock::acquireIn(int folderFd, std::string& reason) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        int fd = -1;
        switch (openLockFile(folderFd, fd)) {
        case Found::eFolder:
            return Result::eFolderInTheWay;
        case Found::eError:
            reason = std::strerror(errno);
            return Result::eUnavailable;
        case Found::eOther:
            if (!removeOddEntry(folderFd)) {
                reason = std::string("cannot replace ") + kFileName +
                         ", which is not a regular file: " + std::strerror(errno);
                return Result::eUnavailable;
            }
            continue;
        case Found::eRegularFile:
            break;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                return Result::eHeldElsewhere;
            }
            reason = std::strerror(error);
            return Result::eUnavailable;
        }
        if (isStillNamed(folderFd, fd)) {
            m_fd = fd;
            return Result::eLocked;
        }
        // Replaced between the open and the lock: the lock is on a file nobody else will find.
        ::close(fd);
    }
    reason = std::string(kFileName) + " keeps being replaced by something that is not a file";
    return Result::eUnavailable;
}

DataFolderLock::Found DataFolderLock::openLockFile(int folderFd, int& fd) {
    // O_NOFOLLOW: a link, even a dangling one, fails with ELOOP instead of creating or opening
    // its target. O_NONBLOCK: a FIFO does not wait for a writer.
    fd = ::openat(folderFd, kFileName,
                  O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == EISDIR) {
            return Found::eFolder;
        }
        // ENXIO: a socket; ELOOP: a link.
        return errno == ELOOP || errno == ENXIO ? Found::eOther : Found::eError;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        errno = error;
        return Found::eError;
    }
    if (S_ISREG(status.st_mode)) {
        return Found::eRegularFile;
    }
    ::close(fd);
    fd = -1;
    return S_ISDIR(status.st_mode) ? Found::eFolder : Found::eOther;
}

bool DataFolderLock::removeOddEntry(int folderFd) {
    if (!lockFolderBriefly(folderFd)) {
        return false;
    }
    struct stat status {};
    bool removed = true;
    if (::fstatat(folderFd, kFileName, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        // unlinkat removes the name in this folder; a link's target stays as it is.
        removed = ::unlinkat(folderFd, kFileName, 0) == 0 || errno == ENOENT;
    }
    const int error = errno;
    ::flock(folderFd, LOCK_UN);
    errno = error;
    return removed;
}

bool DataFolderLock::isStillNamed(int folderFd, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folderFd, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

void DataFolderLock::release() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
