// Content hash renderer: a word-at-a-time mix of everything a frame would put on screen.
#include "engine/render/ContentHashRenderer.h"

#include "engine/render/Texture.h"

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
}

void ContentHashRenderer::draw(const DrawCommand& command) {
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
}

void ContentHashRenderer::endFrame() {
    m_frameHash = m_running;
}

} // namespace engine
