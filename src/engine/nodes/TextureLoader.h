// Where the texture cache gets pixels from: the headless default reads only the picture's size,
// the window backend uploads the pixels and hands back its own handle.
#pragma once

#include <string>

namespace engine {

class Texture;

class TextureLoader {
public:
    virtual ~TextureLoader() = default;

    // Makes a texture from the picture file at `fullPath` (already resolved through the search
    // paths). Returns an autoreleased texture, or null with a log line when the file cannot be
    // read or is not a picture the loader understands.
    virtual Texture* load(const std::string& fullPath) = 0;
};

} // namespace engine
