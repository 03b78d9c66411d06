// Pre-scaled quad copies for the SDL software renderer.
#include "engine/sdl/SdlQuadCache.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Below this many destination pixels SDL's scaled copy is already cheap. An icon of a few
// dozen pixels square still costs SDL a scaling pass per frame, and in a limited frame that
// cuts it, a scaling of the whole quad into the scratch first.
constexpr int kMinCachedPixels = 32 * 32;
// The pre-scaled pixels kept at once, in screens of the output.
constexpr int kBudgetInScreens = 4;
// Bounds the linear search in find(), which each cacheable quad pays for. When the list is full,
// add() refuses new quads until endFrame() drops old ones.
constexpr std::size_t kMaxEntries = 64;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// SDL's own modulation: a channel times the modulation over 255, truncated.
Uint8 modulate(Uint8 channel, Uint8 modulation) {
    // The product is computed as int, so it cannot overflow a byte: 200 modulated by 128 is 25600
    // / 255 = 100. A modulation of 255 leaves the channel as it is.
    return static_cast<Uint8>(channel * modulation / 255);
}

} // namespace

SdlQuadCache::SdlQuadCache(SDL_Renderer* renderer, SdlPixelTarget* target)
    : m_renderer(renderer), m_target(target) {}

SdlQuadCache::~SdlQuadCache() {
    clear();
}

bool SdlQuadCache::worthCaching(const Quad& quad) {
    return quad.texture != nullptr && quad.owner != nullptr &&
           quad.destination.w * quad.destination.h >= kMinCachedPixels;
}

bool SdlQuadCache::stretched(const Quad& quad) {
    return quad.source.w != quad.destination.w || quad.source.h != quad.destination.h;
}

void SdlQuadCache::beginFrame(int outputWidth, int outputHeight) {
    // The visible part stored in an entry was cut to the old output and the budget is counted in
    // screens, so neither fits a new size.
    if (outputWidth != m_outputWidth || outputHeight != m_outputHeight) {
        clear();
        m_outputWidth = outputWidth;
        m_outputHeight = outputHeight;
    }
    ++m_frame;
    m_cachedDraws = 0;
}

void SdlQuadCache::endFrame() {
    // Two passes: destroy() frees the baked texture and empties the owner, then the erase below
    // takes the empty owner as the mark of a dead entry.
    for (Entry& entry : m_entries) {
        if (entry.frame != m_frame) {
            destroy(entry);
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return !entry.owner; }),
                    m_entries.end());
}

void SdlQuadCache::clear() {
    for (Entry& entry : m_entries) {
        destroy(entry);
    }
    m_entries.clear();
    m_bakedPixels = 0;
}

// An entry holds its baked texture as a raw pointer. Removing an entry without coming through here
// would leak that texture and leave its pixels counted against the budget.
void SdlQuadCache::destroy(Entry& entry) {
    if (entry.baked != nullptr) {
        SDL_DestroyTexture(entry.baked);
        m_bakedPixels -= entry.visible.w * entry.visible.h;
        entry.baked = nullptr;
    }
    entry.owner.reset();
}

int SdlQuadCache::copyEntryCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.kind == Kind::eCopy; }));
}

int SdlQuadCache::fillEntryCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.kind == Kind::eFill; }));
}

SdlQuadCache::Entry* SdlQuadCache::find(const Quad& quad, const SDL_Rect& visible) {
    return const_cast<Entry*>(static_cast<const SdlQuadCache*>(this)->find(quad, visible));
}

bool SdlQuadCache::visiblePart(const Quad& quad, SDL_Rect& visible) const {
    const SDL_Rect screen{0, 0, m_outputWidth, m_outputHeight};
    SDL_Rect onScreen{};
    if (SDL_IntersectRect(&quad.destination, &screen, &onScreen) == SDL_FALSE) {
        return false;
    }
    visible = {onScreen.x - quad.destination.x, onScreen.y - quad.destination.y, onScreen.w,
               onScreen.h};
    return true;
}

