// The software frame's fills and copies, in SSE2 and in plain C++.
#include "engine/sdl/SdlPixelLoops.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
// Gates both the vector code and the places that choose it. Where it is undefined, bestLevel()
// reports eScalar and copyRow() and fill() run the scalar loops.
#define FUSECELL_PIXEL_SSE2 1
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// x / 255 rounded down as SDL's blending loops round it, for x up to 255 * 255.
inline uint32_t div255(uint32_t x) {
    // Exact for the products of two bytes: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and
    // 65025 gives (65025 + 1 + 254) >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// Index 0 is the lowest byte and 3 the alpha, so loops up to 3 leave alpha out and loops up to 4
// take it in.
inline uint32_t channel(uint32_t pixel, int index) {
    return (pixel >> (8 * index)) & 0xFFu;
}

inline uint32_t swappedRedBlue(uint32_t pixel) {
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

// Alpha is multiplied like the colours, so a modulation of half alpha fades the texel: 128 * 128 =
// 16384 becomes 64. A channel of 255 in the modulation changes nothing.
inline uint32_t modulated(uint32_t pixel, uint32_t modulation) {
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        result |= div255(channel(pixel, c) * channel(modulation, c)) << (8 * c);
    }
    return result;
}

// The two terms are rounded down separately, which the SSE2 version must repeat: source 200 at
// alpha 128 over 100 gives 100 + 49 = 149, where one division of the sum would give 150. The terms
// add up to at most 255, so no channel carries into the next. The early returns only save work, as
// the formula gives the same result at alpha 0 and 255.
inline uint32_t over(uint32_t source, uint32_t target) {
    const uint32_t alpha = source >> 24;
    if (alpha == 255) {
        return source;
    }
    if (alpha == 0) {
        return target;
    }
    const uint32_t inverse = 255 - alpha;
    uint32_t result = (alpha + div255((target >> 24) * inverse)) << 24;
    for (int c = 0; c < 3; ++c) {
        result |= (div255(channel(source, c) * alpha) + div255(channel(target, c) * inverse))
                  << (8 * c);
    }
    return result;
}

// Here the early returns are part of the result: dividing by 256 would turn an opaque 255 into
// 65025 >> 8 = 254. In between, the loss stays: alpha 128 over an opaque target leaves 127 + 126 =
// 253 as the alpha.
inline uint32_t overByShift(uint32_t source, uint32_t target) {
    const uint32_t alpha = source >> 24;
    if (alpha == 255) {
        return source;
    }
    if (alpha == 0) {
        return target;
    }
    // The alpha lane blends 255 with the target's alpha.
    const uint32_t filled = source | kOpaque;
    const uint32_t inverse = 255 - alpha;
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t sum =
            ((channel(filled, c) * alpha) >> 8) + ((channel(target, c) * inverse) >> 8);
        result |= sum << (8 * c);
    }
    return result;
}

inline uint32_t added(uint32_t source, uint32_t target) {
    const uint32_t alpha = source >> 24;
    uint32_t result = target & kOpaque;
    for (int c = 0; c < 3; ++c) {
        // The sum can pass 255 (200 + 100 = 300), so it is clamped before the shift; otherwise the
        // extra bit would spill into the next channel.
        const uint32_t sum = channel(target, c) + div255(channel(source, c) * alpha);
        result |= std::min(sum, 255u) << (8 * c);
    }
    return result;
}

inline uint32_t combined(uint32_t source, uint32_t target, SdlPixelLoops::Blend blend) {
    switch (blend) {
    case SdlPixelLoops::Blend::eReplace:
        return source;
    case SdlPixelLoops::Blend::eAlpha:
        return over(source, target);
    case SdlPixelLoops::Blend::eAdd:
        return added(source, target);
    case SdlPixelLoops::Blend::eAlphaByShift:
        return overByShift(source, target);
    }
    return target;
}

// Serves both as the whole scalar loop and as the tail of the SSE2 copy, so its bytes must match
// the vector path exactly. Red and blue are swapped before modulating because the modulation is
// laid out like the target.
void copyRowScalar(uint32_t* target, const uint32_t* source, int count, uint32_t modulation,
                   bool swapRedBlue, SdlPixelLoops::Blend blend) {
    const bool modulates = modulation != 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        uint32_t texel = swapRedBlue ? swappedRedBlue(source[i]) : source[i];
        if (modulates) {
            texel = modulated(texel, modulation);
        }
        target[i] = combined(texel, target[i], blend);
    }
}

#ifdef FUSECELL_PIXEL_SSE2

