// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AtomicFile {
public:
    // Writes `bytes` to a temporary file beside `path`, flushes and syncs it, renames it over
    // `path` and syncs the directory, so a crash or a full disk leaves either the old file or
    // the new one, never a mix. On failure the temporary file is removed, the old file stays
    // and false is returned.
    //
    // Every write has a temporary file of its own, created exclusively, so two programs (or two
    // threads) writing the same file never write into one temporary file: each rename puts one
    // whole version in place. A name already taken (a leftover of a writer that died, possibly
    // with the same process id) is skipped and left alone.
    static bool write(const std::string& path, const std::string& bytes);

    // Reads the whole file into `bytes`. False when it cannot be opened or read, or is not a
    // regular file.
    static bool read(const std::string& path, std::string& bytes);

    // The temporary name the next write of `path` in this process tries first:
    // "<path>.<process id>.<count>.tmp", the count going up with every write. Loaders never
    // read these names.
    static std::string temporaryPathFor(const std::string& path);

    // Whether `fileName` (a name without a folder) has the form of a temporary name of a write
    // of `targetName`, "<targetName>.<process id>.<count>.tmp"; `writer` is then its process id.
    static bool isTemporaryNameOf(const std::string& fileName, const std::string& targetName,
                                  long& writer);

    // Hears the outcome of every write(): the target path and 0 when the new file is in place,
    // or the errno of the step that failed. One listener at a time; an empty one stops it.
    // Whoever shows the player whether the game is being saved listens here, so that a save,
    // a settings write and a leaderboard write all count.
    using Listener = std::function<void(const std::string& path, int error)>;
    static void setListener(Listener listener);

    // Off, for a folder thrown away after the run (a simulated game's): write() puts the bytes
    // straight into the file, with no temporary file and no sync, since nothing there is read
    // after a crash; still never through a link or into anything but a regular file. On by
    // default, and on for every folder a player's data lives in.
    static void setCrashSafe(bool crashSafe);
};

} // namespace engine
