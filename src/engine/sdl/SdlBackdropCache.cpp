// The kept picture under an open popup.
#include "engine/sdl/SdlBackdropCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Decides, command by command, whether a frame's drawing can be replaced by pixels kept from an
// earlier frame. Between beginFrame() and endFrame(), offer() hashes each command and compares the
// sequence with the kept one or with the previous frame's. The caller acts on the returned step,
// and calls keep() with the finished pixels when captureAfterDrawing() says so. A new setup or a
// mismatch drops the kept picture, after which two equal frames are needed again.
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

// A word at a time: a frame's commands are hashed on every frame.
uint64_t mixed(uint64_t hash, uint64_t word) {
    // Multiplying carries changes only towards the high bits; the shift below brings them back
    // down to the low ones.
    hash = (hash ^ word) * kPrime;
    return hash ^ (hash >> 29);
}

// Takes the bit pattern, so 0.0 and -0.0 hash differently. Only the low 32 bits are filled, which
// lets callers pack two floats into one word.
uint64_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The result points into this object's vectors, so it is valid only while the Held exists
// unchanged; dropHeld() and endFrame() end that.
DrawCommand SdlBackdropCache::Held::command() const {
    DrawCommand result;
    result.texture = texture;
    result.vertices = vertices.data();
    result.vertexCount = static_cast<int>(vertices.size());
    result.indices = indices.data();
    result.indexCount = static_cast<int>(indices.size());
    result.blend = blend;
    result.grayscale = grayscale;
    return result;
}

uint64_t SdlBackdropCache::hashOf(const DrawCommand& command) {
    uint64_t hash = mixed(kOffset, reinterpret_cast<uintptr_t>(command.texture));
    hash = mixed(hash, static_cast<uint64_t>(command.blend) * 2u + (command.grayscale ? 1u : 0u));
    hash = mixed(hash, static_cast<uint64_t>(command.vertexCount) << 32 |
                           static_cast<uint32_t>(command.indexCount));
    // Field by field: no padding bytes get in.
    for (int i = 0; i < command.vertexCount; ++i) {
        const Vertex& v = command.vertices[i];
        hash = mixed(hash, floatBits(v.position.x) << 32 | floatBits(v.position.y));
        hash = mixed(hash, floatBits(v.texCoord.x) << 32 | floatBits(v.texCoord.y));
        hash = mixed(hash, static_cast<uint64_t>(v.color.r) << 24 |
                               static_cast<uint64_t>(v.color.g) << 16 |
                               static_cast<uint64_t>(v.color.b) << 8 | v.color.a);
    }
    for (int i = 0; i < command.indexCount; ++i) {
        hash = mixed(hash, command.indices[i]);
    }
    return hash;
}

void SdlBackdropCache::forget() {
    m_snapshotValid = false;
    m_snapshotCommands.clear();
}

void SdlBackdropCache::beginFrame(uint64_t setup, bool whole, bool enabled) {
    if (!enabled || setup != m_setup) {
        forget();
        // Without the earlier hashes, frames drawn under the old setup cannot count towards the
        // next capture.
        m_previous.clear();
    }
    m_setup = setup;
    m_whole = whole;
    m_hashes.clear();
    m_held.clear();
    m_boundary = -1;
    m_captureAfter = false;
    m_showing = false;
    m_mode = !enabled ? Mode::eOff : m_snapshotValid ? Mode::eMatching : Mode::eFree;
}

SdlBackdropCache::Step SdlBackdropCache::offer(const DrawCommand& command, bool spansOutput) {
    m_captureAfter = false;
    if (m_mode == Mode::eOff) {
        return Step::eDraw;
    }
    const std::size_t index = m_hashes.size();
    m_hashes.push_back(hashOf(command));
    // A layer that comes first has nothing under it worth keeping. Later ones overwrite the
    // boundary, so the last one counts.
    if (spansOutput && index > 0) {
        m_boundary = static_cast<int>(index);
    }
    if (m_mode == Mode::eMatching) {
        if (index < m_snapshotCommands.size() && m_hashes[index] == m_snapshotCommands[index]) {
            if (index + 1 == m_snapshotCommands.size()) {
                m_mode = Mode::eShown;
                m_showing = true;
                return Step::eShowSnapshot;
            }
            // The command only points at its vertices and indices, so they are copied to be
            // drawable later in the frame.
            Held held;
            held.texture = command.texture;
            held.vertices.assign(command.vertices, command.vertices + command.vertexCount);
            held.indices.assign(command.indices, command.indices + command.indexCount);
            held.blend = command.blend;
            held.grayscale = command.grayscale;
            m_held.push_back(std::move(held));
            return Step::eHold;
        }
        // Something under the layer changed: the kept picture is of no more use.
        m_mode = Mode::eFree;
        // m_held is left alone here, because the caller still has to draw those commands.
        forget();
        return Step::eReplayHeld;
    }
    // Kept on the second frame in a row that draws the same commands up to this layer.
    m_captureAfter = m_mode == Mode::eFree && m_whole && spansOutput && index > 0 &&
                     m_previous.size() == index + 1 &&
                     std::equal(m_previous.begin(), m_previous.end(), m_hashes.begin());
    return Step::eDraw;
}

// `stride` counts pixels, not bytes. It may exceed `width`; the copy is packed without gaps.
void SdlBackdropCache::keep(const uint32_t* pixels, int stride, int width, int height) {
    m_captureAfter = false;
    m_width = width;
    m_height = height;
    m_snapshot.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(m_snapshot.data() + static_cast<std::size_t>(y) * width,
                    pixels + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width) * sizeof(uint32_t));
    }
    // m_hashes ends with the command just drawn, so this must run before the next offer(), or the
    // list would not match the pixels.
    m_snapshotCommands = m_hashes;
    m_snapshotValid = true;
}

void SdlBackdropCache::endFrame() {
    if (m_mode == Mode::eMatching) {
        forget(); // fewer commands than the kept picture's
    }
    m_shown = m_showing;
    m_previous.clear();
    if (m_mode != Mode::eOff && m_boundary >= 0) {
        // Commands above the last full layer are left out, so a popup's own changing content does
        // not prevent a capture.
        m_previous.assign(m_hashes.begin(), m_hashes.begin() + m_boundary + 1);
    }
    // Commands still held are lost here, so the caller has to draw them first; holding() tells
    // whether there are any.
    m_held.clear();
    m_mode = Mode::eOff;
}

} // namespace engine
