// Draws the engine's commands with an SDL renderer: design points to output pixels, y flipped,
// the design area centred in the output at the largest scale that fits; in the bars beside it
// every upright quad that spans the screen (the background, a dim, a fade) is carried on by
// its edge texels, and nothing else is drawn there.
// Upright quads of one colour, alone or inside a batch (a nine-slice panel, a label), go
// through SDL's copy, large stretched ones from pre-scaled copies on the software renderer;
// quads wholly off the output are skipped; everything else goes through SDL's geometry API,
// on the software renderer turned quads that come back at the same angles from pictures SDL
// drew of them once.
// On the software renderer every corner is rounded to a whole pixel and every texture
// coordinate to a texel edge first, so pieces that meet (a nine-slice's cells) share their
// pixel edges and neither path samples outside a piece's frame.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Letterbox.h"
#include "engine/sdl/SdlBackdropCache.h"
#include "engine/sdl/SdlGeometryCache.h"
#include "engine/sdl/SdlPixelTarget.h"
#include "engine/sdl/SdlQuadCache.h"

#include <SDL.h>
#include <array>
#include <vector>

namespace engine {

class SdlRenderer : public Renderer {
public:
    // `target` is the surface a software renderer draws into, when it is not a window's.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    // The next frame clears and draws only inside these areas of design points, each grown by
    // kDamageMargin pixels, and leaves every other pixel of the target as it was: for a target
    // that keeps its pixels between frames, when only those areas changed. Areas may overlap;
    // the frame is drawn whole anyway when the output's size changed since the last frame.
    void limitNextFrameTo(const std::vector<Rect>& designAreas);
    void limitNextFrameTo(const Rect& designArea) {
        limitNextFrameTo(std::vector<Rect>{designArea});
    }
    // The pixels the last frame drew as rectangles that do not overlap, one for the whole
    // output when it was not limited, none when the limit lay wholly off the output.
    const std::vector<SDL_Rect>& lastDrawnAreas() const { return m_drawnAreas; }
    // The box around them.
    const SDL_Rect& lastDrawnArea() const { return m_drawnBox; }
    // Whether the last frame was drawn whole.
    bool lastFrameWasWhole() const { return !m_lastLimited; }
    // Where the last frame put the design area in the output.
    const Letterbox& letterbox() const { return m_box; }
    // Linear filtering and SDL's rounding of edges reach this far past a command's box.
    static constexpr int kDamageMargin = 2;
    // Off: every command through geometry, the reference the fast paths are compared with.
    void setFastPaths(bool enabled);
    bool fastPaths() const { return m_fastPaths; }
    // Off: the fast paths' fills and copies through SDL's own loops instead of the engine's
    // pixel loops (SdlPixelTarget), which are compared with them.
    void setPixelLoops(bool enabled);
    bool pixelLoops() const { return m_pixelLoops; }
    // Off: turned quads always through SDL's triangles, the reference the kept pictures of
    // them (SdlGeometryCache) are compared with.
    void setGeometryPictures(bool enabled);
    // Fills and copies the pixel loops drew in the last frame.
    int pixelLoopDraws() const { return m_target.directDraws(); }
    // How many quads took the copy path (cached ones included), how many of those the
    // pre-scaled cache drew, how many were skipped off screen, and how many geometry calls
    // were made in the last frame.
    int copiedQuads() const { return m_copiedQuads; }
    int cachedQuads() const { return m_cache.cachedDraws(); }
    int culledQuads() const { return m_culledQuads; }
    int geometryBatches() const { return m_geometryBatches; }
    // How many copies and geometry calls of the last frame lay wholly outside the part of the
    // limited frame they were drawn in, and were left out.
    int clippedOutDraws() const { return m_clippedOut; }
    // How many geometry calls of the last frame the kept pictures of turned quads answered.
    int keptGeometryDraws() const { return m_geometry.cachedDraws(); }
    const SdlGeometryCache& geometryCache() const { return m_geometry; }
    // Whether the last frame copied the kept picture under a popup in place of its commands.
    bool backdropShown() const { return m_backdrop.shownLastFrame(); }
    // Whether the last frame left out its clear, its first quad an opaque copy over all of it.
    bool skippedClear() const { return m_skippedClear; }
    const SdlQuadCache& quadCache() const { return m_cache; }

private:
    SDL_FPoint toPixels(const Vec2& design) const;
    SDL_Rect pixelArea(const Rect& design) const;
    SDL_Rect viewportPixels() const;
    // The bars left, right, above and below the design area (empty ones without bars).
    std::array<SDL_Rect, 4> barPixels() const;
    // The limit of this frame in output pixels, without overlaps, filled with the clear colour.
    void clearLimitedAreas(const SDL_Rect& output);
    // Makes one of the drawn areas the one the next draws are clipped to.
    void clipTo(const SDL_Rect& area);
    // Draws the command only inside the areas its pixels can reach, one clipped pass each.
    void drawInEachArea(const DrawCommand& command);
    void drawInsideClip(const DrawCommand& command);
    // For a command outside every area: keeps the copy cache's entries of its quads.
    void keepCachedQuads(const DrawCommand& command);
    // The output pixels the design area covers (the whole output when there are no bars).
    SDL_FRect visibleArea() const;
    void extendIntoBars(const DrawCommand& command, SDL_Texture* texture);
    void extendQuadIntoBars(const DrawCommand& command, SDL_Texture* texture, int firstVertex,
                            const SDL_FRect& quad);
    SDL_Texture* textureFor(const DrawCommand& command) const;
    void convertVertices(const DrawCommand& command);
    bool uprightQuad(const DrawCommand& command, bool textured, int firstVertex,
                     SDL_FRect& destination) const;
    void buildReferenceGeometry(const DrawCommand& command, SDL_Texture* texture);
    void addReferenceTile(const SDL_FRect& whole, const SDL_FPoint& uvTopLeft,
                          const SDL_FPoint& uvBottomRight, const SDL_Color& color,
                          const SDL_FRect& tile);
    void drawCommand(const DrawCommand& command);
    // The kept picture under a popup (SdlBackdropCache): what decides the pixels besides the
    // commands, whether a command is one quad over the visible area, and keeping, showing and
    // giving up the picture.
    void startBackdrop(const Color4B& clearColor);
    bool spansOutput(const DrawCommand& command) const;
    void keepBackdrop();
    bool showBackdrop();
    void replayHeld();
    // The clear waits for the first command: an opaque quad over the whole output (the
    // background, once the copy cache knows its texels) makes it needless.
    void deferClear();
    void settleClear(const DrawCommand& command, SDL_Texture* texture);
    bool coversWithOpaque(const DrawCommand& command, SDL_Texture* texture) const;
    void flushClear();
    SdlQuadCache::Quad cacheQuad(const DrawCommand& command, SDL_Texture* texture, int firstVertex,
                                 const SDL_FRect& destination) const;
    bool drawAsCopy(const DrawCommand& command, SDL_Texture* texture, int firstVertex);
    bool copyTexture(const DrawCommand& command, SDL_Texture* texture, int firstVertex,
                     const SDL_FRect& destination);
    bool copyScaledThroughScratch(SDL_Texture* texture, const SDL_Rect& source,
                                  const SDL_Rect& destination, const Color4B& color,
                                  SDL_BlendMode blend);
    // A fill or a copy through the pixel loops, else through SDL with its state set here.
    void fillArea(const SDL_Rect& area, const Color4B& color, SDL_BlendMode blend);
    void copyArea(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination,
                  const Color4B& color, SDL_BlendMode blend);
    void drawAsGeometry(const DrawCommand& command, SDL_Texture* texture, const int* indices,
                        int indexCount);
    void flushGeometry(const DrawCommand& command, SDL_Texture* texture);
    // Whether these pixels, or the pending triangles, lie wholly outside the clip of a
    // limited frame, where SDL would draw none of them.
    bool outsideClip(const SDL_Rect& pixels) const;
    bool geometryOutsideClip() const;

