// SDL texture loading.
#include "engine/sdl/SdlTextureLoader.h"

#include "engine/render/Texture.h"
#include "engine/sdl/SdlTextureHandle.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <memory>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

void releaseHandle(uintptr_t handle) {
    auto* textures = reinterpret_cast<SdlTextureHandle*>(handle);
    if (textures == nullptr) {
        return;
    }
    if (textures->color != nullptr) {
        SDL_DestroyTexture(textures->color);
    }
    if (textures->gray != nullptr) {
        SDL_DestroyTexture(textures->gray);
    }
    delete textures;
}

} // namespace

SdlTextureLoader::SdlTextureLoader(SDL_Renderer* renderer) : m_renderer(renderer) {}

SDL_Surface* SdlTextureLoader::makeGrayCopy(SDL_Surface* rgba) {
    SDL_Surface* gray = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
    if (gray == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(gray);
    for (int y = 0; y < gray->h; ++y) {
        auto* row = static_cast<uint8_t*>(gray->pixels) + y * gray->pitch;
        for (int x = 0; x < gray->w; ++x) {
            uint8_t* pixel = row + 4 * x;
            // Rec. 601 luma, in integers: what a player perceives as the brightness.
            const unsigned luma = (299u * pixel[0] + 587u * pixel[1] + 114u * pixel[2]) / 1000u;
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(luma);
        }
    }
    SDL_UnlockSurface(gray);
    return gray;
}

Texture* SdlTextureLoader::load(const std::string& fullPath) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) {
        Log::print("SdlTextureLoader: cannot read %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    std::unique_ptr<SDL_Surface, SurfaceDeleter> gray(rgba ? makeGrayCopy(rgba.get()) : nullptr);
    if (!rgba || !gray) {
        Log::print("SdlTextureLoader: cannot convert %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    auto* textures = new SdlTextureHandle();
    textures->color = SDL_CreateTextureFromSurface(m_renderer, rgba.get());
    textures->gray = SDL_CreateTextureFromSurface(m_renderer, gray.get());
    const auto handle = reinterpret_cast<uintptr_t>(textures);
    if (textures->color == nullptr || textures->gray == nullptr) {
        Log::print("SdlTextureLoader: cannot upload %s: %s", fullPath.c_str(), SDL_GetError());
        releaseHandle(handle);
        return nullptr;
    }
    return Texture::create(fullPath, rgba->w, rgba->h, handle, releaseHandle);
}

} // namespace engine
