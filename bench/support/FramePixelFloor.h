// The pixel floor of one recorded frame: its commands' pixels counted by kind (the clear, the
// blended fills, the large opaque and blended copies, the small scaled or modulated quads)
// and the same counts pushed through plain vectorised loops into a screen-sized buffer, with
// no renderer, no state changes and no look-ups. A frame's benchmark beside this one says
// how far the renderer is from the work its pixels need.
#pragma once

#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Letterbox.h"
#include "engine/sdl/SdlPixelLoops.h"
#include "engine/sdl/SdlTextureHandle.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// Sorts a recorded frame's shapes by the pixel work they need, then repeats that amount of work on
// its own buffers. The constructor does all the sorting: countCommand cuts each index list into
// quads and triangles, countArea turns each into a clipped pixel box, and texelsOf reads the
// texture of large quads to choose between copy and fill. After that the frame is no longer
// needed, and run() can be called any number of times on the same counts. Large shapes survive
// only as totals, while small ones keep their place and size in m_small.
class FramePixelFloor {
public:
    using Loops = engine::SdlPixelLoops;

    // Below this many pixels a quad counts as small: a particle, a queue piece, a glyph.
    static constexpr long kSmallQuad = 64 * 64;

    // In pixels, except smallQuads, which counts shapes. Overlapping shapes each add their full
    // area, so a total can exceed one screen.
    struct Counts {
        long cleared = 0;
        long blendedFill = 0;
        long opaqueFill = 0;
        long opaqueCopy = 0;
        long blendedCopy = 0;
        long smallPixels = 0;
        int smallQuads = 0;
    };

    // The frame is only read here and no reference to it is kept, but its textures must still be
    // alive, since countArea may lock them.
    FramePixelFloor(const engine::RecordingRenderer& frame, int width, int height)
        : m_width(width), m_height(height),
          m_box(engine::Letterbox::fit({static_cast<float>(width), static_cast<float>(height)},
                                       frame.designSize())) {
        // One full screen is counted whatever the commands hold: 640 x 1136 gives 727040.
        m_counts.cleared = static_cast<long>(width) * height;
        for (const auto& command : frame.commands()) {
            countCommand(command);
        }
        m_target.assign(static_cast<std::size_t>(width) * height, 0xFF203040u);
        // As large as the target, so copyPixels can use one offset for both buffers.
        m_opaque.assign(m_target.size(), 0xFF8090A0u);
        // Every texel partly transparent: the plain loop blends each one.
        m_blended.assign(m_target.size(), 0x80C06040u);
        m_sprite.assign(64 * 64, 0x90A0B0C0u);
    }

    const Counts& counts() const { return m_counts; }

    // One frame's pixel work.
    void run() {
        const Loops::Pixels target{m_target.data(), m_width, m_width, m_height};
        // The clear replaces the whole target, so each run blends over the same starting pixels
        // instead of the last run's result. The groups then follow by kind, not in the frame's
        // drawing order.
        fillPixels(target, m_counts.cleared, 0xFF000000u, Loops::Blend::eReplace);
        fillPixels(target, m_counts.opaqueFill, 0xFF405060u, Loops::Blend::eReplace);
        fillPixels(target, m_counts.blendedFill, 0x80000000u, Loops::Blend::eAlpha);
        copyPixels(m_opaque, m_counts.opaqueCopy, Loops::Blend::eReplace);
        copyPixels(m_blended, m_counts.blendedCopy, Loops::Blend::eAlpha);
        // Drawn one by one, because for small shapes the set-up per quad is part of the cost. A 32
        // x 32 source is scaled to the quad's own size, and clipping to the destination is enough
        // as countArea has already cut it to the screen.
        for (const SmallQuad& quad : m_small) {
            Loops::Copy copy;
            copy.texels = {m_sprite.data(), 64, 64, 64};
            copy.source = {0, 0, 32, 32};
            copy.destination = {quad.x, quad.y, quad.w, quad.h};
            copy.clip = copy.destination;
            copy.modulation = 0xC0FFE0A0u;
            copy.blend = quad.additive ? Loops::Blend::eAdd : Loops::Blend::eAlpha;
            m_loops.copy(target, copy);
        }
        // Nothing reads the target afterwards, so without these two lines the compiler could drop
        // the writes being timed.
        benchmark::DoNotOptimize(m_target.data());
        benchmark::ClobberMemory();
    }

