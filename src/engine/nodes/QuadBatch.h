// Collects textured quads (four corners each) and hands them to a renderer in as few draw
// commands as the 16-bit indices allow. Sprites, labels, progress nodes and particle systems
// share it so that every drawn quad has the same corner order and triangle split.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Vertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Renderer;
class Texture;

class QuadBatch {
public:
    // Corner order of every quad: bottom-left, bottom-right, top-right, top-left, split into
    // the triangles (0, 1, 2) and (0, 2, 3).
    enum Corner { eBottomLeft = 0, eBottomRight = 1, eTopRight = 2, eTopLeft = 3 };
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

    // Draws a node's content rectangle in one plain colour (colour layers, panel fills).
    static void drawFilledRect(Renderer& renderer, const AffineTransform& nodeToWorld,
                               const Size& size, const Color4B& fill);

    void clear();
    void addQuad(const Vec2 (&positions)[4], const Color4B& color, const Vec2 (&texCoords)[4]);
    // A fan around vertex 0: triangles (0, i, i + 1) for every following pair of points.
    void addFan(const std::vector<Vertex>& fan);
    bool empty() const { return m_vertices.empty(); }
    std::size_t vertexCount() const { return m_vertices.size(); }

    // Draws everything collected with one texture (null: plain colour) and blend mode.
    void submit(Renderer& renderer, const Texture* texture, BlendMode blend, bool grayscale) const;

private:
    // Keeps one command's vertex indices within 16 bits.
    static constexpr std::size_t kMaxVerticesPerCommand = 65532;
    struct Chunk {
        std::size_t firstVertex = 0;
        std::size_t firstIndex = 0;
    };
    void startChunkIfFull(std::size_t incomingVertices);

    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Chunk> m_chunks;
};

} // namespace engine
