// Reads and writes the data folder's game files whole.
#include "app/GameFile.h"

#include "engine/services/BoundedFileReader.h"

#include <filesystem>
#include <fstream>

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
    std::error_code error;
    if (!bytes) {
        std::filesystem::remove(path, error);
        return !error;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out);
}
