// Paths named inside a data file (a sheet's texture, a font's pages) resolved beside that file.
#pragma once

#include <string>

namespace engine {

class ResourcePath {
public:
    // The folder part of `path` including its trailing '/', or "" for a bare file name.
    static std::string folderOf(const std::string& path);

    // `name` as seen from the folder of `sourcePath`: "res/block.plist" + "block.png" gives
    // "res/block.png". An absolute or empty name is returned unchanged.
    static std::string beside(const std::string& sourcePath, const std::string& name);

    // `path` with its last extension replaced ("res/block.plist", ".png" -> "res/block.png"),
    // or with `extension` appended when it has none.
    static std::string withExtension(const std::string& path, const std::string& extension);
};

} // namespace engine
