// Keeps a damaged data file as "<name>.damaged" before its loader starts over from defaults.
#pragma once

#include <string>

namespace engine {

// A loader that cannot use a file would otherwise lose it at its next write, and with it what a
// person could still recover by hand (a best score, the tutorial flags). Only the last damaged
// version is kept: a newer one replaces an older one, so the folder does not fill up.
class DamagedFile {
public:
    static constexpr const char* kSuffix = ".damaged";

    // `path` followed by kSuffix.
    static std::string pathFor(const std::string& path);

    // For a file that cannot be used at all: renames it to pathFor(path), which keeps its bytes
    // exactly whatever its size. Only a regular file is moved: a FIFO, a device or a directory
    // holds nothing to keep, and moving it could take away something a person put there on
    // purpose. Returns the words for the loader's log line: "kept it as <copy>", "left it in
    // place" or "could not keep it as <copy>: <reason>".
    static std::string moveAside(const std::string& path);

    // For a file that was partly used: writes its `bytes` to pathFor(path) and leaves the file
    // itself in place, so the part that was read is still there at the next start even if
    // nothing is written before then. Returns the words for the loader's log line: "kept a copy
    // as <copy>" or "could not keep a copy as <copy>" (AtomicFile logs why).
    static std::string keepCopy(const std::string& path, const std::string& bytes);
};

} // namespace engine
