// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <string>

namespace engine {

class AtomicFile {
public:
    // Writes `bytes` to a temporary file beside `path`, flushes and syncs it, renames it over
    // `path` and syncs the directory, so a crash or a full disk leaves either the old file or
    // the new one, never a mix. On failure the temporary file is removed, the old file stays
    // and false is returned.
    static bool write(const std::string& path, const std::string& bytes);

    // Reads the whole file into `bytes`. False when it cannot be opened or read.
    static bool read(const std::string& path, std::string& bytes);

    // The name of the temporary file `write` uses for `path` (loaders ignore it).
    static std::string temporaryPathFor(const std::string& path);
};

} // namespace engine
