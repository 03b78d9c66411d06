// The data folder's lock file.
#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& reason) {
    release();
    const std::string path = folder + kFileName;
    // O_NOFOLLOW: a link planted in place of the lock file is not followed to another file.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return Result::eUnavailable;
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
    m_fd = fd;
    return Result::eLocked;
}

void DataFolderLock::release() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