    // The counts in screens, as benchmark counters.
    void report(benchmark::State& state) const {
        // With a 640 x 1136 screen, 1090560 blended pixels are reported as 1.5.
        const double screen = static_cast<double>(m_width) * m_height;
        state.counters["clearScreens"] = m_counts.cleared / screen;
        state.counters["fillScreens"] = (m_counts.blendedFill + m_counts.opaqueFill) / screen;
        state.counters["blendScreens"] = m_counts.blendedCopy / screen;
        state.counters["opaqueScreens"] = m_counts.opaqueCopy / screen;
        state.counters["smallQuads"] = m_counts.smallQuads;
    }

private:
    // begin() and end() stop at count, so a loop over a triangle doesn't visit the unused fourth
    // index.
    struct Corners {
        uint16_t index[4] = {};
        int count = 0;
        const uint16_t* begin() const { return index; }
        const uint16_t* end() const { return index + count; }
    };
    // In target pixels, already clamped to the screen and at least one pixel each way.
    struct SmallQuad {
        int x, y, w, h;
        bool additive;
    };

    // Indices 4, 5, 6, 4, 6, 7 pass the quad test and advance by six; any other pattern takes
    // three as a triangle and advances by three. The length check comes first in the test, so it
    // can't read past the end, and one or two leftover indices are ignored.
    void countCommand(const engine::RecordingRenderer::Recorded& command) {
        const auto& indices = command.indices;
        for (std::size_t first = 0; first + 3 <= indices.size();) {
            // The engine's quads: four vertices, triangles (0, 1, 2) and (0, 2, 3).
            const bool quad = first + 6 <= indices.size() && indices[first + 3] == indices[first] &&
                              indices[first + 4] == indices[first + 2] &&
                              indices[first + 1] == indices[first] + 1 &&
                              indices[first + 2] == indices[first] + 2 &&
                              indices[first + 5] == indices[first] + 3;
            Corners corners;
            corners.count = quad ? 4 : 3;
            for (int k = 0; k < corners.count; ++k) {
                corners.index[k] = quad ? static_cast<uint16_t>(indices[first] + k)
                                        : indices[first + static_cast<std::size_t>(k)];
            }
            countArea(command, corners);
            first += quad ? 6 : 3;
        }
    }

    // Measures the upright bounding box, so a rotated quad counts as its box. With a width of 640,
    // x from 600.4 to 700.2 becomes 600 to 640; at 100 rows that is 4000 pixels, under the 4096
    // limit, so a textured quad is small.
    void countArea(const engine::RecordingRenderer::Recorded& command, const Corners& corners) {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (uint16_t corner : corners) {
            const engine::Vec2 pixel = m_box.toPixels(command.vertices[corner].position);
            left = std::min(left, pixel.x);
            right = std::max(right, pixel.x);
            top = std::min(top, pixel.y);
            bottom = std::max(bottom, pixel.y);
        }
        const int x0 = std::clamp(static_cast<int>(std::lround(left)), 0, m_width);
        const int x1 = std::clamp(static_cast<int>(std::lround(right)), 0, m_width);
        const int y0 = std::clamp(static_cast<int>(std::lround(top)), 0, m_height);
        const int y1 = std::clamp(static_cast<int>(std::lround(bottom)), 0, m_height);
        const long area = static_cast<long>(x1 - x0) * (y1 - y0);
        // A shape wholly off the screen has both edges clamped to the same side, which leaves no
        // area.
        if (area <= 0) {
            return;
        }
        // The first corner's alpha stands for the whole shape.
        const engine::Vertex& vertex = command.vertices[corners.index[0]];
        if (command.texture == nullptr) {
            (vertex.color.a == 255 ? m_counts.opaqueFill : m_counts.blendedFill) += area;
            return;
        }
        // Textured triangles go here whatever their size, so only large four-cornered quads reach
        // the texture read below.
        if (area < kSmallQuad || corners.count != 4) {
            m_counts.smallPixels += area;
            ++m_counts.smallQuads;
            m_small.push_back(
                {x0, y0, x1 - x0, y1 - y0, command.blend == engine::BlendMode::eAdditive});
            return;
        }
        const Texels texels = texelsOf(command, corners);
        const bool opaque =
            vertex.color.a == 255 && command.blend == engine::BlendMode::eAlpha && texels.opaque;
        // A quad of one colour (a dim stretched from a few texels) is a fill.
        if (texels.uniform) {
            (opaque ? m_counts.opaqueFill : m_counts.blendedFill) += area;
            return;
        }
        (opaque ? m_counts.opaqueCopy : m_counts.blendedCopy) += area;
    }

