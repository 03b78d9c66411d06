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
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Undoes the cast made in load(): the integer must be a pointer to an SdlTextureHandle made with
// new. Its destructor then destroys the colour texture and the gray one, if there is one.
void releaseHandle(uintptr_t handle) {
    delete reinterpret_cast<SdlTextureHandle*>(handle);
}

// Needs an RGBA32 surface: red, green and blue are bytes 0 to 2 of each pixel on either byte
// order, and byte 3, the alpha, is left as it was. The weights add up to 1000, so white stays 255
// and the cast cannot overflow; pure red gives 299 * 255 / 1000 = 76.
void grayInPlace(SDL_Surface* rgba32) {
    SDL_LockSurface(rgba32);
    for (int y = 0; y < rgba32->h; ++y) {
        // Rows are stepped by pitch, not by 4 * w, because a surface may pad the end of its rows.
        auto* row = static_cast<uint8_t*>(rgba32->pixels) + y * rgba32->pitch;
        for (int x = 0; x < rgba32->w; ++x) {
            uint8_t* pixel = row + 4 * x;
            // Rec. 601 luma, in integers: what a player perceives as the brightness.
            const unsigned luma = (299u * pixel[0] + 587u * pixel[1] + 114u * pixel[2]) / 1000u;
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(luma);
        }
    }
    SDL_UnlockSurface(rgba32);
}

// A failed query counts as not software, so createTexture then leaves the choice of texture to
// SDL.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

// The caller keeps ownership of `picture` and must destroy the returned texture; null means that a
// step failed.
SDL_Texture* SdlTextureLoader::createTexture(SDL_Renderer* renderer, SDL_Surface* picture) {
    if (!isSoftware(renderer)) {
        return SDL_CreateTextureFromSurface(renderer, picture);
    }
    // On the software renderer a streaming texture's lock hands out its very pixels (no copy),
    // so the engine's own pixel loops can read them.
    const Uint32 format = picture->format->format;
    // Declared outside the block because `picture` may point into it until the upload is done.
    SurfacePtr converted;
    if (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0));
        if (!converted) {
            return nullptr;
        }
        picture = converted.get();
    }
    // Created in the surface's own format, since SDL_UpdateTexture copies the bytes as they are
    // and converts nothing.
    SDL_Texture* texture = SDL_CreateTexture(renderer, picture->format->format,
                                             SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(picture);
    const bool uploaded = SDL_UpdateTexture(texture, nullptr, picture->pixels, picture->pitch) == 0;
    SDL_UnlockSurface(picture);
    if (!uploaded) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // A texture from SDL_CreateTexture starts without blending in SDL 2, so transparent pixels
    // would be drawn opaque.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SdlTextureLoader::SdlTextureLoader(SDL_Renderer* renderer) : m_renderer(renderer) {}

SDL_Surface* SdlTextureLoader::makeGrayCopy(SDL_Surface* picture) {
    SDL_Surface* gray = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (gray != nullptr) {
        grayInPlace(gray);
    }
    return gray;
}

SDL_Texture* SdlTextureLoader::loadGrayTexture(SDL_Renderer* renderer,
                                               const std::string& fullPath) {
    SurfacePtr picture(IMG_Load(fullPath.c_str()));
    if (!picture) {
        Log::print("SdlTextureLoader: cannot read %s again: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    // A decoded RGBA picture is grayed where it lies: one copy of the pixels fewer.
    if (picture->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The old surface is freed only after the copy has been made from it. A failed conversion
        // leaves `picture` null, which the next step turns into the log line below.
        picture.reset(makeGrayCopy(picture.get()));
    } else {
        grayInPlace(picture.get());
    }
    SDL_Texture* gray = picture ? createTexture(renderer, picture.get()) : nullptr;
    if (gray == nullptr) {
        Log::print("SdlTextureLoader: cannot make the gray copy of %s: %s", fullPath.c_str(),
                   SDL_GetError());
    }
    return gray;
}

Texture* SdlTextureLoader::load(const std::string& fullPath) {
    SurfacePtr picture(IMG_Load(fullPath.c_str()));
    if (!picture) {
        Log::print("SdlTextureLoader: cannot read %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    // Converted to a format the renderer draws from as it is uploaded.
    SDL_Texture* color = createTexture(m_renderer, picture.get());
    if (color == nullptr) {
        Log::print("SdlTextureLoader: cannot upload %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    // Read before the reset below, which frees the surface.
    const int width = picture->w;
    const int height = picture->h;
    // The texture holds the pixels now; keeping the surface would hold them twice.
    picture.reset();
    // From here the handle owns `color`; it keeps the path so that grayTexture() can read the file
    // again.
    auto* textures = new SdlTextureHandle(m_renderer, color, fullPath);
    return Texture::create(fullPath, width, height, reinterpret_cast<uintptr_t>(textures),
                           releaseHandle);
}

} // namespace engine