    SDL_Renderer* m_renderer;
    SdlPixelTarget m_target;
    SdlQuadCache m_cache;
    SdlGeometryCache m_geometry;
    SdlBackdropCache m_backdrop;
    bool m_software = false;
    bool m_fastPaths = true;
    bool m_pixelLoops = true;
    bool m_geometryPictures = true;
    bool m_limited = false;
    std::vector<Rect> m_limits;
    bool m_lastLimited = false;
    std::vector<SDL_Rect> m_drawnAreas;
    SDL_Rect m_drawnBox{};
    // The drawn area the draws are clipped to now.
    SDL_Rect m_drawnArea{};
    // Scene commands draw inside the design area only: the drawn area cut to it.
    SDL_Rect m_sceneClip{};
    bool m_clipped = false;
    Letterbox m_box;
    bool m_bars = false;
    // Where a stretched copy that crosses the edge of a limited frame is scaled whole first.
    SDL_Texture* m_scratch = nullptr;
    int m_scratchWidth = 0;
    int m_scratchHeight = 0;
    Size m_designSize;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    // The last frame's output: a limited frame on another size draws whole, since the target's
    // pixels no longer sit where the last frame put them.
    int m_lastOutputWidth = -1;
    int m_lastOutputHeight = -1;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_copiedQuads = 0;
    int m_culledQuads = 0;
    int m_clippedOut = 0;
    int m_geometryBatches = 0;
    bool m_clearPending = false;
    bool m_skippedClear = false;
    Color4B m_clearColor;
};

} // namespace engine