bool SdlQuadCache::knownOpaque(const Quad& quad) const {
    SDL_Rect visible{};
    if (!worthCaching(quad) || !visiblePart(quad, visible)) {
        return false;
    }
    const Entry* entry = find(quad, visible);
    return entry != nullptr && (entry->kind == Kind::eFill || entry->kind == Kind::eCopy) &&
           entry->opaque;
}

const SdlQuadCache::Entry* SdlQuadCache::find(const Quad& quad, const SDL_Rect& visible) const {
    for (const Entry& entry : m_entries) {
        if (entry.texture == quad.texture && sameRect(entry.source, quad.source) &&
            entry.width == quad.destination.w && entry.height == quad.destination.h &&
            sameRect(entry.visible, visible)) {
            return &entry;
        }
    }
    return nullptr;
}

SdlQuadCache::Entry* SdlQuadCache::add(const Quad& quad, const SDL_Rect& visible) {
    if (m_entries.size() >= kMaxEntries) {
        return nullptr;
    }
    Entry entry;
    // Retaining is not a change to the texture; the draw command only hands out const ones.
    entry.owner = const_cast<Texture*>(quad.owner);
    entry.texture = quad.texture;
    entry.source = quad.source;
    entry.width = quad.destination.w;
    entry.height = quad.destination.h;
    entry.visible = visible;
    // Stamped with the current frame so that endFrame() keeps it and draw() can recognise it on
    // the next one.
    entry.frame = m_frame;
    m_entries.push_back(std::move(entry));
    // The pointer holds only until the vector next grows or is erased from.
    return &m_entries.back();
}

SdlQuadCache::Entry* SdlQuadCache::settle(const Quad& quad, SDL_Rect& onScreen) {
    if (!worthCaching(quad)) {
        return nullptr;
    }
    SDL_Rect visible{};
    if (!visiblePart(quad, visible)) {
        return nullptr;
    }
    onScreen = {quad.destination.x + visible.x, quad.destination.y + visible.y, visible.w,
                visible.h};
    Entry* entry = find(quad, visible);
    if (entry == nullptr) {
        add(quad, visible);
        return nullptr;
    }
    // Baked only on its second frame in a row: a quad that grows or moves every frame (a popup
    // scaling in) would otherwise pay for a copy it never draws again.
    if (entry->kind == Kind::eSeen && entry->frame == m_frame - 1) {
        bake(*entry, quad);
    }
    entry->frame = m_frame;
    return entry->kind == Kind::eFill || entry->kind == Kind::eCopy ? entry : nullptr;
}

void SdlQuadCache::keep(const Quad& quad) {
    SDL_Rect onScreen{};
    settle(quad, onScreen);
}

bool SdlQuadCache::draw(const Quad& quad) {
    SDL_Rect onScreen{};
    Entry* entry = settle(quad, onScreen);
    if (entry == nullptr) {
        return false;
    }
    drawEntry(*entry, quad, onScreen);
    ++m_cachedDraws;
    return true;
}