// Eight 16-bit lanes of at most 255 * 255 divided by 255, rounded down.
inline __m128i div255x8(__m128i x) {
    // The largest sum, 65025 + 1 + 254 = 65280, still fits an unsigned 16-bit lane. The shifts
    // must be the logical ones, since values from 32768 up would count as negative in an
    // arithmetic shift.
    const __m128i plusOne = _mm_add_epi16(x, _mm_set1_epi16(1));
    return _mm_srli_epi16(_mm_add_epi16(plusOne, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i swappedRedBlue4(__m128i pixels) {
    const __m128i keep = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), _mm_set1_epi32(0xFF));
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(pixels, _mm_set1_epi32(0xFF)), 16);
    return _mm_or_si128(keep, _mm_or_si128(red, blue));
}

// Each pixel's alpha in all four of its lanes.
inline __m128i alphaLanes(__m128i wide) {
    // Expects two pixels widened to 16-bit lanes. The selector 0xFF picks lane 3, the alpha, for
    // all four places of each half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Holds what stays the same along a row, so each group of four pixels only loads, blends and
// stores. Bytes are widened to 16-bit lanes for the products, two pixels at a time, and packed
// back afterwards. Each blend must give the same bytes as its scalar namesake.
class Sse2Row {
public:
    Sse2Row(uint32_t modulation, bool swapRedBlue)
        : m_zero(_mm_setzero_si128()),
          m_modulation(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(modulation)), m_zero)),
          m_modulates(modulation != 0xFFFFFFFFu), m_swap(swapRedBlue) {}

    // Four texels as the target lays them out, modulated.
    __m128i texels(const uint32_t* source) const {
        // Rows may start at any pixel, so the load cannot assume 16-byte alignment.
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        if (m_swap) {
            s = swappedRedBlue4(s);
        }
        if (!m_modulates) {
            return s;
        }
        const __m128i low = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, m_zero), m_modulation));
        const __m128i high = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, m_zero), m_modulation));
        return _mm_packus_epi16(low, high);
    }

    // Two pixels of source over two of target, in 16-bit lanes.
    __m128i overHalf(__m128i source, __m128i target) const {
        // With the source's alpha lane raised to 255, the common formula yields alpha + da * (255
        // - alpha) / 255 there, just as the scalar over() computes it apart. Each lane's sum stays
        // within 255.
        const __m128i alpha = alphaLanes(source);
        const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        // The alpha lane blends 255 with the target's alpha.
        const __m128i filled = _mm_or_si128(source, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        return _mm_add_epi16(div255x8(_mm_mullo_epi16(filled, alpha)),
                             div255x8(_mm_mullo_epi16(target, inverse)));
    }

    __m128i over(__m128i source, __m128i target) const {
        // The mask has one bit per byte, so 0xFFFF means that all four pixels are opaque. Mixed
        // groups need no special care, because division by 255 is exact at both ends of alpha.
        const int alphaMask =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), _mm_set1_epi32(255)));
        if (alphaMask == 0xFFFF) {
            return source;
        }
        const int clearMask =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), m_zero));
        if (clearMask == 0xFFFF) {
            return target;
        }
        const __m128i low =
            overHalf(_mm_unpacklo_epi8(source, m_zero), _mm_unpacklo_epi8(target, m_zero));
        const __m128i high =
            overHalf(_mm_unpackhi_epi8(source, m_zero), _mm_unpackhi_epi8(target, m_zero));
        return _mm_packus_epi16(low, high);
    }

    // Two pixels in 16-bit lanes, each term divided by 256 and rounded down.
    __m128i overByShiftHalf(__m128i source, __m128i target) const {
        const __m128i alpha = alphaLanes(source);
        const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        const __m128i filled = _mm_or_si128(source, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(filled, alpha), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(target, inverse), 8));
    }

    __m128i overByShift(__m128i source, __m128i target) const {
        const __m128i alphas = _mm_srli_epi32(source, 24);
        const __m128i opaque = _mm_cmpeq_epi32(alphas, _mm_set1_epi32(255));
        const __m128i clear = _mm_cmpeq_epi32(alphas, m_zero);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            return source;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF) {
            return target;
        }
        const __m128i low =
            overByShiftHalf(_mm_unpacklo_epi8(source, m_zero), _mm_unpacklo_epi8(target, m_zero));
        const __m128i high =
            overByShiftHalf(_mm_unpackhi_epi8(source, m_zero), _mm_unpackhi_epi8(target, m_zero));
        // Opaque texels replace and clear ones keep the target, as SDL's loop has it.
        const __m128i blended = _mm_packus_epi16(low, high);
        // The whole-group shortcuts above do not cover mixed groups, so the choice is made again
        // for each pixel. Without it an opaque texel beside a translucent one would come out
        // darker, 255 as 254.
        const __m128i kept =
            _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, blended));
        return _mm_or_si128(_mm_and_si128(clear, target), _mm_andnot_si128(clear, kept));
    }

    __m128i addHalf(__m128i source) const {
        // The alpha lane adds nothing.
        const __m128i alpha =
            _mm_and_si128(alphaLanes(source), _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
        return div255x8(_mm_mullo_epi16(source, alpha));
    }

    __m128i add(__m128i source, __m128i target) const {
        const __m128i low = addHalf(_mm_unpacklo_epi8(source, m_zero));
        const __m128i high = addHalf(_mm_unpackhi_epi8(source, m_zero));
        // The saturating byte add does the scalar loop's clamp to 255, and the zero in the alpha
        // lane leaves the target's alpha as it was.
        return _mm_adds_epu8(target, _mm_packus_epi16(low, high));
    }

private:
    // Must stay declared before m_modulation: members are initialised in declaration order, and
    // the constructor widens the modulation with this zero.
    __m128i m_zero;
    // Two copies of the modulation in 16-bit lanes, so the same value serves the low and the high
    // pair of texels.
    __m128i m_modulation;
    bool m_modulates;
    bool m_swap;
};

