// Texture records.
#include "engine/render/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(std::string path, int pixelWidth, int pixelHeight, uintptr_t handle)
    : m_path(std::move(path)), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight),
      m_handle(handle) {}

Texture* Texture::create(const std::string& path, int pixelWidth, int pixelHeight,
                         uintptr_t handle) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return nullptr;
    }
    auto* texture = new Texture(path, pixelWidth, pixelHeight, handle);
    texture->autorelease();
    return texture;
}

} // namespace engine
