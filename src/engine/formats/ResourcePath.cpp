// Folder and extension arithmetic on resource paths.
#include "engine/formats/ResourcePath.h"

namespace engine {

std::string ResourcePath::folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ResourcePath::beside(const std::string& sourcePath, const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    return folderOf(sourcePath) + name;
}

std::string ResourcePath::withExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name, or one that starts a hidden file's name, is not an extension.
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= nameStart) {
        return path + extension;
    }
    return path.substr(0, dot) + extension;
}

} // namespace engine
