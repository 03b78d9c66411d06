// The SDL textures of one engine texture, the gray copy made on demand.
#include "engine/sdl/SdlTextureHandle.h"

#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <utility>

namespace engine {

namespace {

int g_grayCopiesAlive = 0;

} // namespace

SdlTextureHandle::SdlTextureHandle(SDL_Renderer* renderer, SDL_Texture* color, std::string path)
    : m_renderer(renderer), m_color(color), m_path(std::move(path)) {}

SdlTextureHandle::~SdlTextureHandle() {
    if (m_gray != nullptr) {
        SDL_DestroyTexture(m_gray);
        --g_grayCopiesAlive;
    }
    if (m_color != nullptr) {
        SDL_DestroyTexture(m_color);
    }
}

SDL_Texture* SdlTextureHandle::grayTexture() {
    if (m_gray != nullptr) {
        return m_gray;
    }
    if (m_grayFailed) {
        return m_color;
    }
    m_gray = SdlTextureLoader::loadGrayTexture(m_renderer, m_path);
    if (m_gray == nullptr) {
        // Tried once: reading the picture again every frame would only repeat the failure.
        m_grayFailed = true;
        Log::print("SdlTextureHandle: no gray copy of %s; it is drawn in colour", m_path.c_str());
        return m_color;
    }
    ++g_grayCopiesAlive;
    return m_gray;
}

int SdlTextureHandle::grayCopiesAlive() {
    return g_grayCopiesAlive;
}

} // namespace engine
