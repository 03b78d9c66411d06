// Making, probing and writing into the simulator's results folder.
#include "sim/ResultsFolder.h"

#include "engine/services/WriteProbe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

bool ResultsFolder::prepare(const std::string& folder, std::string& error) {
    std::error_code made;
    fs::create_directories(folder, made);
    // A folder that already exists is not an error here, so a results folder can be used again.
    if (made) {
        error = "cannot make the results folder " + folder + ": " + made.message();
        return false;
    }
    std::error_code kind;
    if (!fs::is_directory(folder, kind)) {
        error = "cannot make the results folder " + folder + ": " +
                std::strerror(kind ? kind.value() : ENOTDIR);
        return false;
    }
    std::string reason;
    if (!engine::WriteProbe::canWriteIn(folder, ".fusecell-sim-probe-", reason)) {
        error = "cannot write into the results folder " + folder + ": " + reason;
        return false;
    }
    return true;
}

bool ResultsFolder::writeFile(const std::string& path, const std::string& bytes,
                              std::string& error) {
    // O_TRUNC empties an existing file before the first write, so a failure later on leaves a
    // short or empty file, not the old contents.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes);
    // Saved before close, which may set errno itself; the message below names the write's reason
    // when the write failed, otherwise the close's.
    const int writeErrno = errno;
    // A full disk may show only when the written pages go out, at close.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(!written ? writeErrno : errno);
        return false;
    }
    return true;
}

bool ResultsFolder::writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes: if 4 of 10 go out, the next call starts at byte
        // 4 with 6 left.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                // A write of zero bytes sets no errno, so one is set here to keep the caller from
                // reporting a stale reason.
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}
