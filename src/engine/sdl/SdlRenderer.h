// Draws the engine's commands with an SDL renderer: design points to output pixels, y flipped.
// Axis-aligned quads of one colour go through SDL's copy (its fast blit path in the software
// renderer when the colour is white and opaque); everything else through SDL's geometry API.
#pragma once

#include "engine/render/Renderer.h"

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
    // How many commands took the copy path and the geometry path in the last frame.
    int copiedQuads() const { return m_copiedQuads; }
    int geometryBatches() const { return m_geometryBatches; }

private:
    SDL_FPoint toPixels(const Vec2& design) const;
    bool drawAsCopy(const DrawCommand& command, SDL_Texture* texture);
    void drawAsGeometry(const DrawCommand& command, SDL_Texture* texture);
    SDL_Texture* textureFor(const DrawCommand& command) const;

    SDL_Renderer* m_renderer;
    float m_scale = 1.0f;
    float m_designHeight = 0.0f;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_copiedQuads = 0;
    int m_geometryBatches = 0;
};

} // namespace engine
