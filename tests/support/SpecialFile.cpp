// FIFOs, directories, sparse and empty files for the loaders' tests.
#include "support/SpecialFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

// Returns false so that a caller can write `call || reportFailure(...)`. It reads errno, so it
// must come straight after the failed call. The failure is added without ending the test.
bool reportFailure(const char* step, const std::string& path) {
    ADD_FAILURE() << "cannot " << step << " " << path << ": " << std::strerror(errno);
    return false;
}

} // namespace

const std::vector<SpecialFile::Kind>& SpecialFile::allKinds() {
    static const std::vector<Kind> kinds = {Kind::eFifo, Kind::eDirectory, Kind::eOversized,
                                            Kind::eEmpty};
    return kinds;
}

const char* SpecialFile::nameOf(Kind kind) {
    switch (kind) {
    case Kind::eFifo:
        return "FIFO";
    case Kind::eDirectory:
        return "directory";
    case Kind::eOversized:
        return "oversized file";
    case Kind::eEmpty:
        return "empty file";
    }
    return "?";
}

bool SpecialFile::make(Kind kind, const std::string& path) {
    switch (kind) {
    case Kind::eFifo:
        // Fails when the path already exists, as the directory case does; the two file cases
        // truncate an existing regular file instead.
        return ::mkfifo(path.c_str(), 0600) == 0 || reportFailure("make a FIFO at", path);
    case Kind::eDirectory:
        return ::mkdir(path.c_str(), 0700) == 0 || reportFailure("make a directory at", path);
    case Kind::eOversized:
        return makeSparse(path, kOversizedBytes);
    case Kind::eEmpty:
        return makeSparse(path, 0);
    }
    return false;
}

bool SpecialFile::makeSparse(const std::string& path, std::int64_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return reportFailure("create", path);
    }
    // Sets the length without writing any data, so the bytes read back as zeros. A length of 0
    // leaves the file empty.
    const bool sized = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    if (!sized) {
        // Reported before the descriptor is closed, because close() may change errno.
        reportFailure("size", path);
    }
    ::close(fd);
    return sized;
}

} // namespace testsupport
