// The software frame's pixel loops over 32-bit pixels whose alpha is the top byte: the
// blended fill, the 1:1 and the nearest-scaled copy with colour and alpha modulation, in SSE2
// on x86-64 and in plain C++ elsewhere. Both give the same bytes: straight (not premultiplied)
// alpha, each product divided by 255 and rounded down as SDL's own generic loops do (its
// plain 1:1 copy's division by 256 too), so the pictures match SDL's.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SdlPixelLoops {
public:
    enum class Blend {
        // The (modulated) source replaces the target.
        eReplace,
        // Source over target: rgb = s * a + d * (1 - a), alpha = a + da * (1 - a), each of the
        // two terms rounded down.
        eAlpha,
        // rgb = d + s * a, saturated; the target's alpha stays.
        eAdd,
        // Source over target as SDL's own loop for a plain 1:1 copy rounds it (which copy()
        // uses for such a copy, so the two draw the same): each term divided by 256, rounded
        // down; opaque texels replace, clear ones leave the target.
        eAlphaByShift,
    };
    enum class Level { eScalar, eSse2 };

    // A rectangle of pixels; `stride` counts pixels from one row to the next.
    struct Pixels {
        uint32_t* data = nullptr;
        int stride = 0;
        int width = 0;
        int height = 0;
    };
    struct ConstPixels {
        const uint32_t* data = nullptr;
        int stride = 0;
        int width = 0;
        int height = 0;
    };
    // Integer rectangle, the same layout as SDL's.
    struct Area {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    // One copy: `source` texels of `texels` spread over `destination` (which may reach past
    // `clip`), drawn only inside `clip`. Each target pixel takes the texel nearest to its
    // centre in the whole quad, so a copy cut by the clip shows exactly the pixels of the
    // whole copy. `modulation` multiplies each channel, laid out like the target's pixels;
    // `swapRedBlue` when the texels hold red and blue the other way round from the target.
    struct Copy {
        ConstPixels texels;
        Area source;
        Area destination;
        Area clip;
        uint32_t modulation = 0xFFFFFFFFu;
        bool swapRedBlue = false;
        Blend blend = Blend::eAlpha;
        // The texels are a stretched quad scaled beforehand: blended as the stretched copy
        // is, so the quad looks the same whichever way it is drawn.
        bool prescaled = false;
    };

    // The loops this machine runs, SSE2 where the compiler targets x86-64.
    static Level bestLevel();
    explicit SdlPixelLoops(Level level = bestLevel()) : m_level(level) {}
    Level level() const { return m_level; }

    // Fills `area` (inside the target) with `color`, laid out like the target's pixels.
    void fill(const Pixels& target, const Area& area, uint32_t color, Blend blend);
    // Draws `copy` into `target`; `copy.clip` must lie inside the target.
    void copy(const Pixels& target, const Copy& copy);

    // One row of `count` texels onto `count` pixels.
    void copyRow(uint32_t* target, const uint32_t* source, int count, uint32_t modulation,
                 bool swapRedBlue, Blend blend) const;

private:
    Level m_level;
    // One scaled row's texels, gathered before they are blended.
    std::vector<uint32_t> m_row;
    std::vector<int> m_columns;
};

} // namespace engine
