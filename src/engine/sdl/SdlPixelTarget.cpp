// Fills and copies drawn straight into a software target's pixels.
#include "engine/sdl/SdlPixelTarget.h"

namespace engine {

namespace {

using Blend = SdlPixelLoops::Blend;

// On false `blend` is left as it was, and both callers then refuse the draw, so any other mode
// goes back to SDL.
bool blendOf(SDL_BlendMode mode, Blend& blend) {
    switch (mode) {
    case SDL_BLENDMODE_NONE:
        blend = Blend::eReplace;
        return true;
    case SDL_BLENDMODE_BLEND:
        blend = Blend::eAlpha;
        return true;
    case SDL_BLENDMODE_ADD:
        blend = Blend::eAdd;
        return true;
    default:
        return false;
    }
}

// Empty rectangles fail too. The far edges may touch the limit: with a width of 64, x 60 and w 4
// pass, while w 5 fails.
bool inside(const SDL_Rect& rect, int width, int height) {
    return rect.x >= 0 && rect.y >= 0 && rect.w > 0 && rect.h > 0 && rect.x + rect.w <= width &&
           rect.y + rect.h <= height;
}

SdlPixelLoops::Area areaOf(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}

} // namespace

SdlPixelTarget::SdlPixelTarget(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {}

// The masks apply to a whole 32-bit pixel value, so green must sit in bits 8 to 15 and red and
// blue in either order around it. An alpha mask of zero means the top byte is unused.
bool SdlPixelTarget::drawableLayout(const SDL_PixelFormat& format) {
    const bool redLow = format.Rmask == 0x000000FFu && format.Bmask == 0x00FF0000u;
    const bool redHigh = format.Rmask == 0x00FF0000u && format.Bmask == 0x000000FFu;
    return format.BytesPerPixel == 4 && format.Gmask == 0x0000FF00u && (redLow || redHigh) &&
           (format.Amask == 0u || format.Amask == 0xFF000000u);
}

// The surface is cleared first and set only on the last line, so each early return leaves ready()
// refusing every draw until the next frame.
void SdlPixelTarget::beginFrame() {
    m_directDraws = 0;
    m_frameSurface = nullptr;
    SDL_RendererInfo info;
    if (m_renderer == nullptr || SDL_GetRendererInfo(m_renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return;
    }
    SDL_Surface* surface = m_surface;
    if (surface == nullptr) {
        SDL_Window* window = SDL_RenderGetWindow(m_renderer);
        surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }
    // The pixels are written without locking the surface, so one that needs a lock is turned down.
    if (surface == nullptr || surface->format == nullptr || SDL_MUSTLOCK(surface) ||
        !drawableLayout(*surface->format)) {
        return;
    }
    // The loops draw in the surface's own pixels: the renderer must not move or scale them.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_renderer, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(m_renderer, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w ||
        viewport.h != surface->h || scaleX != 1.0f || scaleY != 1.0f) {
        return;
    }
    m_frameSurface = surface;
}

SdlPixelLoops::Pixels SdlPixelTarget::pixels() const {
    if (m_frameSurface == nullptr) {
        return {};
    }
    // SDL gives the pitch in bytes and the loops step in 32-bit pixels: a pitch of 416 becomes 104
    // pixels per row, even if only 100 are visible.
    return {static_cast<uint32_t*>(m_frameSurface->pixels), m_frameSurface->pitch / 4,
            m_frameSurface->w, m_frameSurface->h};
}

void SdlPixelTarget::flush() {
    SDL_RenderFlush(m_renderer);
}

uint32_t SdlPixelTarget::packed(const Color4B& color) const {
    // With no frame surface the red-low order is assumed. For r 0x11, g 0x22, b 0x33, a 0xFF the
    // result is 0xFF332211 with red low and 0xFF112233 with red high.
    const bool redLow = m_frameSurface == nullptr || m_frameSurface->format->Rmask == 0xFFu;
    const uint32_t red = static_cast<uint32_t>(color.r) << (redLow ? 0 : 16);
    const uint32_t blue = static_cast<uint32_t>(color.b) << (redLow ? 16 : 0);
    return red | blue | (static_cast<uint32_t>(color.g) << 8) |
           (static_cast<uint32_t>(color.a) << 24);
}

// Reads m_frameSurface unchecked, so ready() tests it before calling here.
bool SdlPixelTarget::clipArea(SDL_Rect& clip) const {
    const SDL_Rect whole{0, 0, m_frameSurface->w, m_frameSurface->h};
    if (SDL_RenderIsClipEnabled(m_renderer) == SDL_FALSE) {
        clip = whole;
        return true;
    }
    SDL_Rect set{};
    SDL_RenderGetClipRect(m_renderer, &set);
    return SDL_IntersectRect(&set, &whole, &clip) == SDL_TRUE;
}

// The flush comes after the checks, so a refusal here costs none, and before any direct write:
// commands SDL still held back would otherwise land on top of newer pixels.
bool SdlPixelTarget::ready(SDL_Rect& clip) {
    if (!m_enabled || m_frameSurface == nullptr || SDL_GetRenderTarget(m_renderer) != nullptr) {
        return false;
    }
    if (!clipArea(clip)) {
        // Nothing is visible, yet the request still counts as handled. The empty clip makes the
        // later intersections fail, so no pixel is touched.
        clip = {0, 0, 0, 0};
    }
    flush();
    return true;
}

bool SdlPixelTarget::fill(const SDL_Rect& area, const Color4B& color, SDL_BlendMode mode,
                          bool asPlainCopy) {
    Blend blend = Blend::eAlpha;
    SDL_Rect clip{};
    if (!blendOf(mode, blend) || !ready(clip)) {
        return false;
    }
    // Only alpha blending has a separate plain-copy variant; replace and add stay as they are.
    if (asPlainCopy && blend == Blend::eAlpha) {
        blend = Blend::eAlphaByShift;
    }
    SDL_Rect cut{};
    if (SDL_IntersectRect(&area, &clip, &cut) == SDL_TRUE) {
        m_loops.fill(pixels(), areaOf(cut), packed(color), blend);
    }
    ++m_directDraws;
    return true;
}

bool SdlPixelTarget::copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination,
                          const Color4B& color, SDL_BlendMode mode, bool prescaled) {
    Blend blend = Blend::eAlpha;
    Uint32 format = 0;
    int access = 0;
    int width = 0;
    int height = 0;
    // All of this is tested before ready(), so an unsuitable texture never forces a flush. SDL
    // locks only streaming textures, hence the access test.
    if (texture == nullptr || !blendOf(mode, blend) ||
        SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) ||
        !inside(source, width, height)) {
        return false;
    }
    // SDL filters a stretched copy of a linear texture: left to SDL.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    const bool stretched = source.w != destination.w || source.h != destination.h;
    if (stretched &&
        (SDL_GetTextureScaleMode(texture, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest)) {
        return false;
    }
    SDL_Rect clip{};
    if (!ready(clip)) {
        return false;
    }
    SDL_Rect cut{};
    // A copy that is empty or wholly clipped is finished without locking the texture, and reported
    // as drawn so the caller does not repeat it through SDL.
    if (destination.w <= 0 || destination.h <= 0 ||
        SDL_IntersectRect(&destination, &clip, &cut) == SDL_FALSE) {
        ++m_directDraws;
        return true;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) {
        return false;
    }
    const bool texelsRedLow = format == SDL_PIXELFORMAT_ABGR8888;
    const bool targetRedLow = m_frameSurface->format->Rmask == 0xFFu;
    SdlPixelLoops::Copy copy;
    copy.texels = {static_cast<const uint32_t*>(texels), pitch / 4, width, height};
    copy.source = areaOf(source);
    // The destination is passed whole, with the visible part given separately as the clip: cutting
    // it alone would change its ratio to the source and so the scaling.
    copy.destination = areaOf(destination);
    copy.clip = areaOf(cut);
    copy.modulation = packed(color);
    // ABGR8888 texels hold red in the low byte, so on a target whose red mask is 0x00FF0000 the
    // two orders differ and this is true. The modulation is already in the target's order.
    copy.swapRedBlue = texelsRedLow != targetRedLow;
    copy.blend = blend;
    copy.prescaled = prescaled;
    m_loops.copy(pixels(), copy);
    SDL_UnlockTexture(texture);
    ++m_directDraws;
    return true;
}

} // namespace engine
