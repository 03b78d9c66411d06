// Kept pictures of turned textured quads for SDL's software renderer, whose triangle filler
// costs many times a plain copy per pixel. A button that wiggles or an icon that spins passes
// the same few angles again and again: triangles seen a second time with the very same
// corners (relative to their box, whole pixels, so that only an exact shift tells them apart)
// are drawn once by SDL itself into a picture of their box, transparent around them, and from
// then on that picture is blended 1:1 through the pixel loops, wherever the triangles are.
// Pictures no frame has drawn for a while are let go, the oldest first when over the budget.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlPixelTarget.h"

#include <SDL.h>
#include <vector>

namespace engine {

class SdlGeometryCache {
public:
    // Triangles of one texture through the alpha blend, SDL's vertices in output pixels.
    struct Triangles {
        const Texture* owner = nullptr;
        SDL_Texture* texture = nullptr;
        const SDL_Vertex* vertices = nullptr;
        const int* indices = nullptr;
        int indexCount = 0;
    };

    SdlGeometryCache(SDL_Renderer* renderer, SdlPixelTarget* target);
    ~SdlGeometryCache();
    SdlGeometryCache(const SdlGeometryCache&) = delete;
    SdlGeometryCache& operator=(const SdlGeometryCache&) = delete;

    // A new frame on an output of this size; a new size drops every entry.
    void beginFrame(int outputWidth, int outputHeight);
    // Draws the triangles from their kept picture and returns true, or returns false for the
    // caller to draw them through SDL (seen for the first time, not worth a picture, or a
    // target the pixel loops cannot draw into).
    bool draw(const Triangles& triangles);
    void clear();

    // Only boxes big enough for SDL's triangles to cost more than the bookkeeping, and no
    // bigger than the budget allows.
    static bool worthKeeping(int width, int height, int outputWidth, int outputHeight);

    int entryCount() const { return static_cast<int>(m_entries.size()); }
    int pictureCount() const;
    int keptPixels() const { return m_keptPixels; }
    // How many draws this frame the kept pictures answered.
    int cachedDraws() const { return m_cachedDraws; }

private:
    struct Entry {
        // Holds the texture so its address cannot be reused by another while the entry lives.
        RefPtr<Texture> owner;
        SDL_Texture* texture = nullptr;
        // The triangles' corners in drawing order, relative to the picture's top-left pixel.
        std::vector<SDL_Vertex> corners;
        int width = 0;
        int height = 0;
        // Null while seen only once, or when SDL could not make it.
        SDL_Texture* picture = nullptr;
        bool failed = false;
        long frame = 0;
    };

    // The triangles' corners relative to their box and the box's place; false when a corner
    // is not on a whole pixel (a shift by a fraction would sample other texels).
    bool describe(const Triangles& triangles, std::vector<SDL_Vertex>& corners,
                  SDL_Rect& box) const;
    Entry* find(SDL_Texture* texture, const std::vector<SDL_Vertex>& corners, int width,
                int height);
    void add(const Triangles& triangles, std::vector<SDL_Vertex>& corners, const SDL_Rect& box);
    void makeRoom(int pixels);
    void dropStale();
    void bake(Entry& entry);
    void destroy(Entry& entry);

    SDL_Renderer* m_renderer;
    SdlPixelTarget* m_target;
    std::vector<Entry> m_entries;
    std::vector<SDL_Vertex> m_corners;
    std::vector<uint8_t> m_pixels;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_keptPixels = 0;
    int m_cachedDraws = 0;
    long m_frame = 0;
};

} // namespace engine
