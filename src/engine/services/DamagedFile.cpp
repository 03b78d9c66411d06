// Keeps the last damaged version of a data file beside it, by rename or by copy.
#include "engine/services/DamagedFile.h"

#include "engine/services/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace engine {

std::string DamagedFile::pathFor(const std::string& path) {
    return path + kSuffix;
}

std::string DamagedFile::moveAside(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "left it in place";
    }
    const std::string copy = pathFor(path);
    // rename replaces an older copy in one step, so there is always exactly one.
    if (std::rename(path.c_str(), copy.c_str()) != 0) {
        return "could not keep it as " + copy + ": " + std::strerror(errno);
    }
    return "kept it as " + copy;
}

std::string DamagedFile::keepCopy(const std::string& path, const std::string& bytes) {
    const std::string copy = pathFor(path);
    if (!AtomicFile::write(copy, bytes)) {
        // AtomicFile has logged the reason.
        return "could not keep a copy as " + copy;
    }
    return "kept a copy as " + copy;
}

} // namespace engine
