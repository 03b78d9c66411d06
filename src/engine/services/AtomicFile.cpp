// Whole-file reads and crash-safe whole-file writes over POSIX calls.
#include "engine/services/AtomicFile.h"

#include "engine/services/BoundedFileReader.h"
#include "engine/services/Log.h"

#include <atomic>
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

AtomicFile::Listener& sharedListener() {
    static AtomicFile::Listener shared;
    return shared;
}

// Returns `written`, after telling the listener how the write of `path` went.
bool reportOutcome(const std::string& path, bool written, int error) {
    if (sharedListener()) {
        sharedListener()(path, written ? 0 : error);
    }
    return written;
}

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::atomic<bool> g_crashSafe{true};

// Counts the writes of this process, so that its temporary names never repeat.
std::atomic<unsigned long> g_writeCount{0};

std::string temporaryName(const std::string& path, unsigned long count) {
    return path + "." + std::to_string(static_cast<long>(::getpid())) + "." +
           std::to_string(count) + ".tmp";
}

// A name taken by someone else is passed over a bounded number of times; past that the folder
// is full of leftovers and the write fails instead of searching on.
constexpr int kCreateAttempts = 64;

// Creates a temporary file of this write's own; -1 (errno set) when none can be created.
int createTemporary(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temporary = temporaryName(path, g_writeCount.fetch_add(1));
        const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes and syncs the temporary file; false (with errno set) at the first step that fails.
bool writeTemporary(int fd, const std::string& bytes, const char*& step) {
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

// The bytes written over the file itself: not through a link (O_NOFOLLOW), never waiting on a
// FIFO (O_NONBLOCK), and only into a regular file. False with errno and the failing step set.
bool writeInPlace(const std::string& path, const std::string& bytes, const char*& step) {
    step = "open";
    const int fd =
        openRetrying(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    if (ok) {
        // Over the old bytes, then cut to length: the file keeps its pages when its size stays.
        step = "write";
        ok = writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    }
    const int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        step = "close";
        return false;
    }
    errno = savedErrno;
    return ok;
}

} // namespace

bool AtomicFile::write(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        Log::print("AtomicFile: cannot write a file with an empty path");
        return reportOutcome(path, false, ENOENT);
    }
    if (!g_crashSafe.load()) {
        const char* step = "";
        const bool written = writeInPlace(path, bytes, step);
        const int error = errno;
        if (!written) {
            logFailure(step, path, error);
        }
        return reportOutcome(path, written, error);
    }
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0) {
        // Nothing was created, so there is nothing to remove (the name may be someone else's).
        const int error = errno;
        logFailure("create", temporary, error);
        return reportOutcome(path, false, error);
    }
    const char* step = "";
    if (!writeTemporary(fd, bytes, step)) {
        const int error = errno;
        logFailure(step, temporary, error);
        ::unlink(temporary.c_str());
        return reportOutcome(path, false, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        logFailure("replace", path, error);
        ::unlink(temporary.c_str());
        return reportOutcome(path, false, error);
    }
    syncDirectoryOf(path);
    return reportOutcome(path, true, 0);
}

bool AtomicFile::read(const std::string& path, std::string& bytes) {
    std::string whyNot;
    return BoundedFileReader::read(path, BoundedFileReader::kNoLimit, bytes, whyNot) ==
           BoundedFileReader::Status::eOk;
}

std::string AtomicFile::temporaryPathFor(const std::string& path) {
    return temporaryName(path, g_writeCount.load());
}

bool AtomicFile::isTemporaryNameOf(const std::string& fileName, const std::string& targetName,
                                   long& writer) {
    const std::string prefix = targetName + ".";
    const std::string suffix = ".tmp";
    if (fileName.size() <= prefix.size() + suffix.size() ||
        fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    if (dot == std::string::npos || !isDigits(middle.substr(0, dot)) ||
        !isDigits(middle.substr(dot + 1)) || dot > 18) {
        return false;
    }
    writer = std::stol(middle.substr(0, dot));
    return true;
}

void AtomicFile::setListener(Listener listener) {
    sharedListener() = std::move(listener);
}

void AtomicFile::setCrashSafe(bool crashSafe) {
    g_crashSafe.store(crashSafe);
}

} // namespace engine
