// The write probe of a folder: create, write, close and remove a small file of our own.
#include "engine/services/WriteProbe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool WriteProbe::canWriteIn(const std::string& folder, const std::string& name,
                            std::string& reason) {
    static const char kProbeBytes[] = "fusecell write probe\n";
    const std::string separator = !folder.empty() && folder.back() == '/' ? "" : "/";
    const std::string probe = folder + separator + name + std::to_string(::getpid());
    // O_EXCL makes the open fail when the name is already taken, so the unlink below only follows
    // a file created by this call.
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const auto size = static_cast<ssize_t>(sizeof(kProbeBytes) - 1);
    const ssize_t written = ::write(fd, kProbeBytes, static_cast<size_t>(size));
    // A short write sets no errno, so it is reported as a full disk.
    int error = written == size ? 0 : (written < 0 ? errno : ENOSPC);
    // The first failure wins: a close error counts only after a good write. Both are saved before
    // unlink, which may change errno.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    ::unlink(probe.c_str());
    if (error != 0) {
        reason = std::strerror(error);
        return false;
    }
    return true;
}

} // namespace engine