    // The defaults double as the answer for a texture that can't be read: such a quad counts as a
    // blended copy.
    struct Texels {
        bool opaque = false;
        bool uniform = false;
    };

    // Whether every texel the quad shows is opaque, and whether all are one colour, read from
    // its streaming texture.
    static Texels texelsOf(const engine::RecordingRenderer::Recorded& command,
                           const Corners& corners) {
        auto* handle = reinterpret_cast<engine::SdlTextureHandle*>(command.texture->getHandle());
        SDL_Texture* texture = handle != nullptr ? handle->colorTexture() : nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        // SDL locks only streaming textures, so any other kind ends here too.
        if (texture == nullptr || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
            return {};
        }
        const float width = static_cast<float>(command.texture->getPixelWidth());
        const float height = static_cast<float>(command.texture->getPixelHeight());
        float u0 = 1.0f, v0 = 1.0f, u1 = 0.0f, v1 = 0.0f;
        for (uint16_t corner : corners) {
            const engine::Vec2 uv = command.vertices[corner].texCoord;
            u0 = std::min(u0, uv.x);
            u1 = std::max(u1, uv.x);
            v0 = std::min(v0, uv.y);
            v1 = std::max(v1, uv.y);
        }
        // Both start true and a single texel that disagrees turns them false for good.
        Texels texels{true, true};
        const int left = static_cast<int>(std::lround(u0 * width));
        const int top = static_cast<int>(std::lround(v0 * height));
        // The pitch is in bytes, so the row is found on a byte pointer before the cast; left is
        // then added in texels.
        const auto* first = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                              static_cast<long>(top) * pitch) +
                            left;
        // The far edges are excluded: on a texture 64 wide, u from 0.25 to 0.5 reads columns 16 to
        // 31.
        for (int y = top; y < static_cast<int>(std::lround(v1 * height)); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                                static_cast<long>(y) * pitch);
            for (int x = left; x < static_cast<int>(std::lround(u1 * width)); ++x) {
                texels.opaque = texels.opaque && (row[x] >> 24) == 255;
                texels.uniform = texels.uniform && row[x] == *first;
            }
        }
        SDL_UnlockTexture(texture);
        return texels;
    }

    // `count` pixels filled as whole rows of the screen and one part row.
    void fillPixels(const Loops::Pixels& target, long count, uint32_t color, Loops::Blend blend) {
        // With a width of 640, 1500 pixels become two full rows and then 220 pixels of the top
        // row. A count above one screen starts again from the top.
        for (long done = 0; done < count;) {
            const long rows = std::min<long>((count - done) / m_width, m_height);
            if (rows > 0) {
                m_loops.fill(target, {0, 0, m_width, static_cast<int>(rows)}, color, blend);
                done += rows * m_width;
                continue;
            }
            m_loops.fill(target, {0, 0, static_cast<int>(count - done), 1}, color, blend);
            done = count;
        }
    }

    void copyPixels(const std::vector<uint32_t>& source, long count, Loops::Blend blend) {
        for (long done = 0; done < count;) {
            // At most one screen per pass, which keeps both buffers in range; the last row of a
            // pass is cut to what remains.
            const long chunk = std::min<long>(count - done, static_cast<long>(m_target.size()));
            for (long row = 0; row * m_width < chunk; ++row) {
                const int width = static_cast<int>(std::min<long>(m_width, chunk - row * m_width));
                const std::size_t at = static_cast<std::size_t>(row) * m_width;
                m_loops.copyRow(m_target.data() + at, source.data() + at, width, 0xFFFFFFFFu, false,
                                blend);
            }
            done += chunk;
        }
    }

    int m_width;
    int m_height;
    engine::Letterbox m_box;
    Counts m_counts;
    std::vector<SmallQuad> m_small;
    // Kept between runs, so no allocation falls inside the timed loop.
    std::vector<uint32_t> m_target;
    std::vector<uint32_t> m_opaque;
    std::vector<uint32_t> m_blended;
    std::vector<uint32_t> m_sprite;
    Loops m_loops;
};

// The floor of the director's current frame at the design size: its commands recorded once,
// then their pixel work timed through plain loops.
inline void measureCurrentFrameFloor(benchmark::State& state) {
    engine::RecordingRenderer recorder;
    // Drawn before the timed loop, so neither the recording nor the sorting of its shapes is
    // measured.
    engine::Director::shared().drawScene(recorder);
    FramePixelFloor floor(recorder, 640, 1136);
    for (auto _ : state) {
        floor.run();
    }
    floor.report(state);
}

} // namespace bench
