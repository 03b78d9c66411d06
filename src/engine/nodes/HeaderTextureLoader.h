// The headless texture loader: a texture of the picture's pixel size with no pixels behind it,
// so that layout, atlases and drawing can be exercised without a window.
#pragma once

#include "engine/nodes/TextureLoader.h"

namespace engine {

class HeaderTextureLoader : public TextureLoader {
public:
    // Reads only the PNG header; the texture's handle is 0.
    Texture* load(const std::string& fullPath) override;
};

} // namespace engine
