// Draws fills and copies straight into the pixels of a software renderer's target with our
// own loops (SdlPixelLoops), where SDL's generic blending loops are slow: a 32-bit target with
// its alpha (or nothing) in the top byte, textures that lock (streaming ones) in one of the
// two matching layouts, no render target texture, no scaling of the renderer. Every call
// answers false, having drawn nothing, when it cannot draw the request exactly as asked, and
// the caller draws it through SDL.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/sdl/SdlPixelLoops.h"

#include <SDL.h>

namespace engine {

class SdlPixelTarget {
public:
    // `surface` is what `renderer` draws into, or null for a window's renderer (its window's
    // surface, looked up each frame, since a resize replaces it).
    SdlPixelTarget(SDL_Renderer* renderer, SDL_Surface* surface);

    // Looks up the target for this frame and whether its layout is one the loops draw.
    void beginFrame();
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    bool available() const { return m_frameSurface != nullptr; }

    // The renderer's draw colour fill of `area`, inside its clip rectangle; `asPlainCopy`
    // when it stands in for a plain 1:1 copy of one-colour texels, which it then blends as
    // that copy would be.
    bool fill(const SDL_Rect& area, const Color4B& color, SDL_BlendMode blend,
              bool asPlainCopy = false);
    // SDL_RenderCopy of `source` texels to `destination` pixels with this modulation;
    // `prescaled` when the texels are a stretched quad scaled beforehand.
    bool copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination,
              const Color4B& color, SDL_BlendMode blend, bool prescaled = false);

    // The target's pixels for whoever draws into them directly (after flush()), or an empty
    // rectangle of pixels when none are available.
    SdlPixelLoops::Pixels pixels() const;
    // Lets SDL finish the commands it holds back, so the pixels are up to date.
    void flush();
    // This colour laid out as the target's pixels.
    uint32_t packed(const Color4B& color) const;

    // Fills and copies drawn here since the last beginFrame.
    int directDraws() const { return m_directDraws; }

private:
    static bool drawableLayout(const SDL_PixelFormat& format);
    // The clip rectangle of the renderer cut to the target; false when nothing is left.
    bool clipArea(SDL_Rect& clip) const;
    bool ready(SDL_Rect& clip);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface;
    SDL_Surface* m_frameSurface = nullptr;
    SdlPixelLoops m_loops;
    bool m_enabled = true;
    int m_directDraws = 0;
};

} // namespace engine
