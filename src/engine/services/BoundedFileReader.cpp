// Bounded reads of regular files: non-blocking open, a type check on the open file, a capped read.
#include "engine/services/BoundedFileReader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

int openForReading(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It
    // changes nothing for a regular file. O_NOCTTY: a terminal named here must not become the
    // program's controlling terminal.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string tooLarge(std::uint64_t size, std::size_t limit) {
    return "too large: " + std::to_string(size) + " bytes, the limit is " + std::to_string(limit);
}

std::string withError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Reads until the end of the file or until more than `limit` bytes have come. The check of the
// size before the read is not enough: the file may grow while it is read.
BoundedFileReader::Status readCapped(int fd, std::size_t limit, std::string& contents,
                                     std::string& whyNot) {
    char buffer[65536];
    while (true) {
        const std::size_t remaining = limit - contents.size();
        const std::size_t wanted = remaining >= sizeof(buffer) ? sizeof(buffer) : remaining + 1;
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            whyNot = withError("cannot be read", errno);
            return BoundedFileReader::Status::eUnreadable;
        }
        if (got == 0) {
            return BoundedFileReader::Status::eOk;
        }
        if (static_cast<std::size_t>(got) > remaining) {
            whyNot = tooLarge(contents.size() + static_cast<std::size_t>(got), limit);
            return BoundedFileReader::Status::eTooLarge;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

BoundedFileReader::Status readOpenFile(int fd, std::size_t limit, std::string& bytes,
                                       std::string& whyNot) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        whyNot = withError("cannot be examined", errno);
        return BoundedFileReader::Status::eUnreadable;
    }
    // The type is checked on the open file, not on the name, so nothing can be swapped in
    // between the check and the read.
    if (!S_ISREG(info.st_mode)) {
        whyNot = BoundedFileReader::whyNotRegular(info.st_mode);
        return BoundedFileReader::Status::eNotRegular;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) {
        whyNot = tooLarge(size, limit);
        return BoundedFileReader::Status::eTooLarge;
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(size));
    const BoundedFileReader::Status status = readCapped(fd, limit, contents, whyNot);
    if (status == BoundedFileReader::Status::eOk) {
        bytes.swap(contents);
    }
    return status;
}

} // namespace

BoundedFileReader::Status BoundedFileReader::read(const std::string& path, std::size_t limit,
                                                  std::string& bytes, std::string& whyNot) {
    whyNot.clear();
    if (path.empty()) {
        whyNot = "the path is empty";
        return Status::eUnreadable;
    }
    const int fd = openForReading(path);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Status::eMissing;
        }
        whyNot = withError("cannot be opened", errno);
        return Status::eUnreadable;
    }
    const Status status = readOpenFile(fd, limit, bytes, whyNot);
    ::close(fd);
    return status;
}

std::string BoundedFileReader::whyNotRegular(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::string();
    }
    const char* kind = "an unknown kind of file";
    if (S_ISFIFO(mode)) {
        kind = "a FIFO";
    } else if (S_ISDIR(mode)) {
        kind = "a directory";
    } else if (S_ISCHR(mode)) {
        kind = "a character device";
    } else if (S_ISBLK(mode)) {
        kind = "a block device";
    } else if (S_ISSOCK(mode)) {
        kind = "a socket";
    }
    return std::string("not a regular file (") + kind + ")";
}

} // namespace engine