void copyRowSse2(uint32_t* target, const uint32_t* source, int count, uint32_t modulation,
                 bool swapRedBlue, SdlPixelLoops::Blend blend) {
    const Sse2Row row(modulation, swapRedBlue);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(target + i);
        const __m128i s = row.texels(source + i);
        // Replacing needs no look at the target, so its load is skipped. Having left the loop body
        // here, eReplace cannot reach the switch, whose default therefore means eAdd.
        if (blend == SdlPixelLoops::Blend::eReplace) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        switch (blend) {
        case SdlPixelLoops::Blend::eAlpha:
            _mm_storeu_si128(at, row.over(s, d));
            break;
        case SdlPixelLoops::Blend::eAlphaByShift:
            _mm_storeu_si128(at, row.overByShift(s, d));
            break;
        default:
            _mm_storeu_si128(at, row.add(s, d));
            break;
        }
    }
    // Finishes the last 0 to 3 pixels: with a count of 10 the loop handles 8 and this call gets 2.
    copyRowScalar(target + i, source + i, count - i, modulation, swapRedBlue, blend);
}

// Knows only two blends: whatever is not eAlpha is added. fill() deals with eReplace and
// eAlphaByShift before calling it.
void fillRowSse2(uint32_t* target, int count, uint32_t color, SdlPixelLoops::Blend blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const uint32_t alpha = color >> 24;
    int i = 0;
    if (blend == SdlPixelLoops::Blend::eAlpha) {
        // source * alpha is the same for every pixel: only the target's share is multiplied.
        const __m128i filled = _mm_or_si128(wide, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        const __m128i part =
            div255x8(_mm_mullo_epi16(filled, _mm_set1_epi16(static_cast<int16_t>(alpha))));
        const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(255 - alpha));
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(target + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i low =
                _mm_add_epi16(part, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse)));
            const __m128i high =
                _mm_add_epi16(part, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse)));
            _mm_storeu_si128(at, _mm_packus_epi16(low, high));
        }
    } else {
        // The alpha lane adds nothing.
        const __m128i factor = _mm_and_si128(_mm_set1_epi16(static_cast<int16_t>(alpha)),
                                             _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
        const __m128i part = div255x8(_mm_mullo_epi16(wide, factor));
        // Part holds two equal pixels in wide lanes; packing it with itself gives the four byte
        // pixels to add.
        const __m128i addend = _mm_packus_epi16(part, part);
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(target + i);
            _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), addend));
        }
    }
    for (; i < count; ++i) {
        target[i] = combined(color, target[i], blend);
    }
}

#endif

} // namespace

SdlPixelLoops::Level SdlPixelLoops::bestLevel() {
#ifdef FUSECELL_PIXEL_SSE2
    // Decided when compiling, not by asking the processor. A caller can still pass eScalar to the
    // constructor.
    return Level::eSse2;
#else
    return Level::eScalar;
#endif
}

void SdlPixelLoops::copyRow(uint32_t* target, const uint32_t* source, int count,
                            uint32_t modulation, bool swapRedBlue, Blend blend) const {
    // Only an unchanged replacing row is a plain byte copy. The rows must not overlap, and count
    // must not be negative, as it would turn into a huge size.
    if (blend == Blend::eReplace && modulation == 0xFFFFFFFFu && !swapRedBlue) {
        std::memcpy(target, source, static_cast<std::size_t>(count) * sizeof(uint32_t));
        return;
    }
#ifdef FUSECELL_PIXEL_SSE2
    if (m_level == Level::eSse2) {
        copyRowSse2(target, source, count, modulation, swapRedBlue, blend);
        return;
    }
#endif
    copyRowScalar(target, source, count, modulation, swapRedBlue, blend);
}

