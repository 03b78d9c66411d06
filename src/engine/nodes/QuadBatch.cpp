// Quad batching: vertices and indices of many quads, cut into commands at the 16-bit limit.
#include "engine/nodes/QuadBatch.h"

#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

// Quads and fans are appended to shared vertex and index arrays, while a list of chunks records
// where each draw command starts in both. The add methods first let startChunkIfFull open a chunk
// if needed, then write indices relative to that chunk's first vertex, so 16 bits suffice however
// long the arrays grow. Submitting turns each chunk into one command and keeps the contents, so a
// batch must be cleared before it collects a new set.
void QuadBatch::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_chunks.clear();
}

// Must run before the caller appends, because it records the current array sizes as the new
// chunk's start. The whole primitive is counted at once, so it is not split across two commands.
// After 16383 quads a chunk holds exactly 65532 vertices; the next quad would make 65536, so a
// chunk opens at vertex 65532, index 98298.
void QuadBatch::startChunkIfFull(std::size_t incomingVertices) {
    const std::size_t chunkStart = m_chunks.empty() ? 0 : m_chunks.back().firstVertex;
    if (m_chunks.empty() ||
        m_vertices.size() - chunkStart + incomingVertices > kMaxVerticesPerCommand) {
        m_chunks.push_back({m_vertices.size(), m_indices.size()});
    }
}

void QuadBatch::addQuad(const Vec2 (&positions)[4], const Color4B& color,
                        const Vec2 (&texCoords)[4]) {
    startChunkIfFull(4);
    // Counted from the chunk, not the array: the third quad of a chunk gets base 8 and indices 8,
    // 9, 10, 8, 10, 11.
    const auto base = static_cast<uint16_t>(m_vertices.size() - m_chunks.back().firstVertex);
    for (int corner = 0; corner < 4; ++corner) {
        m_vertices.push_back({positions[corner], color, texCoords[corner]});
    }
    for (uint16_t index : kQuadIndices) {
        m_indices.push_back(static_cast<uint16_t>(base + index));
    }
}

void QuadBatch::addFan(const std::vector<Vertex>& fan) {
    // Checked before a chunk is opened: too few points make no triangle, and too many would not
    // fit even an empty chunk, so the fan is dropped whole.
    if (fan.size() < 3 || fan.size() > kMaxVerticesPerCommand) {
        return;
    }
    startChunkIfFull(fan.size());
    const auto base = static_cast<uint16_t>(m_vertices.size() - m_chunks.back().firstVertex);
    m_vertices.insert(m_vertices.end(), fan.begin(), fan.end());
    // Five points give i = 1 to 3, hence (0, 1, 2), (0, 2, 3) and (0, 3, 4), each shifted by base.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(static_cast<uint16_t>(base + i));
        m_indices.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void QuadBatch::submit(Renderer& renderer, const Texture* texture, BlendMode blend,
                       bool grayscale) const {
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const Chunk& chunk = m_chunks[i];
        const bool last = i + 1 == m_chunks.size();
        // A chunk stores no end: it stops where the next one starts, and the last runs to the end
        // of the arrays.
        const std::size_t vertexEnd = last ? m_vertices.size() : m_chunks[i + 1].firstVertex;
        const std::size_t indexEnd = last ? m_indices.size() : m_chunks[i + 1].firstIndex;
        DrawCommand command;
        command.texture = texture;
        // The vertex pointer moves to the chunk's start because its indices count from there.
        command.vertices = m_vertices.data() + chunk.firstVertex;
        command.vertexCount = static_cast<int>(vertexEnd - chunk.firstVertex);
        command.indices = m_indices.data() + chunk.firstIndex;
        command.indexCount = static_cast<int>(indexEnd - chunk.firstIndex);
        command.blend = blend;
        command.grayscale = grayscale;
        renderer.draw(command);
    }
}

void QuadBatch::drawFilledRect(Renderer& renderer, const AffineTransform& nodeToWorld,
                               const Size& size, const Color4B& fill) {
    const Vertex vertices[4] = {
        {nodeToWorld.apply(Vec2(0.0f, 0.0f)), fill, {0.0f, 1.0f}},
        {nodeToWorld.apply(Vec2(size.width, 0.0f)), fill, {1.0f, 1.0f}},
        {nodeToWorld.apply(Vec2(size.width, size.height)), fill, {1.0f, 0.0f}},
        {nodeToWorld.apply(Vec2(0.0f, size.height)), fill, {0.0f, 0.0f}}};
    // The texture stays null, so the fill colour alone shows.
    DrawCommand command;
    command.vertices = vertices;
    command.vertexCount = 4;
    command.indices = kQuadIndices;
    command.indexCount = 6;
    renderer.draw(command);
}

} // namespace engine
