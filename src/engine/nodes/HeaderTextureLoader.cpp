// Headless texture loader: the size from the PNG header, no pixels.
#include "engine/nodes/HeaderTextureLoader.h"

#include "engine/formats/ImageInfo.h"
#include "engine/render/Texture.h"

#include <optional>

namespace engine {

Texture* HeaderTextureLoader::load(const std::string& fullPath) {
    // ImageInfo logs what is wrong with a file it refuses.
    const std::optional<ImageInfo> info = ImageInfo::loadFile(fullPath);
    if (!info) {
        return nullptr;
    }
    return Texture::create(fullPath, info->width, info->height, 0);
}

} // namespace engine
