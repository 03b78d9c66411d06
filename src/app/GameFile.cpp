// Reads and writes the data folder's game files whole.
#include "app/GameFile.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above the 511 bytes of a save and the size of the settings: only a limit against a
// huge file put in their place.
constexpr std::size_t kGameFileLimit = engine::BoundedFileReader::kJsonLimit;

} // namespace

std::optional<std::string> GameFile::read(const std::string& path) {
    std::string bytes;
    std::string whyNot;
    if (engine::BoundedFileReader::read(path, kGameFileLimit, bytes, whyNot) !=
        engine::BoundedFileReader::Status::eOk) {
        return std::nullopt;
    }
    return bytes;
}

bool GameFile::put(const std::string& path, const std::optional<std::string>& bytes) {
    if (bytes) {
        // The save's own writer: a crash leaves the old file or the new one, and a link in the
        // file's place is replaced by the file, never written through.
        return engine::AtomicFile::write(path, *bytes);
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    // A file, or a link as a link (what it leads to stays); anything else is not ours.
    return (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && ::unlink(path.c_str()) == 0;
}