void SdlPixelLoops::fill(const Pixels& target, const Area& area, uint32_t color, Blend blend) {
    // An opaque colour under eAlpha yields the colour itself, so the cheaper std::fill gives the
    // same bytes.
    if (blend == Blend::eAlpha && (color >> 24) == 255) {
        blend = Blend::eReplace;
    }
    // A clear colour changes nothing when blended, but under eReplace it must still be written,
    // which is how an area is made transparent.
    if (blend != Blend::eReplace && (color >> 24) == 0) {
        return;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        // Widened before multiplying, so that a row's offset is not computed in int.
        uint32_t* row = target.data + static_cast<std::ptrdiff_t>(y) * target.stride + area.x;
        if (blend == Blend::eReplace) {
            std::fill(row, row + area.w, color);
            continue;
        }
        // Must come before the SSE2 branch, which would treat this blend as an addition. The row
        // buffer is a member shared with copy(), so one object must not draw from two threads at
        // once.
        if (blend == Blend::eAlphaByShift) {
            // Rare (a one-colour quad standing in for its plain copy): the copy's own loop.
            m_row.assign(static_cast<std::size_t>(area.w), color);
            copyRow(row, m_row.data(), area.w, 0xFFFFFFFFu, false, blend);
            continue;
        }
#ifdef FUSECELL_PIXEL_SSE2
        if (m_level == Level::eSse2) {
            fillRowSse2(row, area.w, color, blend);
            continue;
        }
#endif
        for (int x = 0; x < area.w; ++x) {
            row[x] = combined(color, row[x], blend);
        }
    }
}

// The clip must lie inside the destination as well as the target: pixels are counted from the
// destination's corner, nothing here intersects the two, and a negative index would wrap in the
// unsigned arithmetic. Any empty rectangle draws nothing, which also keeps the step divisions from
// dividing by zero.
void SdlPixelLoops::copy(const Pixels& target, const Copy& copy) {
    const Area& from = copy.source;
    const Area& to = copy.destination;
    const Area& clip = copy.clip;
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || clip.w <= 0 || clip.h <= 0) {
        return;
    }
    // The texel for pixel i of the whole quad, 16.16 fixed point from the pixel's centre.
    const uint64_t stepX = (static_cast<uint64_t>(from.w) << 16) / static_cast<uint64_t>(to.w);
    const uint64_t stepY = (static_cast<uint64_t>(from.h) << 16) / static_cast<uint64_t>(to.h);
    // Half a step puts the sample at the pixel's centre. For 2 texels over 4 pixels the step is
    // 32768, and pixels 0 to 3 take texels 0, 0, 1, 1. Since the step is rounded down, the last
    // pixel stays below the source's size.
    auto texelOf = [](int i, uint64_t step) {
        return static_cast<int>((static_cast<uint64_t>(i) * step + step / 2) >> 16);
    };
    const bool scaledX = from.w != to.w;
    // A prescaled picture has equal source and destination sizes, so only its flag keeps it from
    // being taken for a plain copy and rounded differently from the stretched quad it stands for.
    const bool plain =
        !scaledX && from.h == to.h && copy.modulation == 0xFFFFFFFFu && !copy.prescaled;
    const Blend blend = plain && copy.blend == Blend::eAlpha ? Blend::eAlphaByShift : copy.blend;
    const int firstColumn = clip.x - to.x;
    // The columns are the same for every row, so they are worked out once. Each includes from.x
    // and is therefore counted from the start of the texture's row.
    if (scaledX) {
        m_columns.resize(static_cast<std::size_t>(clip.w));
        m_row.resize(static_cast<std::size_t>(clip.w));
        for (int i = 0; i < clip.w; ++i) {
            m_columns[static_cast<std::size_t>(i)] = from.x + texelOf(firstColumn + i, stepX);
        }
    }
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        // With equal heights the row is simply the offset; the fixed-point way would give the
        // same, as its step is exactly 65536.
        const int texelRow = from.y + (from.h == to.h ? y - to.y : texelOf(y - to.y, stepY));
        const uint32_t* texels =
            copy.texels.data + static_cast<std::ptrdiff_t>(texelRow) * copy.texels.stride;
        uint32_t* pixels = target.data + static_cast<std::ptrdiff_t>(y) * target.stride + clip.x;
        // Gathering the scaled texels first lets copyRow() see only 1:1 rows, so one set of loops
        // serves both cases. The gathered row already begins at the clip's left edge.
        if (scaledX) {
            for (int i = 0; i < clip.w; ++i) {
                m_row[static_cast<std::size_t>(i)] = texels[m_columns[static_cast<std::size_t>(i)]];
            }
            texels = m_row.data();
        } else {
            // Skips the texels cut off on the left: a destination at x = -5 clipped at 0 starts 5
            // texels into the source.
            texels += from.x + firstColumn;
        }
        copyRow(pixels, texels, clip.w, copy.modulation, copy.swapRedBlue, blend);
    }
}

} // namespace engine
