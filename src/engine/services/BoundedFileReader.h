// Reads a file of the data directory with a size limit, refusing anything but a regular file.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace engine {

// The loaders of the data directory and of res/services.json read through this so that a FIFO,
// a device or a directory in place of a file cannot stop the program (the open never waits for
// a writer) and a huge file is refused after at most `limit` + 1 bytes. It never logs: each
// loader writes the one line a person reads, with its own wording and the reason given here.
class BoundedFileReader {
public:
    enum class Status {
        eOk,         // `bytes` holds the whole file (possibly empty)
        eMissing,    // nothing at the path
        eNotRegular, // a FIFO, directory, device or socket: never read
        eTooLarge,   // a regular file longer than the limit
        eUnreadable, // it exists but cannot be opened or read
    };

    // The limit of every JSON file the program reads (settings, leaderboard, services).
    static constexpr std::size_t kJsonLimit = 1024 * 1024;
    // No limit beyond what memory allows (resources found through the search paths).
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // Reads the file at `path`. On eOk `bytes` is replaced; otherwise it is untouched and
    // `whyNot` says in a few words why there is nothing (empty for eMissing).
    static Status read(const std::string& path, std::size_t limit, std::string& bytes,
                       std::string& whyNot);

    // "not a regular file (a FIFO)" and the like for a file type that is not a regular file;
    // empty for a regular file.
    static std::string whyNotRegular(mode_t mode);
};

} // namespace engine
