// The data folder's game files (data.sav, settings.json) as whole byte strings, or none.
#pragma once

#include <optional>
#include <string>

class GameFile {
public:
    // The file's bytes; none when it is not there or cannot be read as a regular file.
    static std::optional<std::string> read(const std::string& path);
    // Writes `bytes` as the file at `path` atomically, or removes the file when there are none.
    // A link at `path` is replaced or removed itself, never followed.
    static bool put(const std::string& path, const std::optional<std::string>& bytes);
};
