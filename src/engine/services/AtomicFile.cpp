// Whole-file reads and crash-safe whole-file writes over POSIX calls.
#include "engine/services/AtomicFile.h"

#include "engine/services/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

void logFailure(const char* step, const std::string& path, int error) {
    Log::print("AtomicFile: cannot %s %s: %s", step, path.c_str(), std::strerror(error));
}

int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int fsyncRetrying(int fd) {
    int status = -1;
    do {
        status = ::fsync(fd);
    } while (status != 0 && errno == EINTR);
    return status;
}

// write() may take only part of the buffer or be interrupted; keep going until all is written.
bool writeAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    size_t remaining = bytes.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd, data, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    return true;
}

bool readAll(int fd, std::string& bytes) {
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Writes and syncs the temporary file; false (with errno set) at the first step that fails.
bool writeTemporary(const std::string& temporary, const std::string& bytes, const char*& step) {
    step = "create";
    const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    step = "write";
    bool ok = writeAll(fd, bytes);
    if (ok) {
        step = "sync";
        ok = fsyncRetrying(fd) == 0;
    }
    const int savedErrno = errno;
    // close() reports late write errors on some file systems; it is not retried on EINTR
    // because Linux has released the descriptor by then.
    if (::close(fd) != 0 && ok) {
        step = "close";
        return false;
    }
    errno = savedErrno;
    return ok;
}

// Makes the rename itself durable. The new file is already in place, so a failure here is
// only logged: the caller's old file is gone either way.
void syncDirectoryOf(const std::string& path) {
    const std::string directory = directoryOf(path);
    const int fd = openRetrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        logFailure("open directory", directory, errno);
        return;
    }
    if (fsyncRetrying(fd) != 0) {
        logFailure("sync directory", directory, errno);
    }
    ::close(fd);
}

} // namespace

bool AtomicFile::write(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        Log::print("AtomicFile: cannot write a file with an empty path");
        return false;
    }
    const std::string temporary = temporaryPathFor(path);
    const char* step = "";
    if (!writeTemporary(temporary, bytes, step)) {
        logFailure(step, temporary, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        logFailure("replace", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

bool AtomicFile::read(const std::string& path, std::string& bytes) {
    if (path.empty()) {
        return false;
    }
    const int fd = openRetrying(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::string contents;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        contents.reserve(static_cast<size_t>(info.st_size));
    }
    const bool ok = readAll(fd, contents);
    ::close(fd);
    if (!ok) {
        return false;
    }
    bytes = std::move(contents);
    return true;
}

std::string AtomicFile::temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

} // namespace engine
