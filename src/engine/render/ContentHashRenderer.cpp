// Content hash renderer: a word-at-a-time mix of everything a frame would put on screen.
#include "engine/render/ContentHashRenderer.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Vertices are mixed as raw bytes, which is only sound while the struct has no padding.
static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Color4B), "Vertex has padding");

constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMultiplier1 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kMultiplier2 = 0x9E3779B185EBCA87ull;

uint64_t rotateLeft(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

} // namespace

void ContentHashRenderer::mixWord(uint64_t word) {
    m_running = rotateLeft(m_running ^ (word * kMultiplier1), 31) * kMultiplier2;
}

void ContentHashRenderer::mixBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t offset = 0;
    for (; offset + sizeof(uint64_t) <= size; offset += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + offset, sizeof(word));
        mixWord(word);
    }
    if (offset < size) {
        uint64_t tail = 0;
        std::memcpy(&tail, bytes + offset, size - offset);
        mixWord(tail);
    }
    mixWord(size);
}

void ContentHashRenderer::beginFrame(const Size& designSize, const Color4B& clearColor) {
    m_running = kSeed;
    mixBytes(&designSize, sizeof(designSize));
    mixBytes(&clearColor, sizeof(clearColor));
    m_setupHash = m_running;
    m_building.clear();
}

void ContentHashRenderer::draw(const DrawCommand& command) {
    // Each command is hashed on its own from the same seed, then joins the frame's hash.
    const uint64_t frameRunning = m_running;
    m_running = kSeed;
    // The texture by identity and by its backend handle: textures never change their pixels.
    mixWord(reinterpret_cast<uintptr_t>(command.texture));
    mixWord(command.texture != nullptr ? command.texture->getHandle() : 0);
    mixWord((static_cast<uint64_t>(command.blend) << 1) | (command.grayscale ? 1u : 0u));
    if (command.vertices != nullptr && command.vertexCount > 0) {
        mixBytes(command.vertices, sizeof(Vertex) * static_cast<std::size_t>(command.vertexCount));
    }
    if (command.indices != nullptr && command.indexCount > 0) {
        mixBytes(command.indices, sizeof(uint16_t) * static_cast<std::size_t>(command.indexCount));
    }
    Command summary;
    summary.hash = m_running;
    if (command.vertices != nullptr && command.vertexCount > 0) {
        Vec2 low = command.vertices[0].position;
        Vec2 high = low;
        for (int i = 1; i < command.vertexCount; ++i) {
            const Vec2& at = command.vertices[i].position;
            low = {std::min(low.x, at.x), std::min(low.y, at.y)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y)};
        }
        summary.bounds = Rect(low.x, low.y, high.x - low.x, high.y - low.y);
        summary.hasBounds = true;
    }
    m_building.push_back(summary);
    m_running = frameRunning;
    mixWord(summary.hash);
}

void ContentHashRenderer::endFrame() {
    m_frameHash = m_running;
    m_commands.swap(m_building);
}

} // namespace engine
