// Texture records.
#include "engine/render/Texture.h"

#include <utility>

namespace engine {

// Ties a backend handle to a reference-counted object. The caller of create() hands the handle
// over, and the releaser, if set, runs on it once: on a refused size or in the destructor.
Texture::Texture(std::string path, int pixelWidth, int pixelHeight, uintptr_t handle,
                 HandleReleaser releaser)
    : m_path(std::move(path)), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight),
      m_handle(handle), m_releaser(std::move(releaser)) {}

Texture::~Texture() {
    if (m_releaser) {
        m_releaser(m_handle);
    }
}

Texture* Texture::create(const std::string& path, int pixelWidth, int pixelHeight,
                         uintptr_t handle, HandleReleaser releaser) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        // The caller must not free the handle again after a null result.
        if (releaser) {
            releaser(handle);
        }
        return nullptr;
    }
    auto* texture = new Texture(path, pixelWidth, pixelHeight, handle, std::move(releaser));
    texture->autorelease();
    return texture;
}

} // namespace engine
