// Draws the engine's commands with an SDL renderer: design points to output pixels, y flipped.
// Upright quads of one colour, alone or inside a batch (a nine-slice panel, a label), go
// through SDL's copy, large stretched ones from pre-scaled copies on the software renderer;
// quads wholly off the output are skipped; everything else goes through SDL's geometry API.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/sdl/SdlQuadCache.h"

#include <SDL.h>
#include <vector>

namespace engine {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    // Off: every command through geometry, the reference the fast paths are compared with.
    void setFastPaths(bool enabled);
    bool fastPaths() const { return m_fastPaths; }
    // How many quads took the copy path (cached ones included), how many of those the
    // pre-scaled cache drew, how many were skipped off screen, and how many geometry calls
    // were made in the last frame.
    int copiedQuads() const { return m_copiedQuads; }
    int cachedQuads() const { return m_cache.cachedDraws(); }
    int culledQuads() const { return m_culledQuads; }
    int geometryBatches() const { return m_geometryBatches; }
    const SdlQuadCache& quadCache() const { return m_cache; }

private:
    SDL_FPoint toPixels(const Vec2& design) const;
    SDL_Texture* textureFor(const DrawCommand& command) const;
    void convertVertices(const DrawCommand& command);
    bool uprightQuad(const DrawCommand& command, bool textured, int firstVertex,
                     SDL_FRect& destination) const;
    void buildReferenceGeometry(const DrawCommand& command, SDL_Texture* texture);
    void addReferenceTile(const SDL_FRect& whole, const SDL_FPoint& uvTopLeft,
                          const SDL_FPoint& uvBottomRight, const SDL_Color& color,
                          const SDL_FRect& tile);
    bool drawAsCopy(const DrawCommand& command, SDL_Texture* texture, int firstVertex);
    bool copyTexture(const DrawCommand& command, SDL_Texture* texture, int firstVertex,
                     const SDL_FRect& destination);
    void drawAsGeometry(const DrawCommand& command, SDL_Texture* texture, const int* indices,
                        int indexCount);
    void flushGeometry(const DrawCommand& command, SDL_Texture* texture);

    SDL_Renderer* m_renderer;
    SdlQuadCache m_cache;
    bool m_software = false;
    bool m_fastPaths = true;
    float m_scale = 1.0f;
    float m_designHeight = 0.0f;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_copiedQuads = 0;
    int m_culledQuads = 0;
    int m_geometryBatches = 0;
};

} // namespace engine
