// Pre-scaled copies of large stretched quads, so SDL's software renderer blends them 1:1.
// A stretched copy costs SDL a scaling pass per pixel every frame (and, when the quad reaches
// past the screen, a scratch surface of its whole size); a quad drawn the same way on two
// frames in a row is scaled once into a texture of its visible part, or reduced to a filled
// rectangle when every visible pixel is the same colour. A large unscaled quad keeps no copy,
// only what it was found to be: one colour, or opaque (then copied over what is below rather
// than blended). The colour and alpha modulation and the blend are applied when the copy is
// drawn, not baked, so a fading quad stays cached.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlPixelTarget.h"

#include <SDL.h>
#include <vector>

namespace engine {

class SdlQuadCache {
public:
    // One upright textured copy in output pixels, rounded the way SDL's own copy rounds.
    struct Quad {
        const Texture* owner = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Rect destination{};
        Color4B color;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };

    // Draws through `target`'s pixel loops where it can, else through SDL.
    explicit SdlQuadCache(SDL_Renderer* renderer, SdlPixelTarget* target = nullptr);
    ~SdlQuadCache();
    SdlQuadCache(const SdlQuadCache&) = delete;
    SdlQuadCache& operator=(const SdlQuadCache&) = delete;

    // A new frame on an output of this size; a new size drops every entry.
    void beginFrame(int outputWidth, int outputHeight);
    // Draws the quad from the cache and returns true, or returns false for the caller to draw
    // it directly (a quad not worth caching, seen for the first time, or over the budget).
    bool draw(const Quad& quad);
    // What draw() does to the quad's entry, without drawing: for a quad this frame leaves out
    // (outside every area of a limited frame), so that the entry lives on as on a whole frame.
    void keep(const Quad& quad);
    // Whether the quad's cached entry found every texel it shows opaque (false while the quad
    // has not been drawn on two frames in a row).
    bool knownOpaque(const Quad& quad) const;
    // Drops every entry that this frame did not draw, with the texture it kept alive.
    void endFrame();
    void clear();

    // Only quads big enough for the scaling or the blending to cost more than the bookkeeping.
    static bool worthCaching(const Quad& quad);
    static bool stretched(const Quad& quad);

    int entryCount() const { return static_cast<int>(m_entries.size()); }
    // Entries drawn from a pre-scaled texture and as a filled rectangle.
    int copyEntryCount() const;
    int fillEntryCount() const;
    int bakedPixels() const { return m_bakedPixels; }
    // How many draws this frame the cache answered.
    int cachedDraws() const { return m_cachedDraws; }

private:
    enum class Kind {
        // Seen once: drawn directly until it shows up again on the next frame.
        eSeen,
        eFill,
        eCopy,
        // SDL could not make the copy: always drawn directly.
        eFailed,
    };
    struct Entry {
        // Holds the texture so its address cannot be reused by another while the entry lives.
        RefPtr<Texture> owner;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        int width = 0;
        int height = 0;
        // The visible part, relative to the destination's top-left corner.
        SDL_Rect visible{};
        Kind kind = Kind::eSeen;
        SDL_Texture* baked = nullptr;
        SDL_Color texel{};
        bool opaque = false;
        long frame = 0;
    };

    // The quad's entry brought up to this frame; null unless it can be drawn from the cache.
    Entry* settle(const Quad& quad, SDL_Rect& onScreen);
    Entry* find(const Quad& quad, const SDL_Rect& visible);
    const Entry* find(const Quad& quad, const SDL_Rect& visible) const;
    // The part of the quad on the output, relative to its destination; false when none is.
    bool visiblePart(const Quad& quad, SDL_Rect& visible) const;
    Entry* add(const Quad& quad, const SDL_Rect& visible);
    void bake(Entry& entry, const Quad& quad);
    void keepAsStreaming(Entry& entry);
    void drawEntry(const Entry& entry, const Quad& quad, const SDL_Rect& onScreen);
    void destroy(Entry& entry);

    SDL_Renderer* m_renderer;
    SdlPixelTarget* m_target;
    std::vector<Entry> m_entries;
    std::vector<uint8_t> m_pixels;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_bakedPixels = 0;
    int m_cachedDraws = 0;
    long m_frame = 0;
};

} // namespace engine