void SdlQuadCache::bake(Entry& entry, const Quad& quad) {
    const int pixels = entry.visible.w * entry.visible.h;
    if (m_bakedPixels + pixels > kBudgetInScreens * m_outputWidth * m_outputHeight) {
        return; // stays seen: tried again next frame, when others may have gone
    }
    entry.kind = Kind::eFailed;
    SDL_Texture* target =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                          entry.visible.w, entry.visible.h);
    if (target == nullptr) {
        Log::print("SdlQuadCache: cannot make a %dx%d copy: %s", entry.visible.w, entry.visible.h,
                   SDL_GetError());
        return;
    }
    // The plain texels, scaled exactly as a direct copy samples them (the whole quad placed so
    // that only its visible part lands in the target).
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    bool drawn = SDL_SetRenderTarget(m_renderer, target) == 0;
    if (drawn) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        SDL_SetTextureBlendMode(quad.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(quad.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(quad.texture, 255);
        const SDL_Rect placed{-entry.visible.x, -entry.visible.y, entry.width, entry.height};
        drawn = SDL_RenderCopy(m_renderer, quad.texture, &quad.source, &placed) == 0;
        m_pixels.resize(static_cast<std::size_t>(pixels) * 4u);
        drawn = drawn && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                              m_pixels.data(), entry.visible.w * 4) == 0;
        SDL_SetRenderTarget(m_renderer, previous);
    }
    if (!drawn) {
        Log::print("SdlQuadCache: cannot pre-scale a copy: %s", SDL_GetError());
        SDL_DestroyTexture(target);
        return;
    }
    bool uniform = true;
    bool opaque = true;
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        uniform = uniform && std::equal(m_pixels.begin() + static_cast<std::ptrdiff_t>(i),
                                        m_pixels.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                        m_pixels.begin());
        opaque = opaque && m_pixels[i + 3] == 255;
    }
    entry.opaque = opaque;
    if (uniform) {
        entry.kind = Kind::eFill;
        entry.texel = {m_pixels[0], m_pixels[1], m_pixels[2], m_pixels[3]};
        SDL_DestroyTexture(target);
        return;
    }
    entry.kind = Kind::eCopy;
    if (!stretched(quad)) {
        // Its copy would hold the very texels of the texture: only its opacity is kept.
        SDL_DestroyTexture(target);
        return;
    }
    entry.baked = target;
    keepAsStreaming(entry);
    m_bakedPixels += pixels;
}

void SdlQuadCache::keepAsStreaming(Entry& entry) {
    if (m_target == nullptr) {
        return;
    }
    // A target texture cannot be locked; a streaming copy of its pixels can, so the pixel
    // loops draw it. Without one SDL draws the target texture.
    SDL_Texture* streaming =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                          entry.visible.w, entry.visible.h);
    if (streaming == nullptr) {
        return;
    }
    if (SDL_UpdateTexture(streaming, nullptr, m_pixels.data(), entry.visible.w * 4) != 0) {
        SDL_DestroyTexture(streaming);
        return;
    }
    SDL_DestroyTexture(entry.baked);
    entry.baked = streaming;
}

void SdlQuadCache::drawEntry(const Entry& entry, const Quad& quad, const SDL_Rect& onScreen) {
    // An opaque result over alpha blending replaces what is below: SDL's plain copy and fill
    // are much faster than its blending loops.
    const bool replaces = entry.opaque && quad.blend == SDL_BLENDMODE_BLEND && quad.color.a == 255;
    const SDL_BlendMode blend = replaces ? SDL_BLENDMODE_NONE : quad.blend;
    if (entry.kind == Kind::eFill) {
        const Color4B fill{
            modulate(entry.texel.r, quad.color.r), modulate(entry.texel.g, quad.color.g),
            modulate(entry.texel.b, quad.color.b), modulate(entry.texel.a, quad.color.a)};
        SDL_SetRenderDrawBlendMode(m_renderer, blend);
        SDL_SetRenderDrawColor(m_renderer, fill.r, fill.g, fill.b, fill.a);
        const bool white = quad.color.r == 255 && quad.color.g == 255 && quad.color.b == 255 &&
                           quad.color.a == 255;
        const bool plainCopy = !stretched(quad) && white;
        if (m_target == nullptr || !m_target->fill(onScreen, fill, blend, plainCopy)) {
            SDL_RenderFillRect(m_renderer, &onScreen);
        }
        return;
    }
    SDL_Texture* texture = entry.baked != nullptr ? entry.baked : quad.texture;
    // An unscaled quad is copied from its own texels, the visible part of its source.
    const SDL_Rect unscaled{quad.source.x + entry.visible.x, quad.source.y + entry.visible.y,
                            entry.visible.w, entry.visible.h};
    const SDL_Rect source =
        entry.baked != nullptr ? SDL_Rect{0, 0, entry.visible.w, entry.visible.h} : unscaled;
    if (m_target != nullptr &&
        m_target->copy(texture, source, onScreen, quad.color, blend, entry.baked != nullptr)) {
        return;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    SDL_RenderCopy(m_renderer, texture, &source, &onScreen);
}

} // namespace engine
