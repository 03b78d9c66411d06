// The software frame's pixel loops against a plain per-pixel reference in floating point, on
// small fixtures chosen where vector loops go wrong: odd widths and remainders, starts that are
// not a multiple of four pixels, alpha 0 and 255 beside partial alpha, modulation, red and
// blue swapped, copies cut by the clip rectangle and stretched copies; the SSE2 loops and the
// plain C++ ones both within 2/255 of the reference, and a stretched copy cut by the clip
// exactly the pixels of the whole copy.
#include "engine/sdl/SdlPixelLoops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::SdlPixelLoops;
using Blend = SdlPixelLoops::Blend;
using Area = SdlPixelLoops::Area;

// The largest difference allowed in a single channel, alpha included, on the 0 to 255 scale.
constexpr int kTolerance = 2;
// 23 is five groups of four pixels and three over, so a full row also runs through the code for
// the remainder.
constexpr int kTargetWidth = 23;
constexpr int kTargetHeight = 9;

// Channel 0 is the lowest byte and channel 3, the alpha, the highest.
uint32_t channelOf(uint32_t pixel, int c) {
    return (pixel >> (8 * c)) & 0xFFu;
}

// Clamping comes before rounding because an additive sum can pass 255: 200 + 100 is stored as 255
// and does not spill into the next channel.
uint32_t pixelOf(const double channels[4]) {
    uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
        const double clamped = std::clamp(channels[c], 0.0, 255.0);
        pixel |= static_cast<uint32_t>(std::lround(clamped)) << (8 * c);
    }
    return pixel;
}

// A deterministic mix of alphas 0, 255 and values between, and colours all over.
uint32_t patternPixel(int i, int seed) {
    // The arithmetic is unsigned, so it wraps instead of overflowing. For i = 0 and seed = 1 the
    // mix is 40503 (0x9E37); shifted right by 5 and taken modulo 8 it gives index 1, alpha 255,
    // and so the pixel 0xFF009E37.
    const uint32_t mix = static_cast<uint32_t>(i * 2654435761u + seed * 40503u);
    static const uint32_t kAlphas[] = {0, 255, 255, 0, 128, 1, 254, 77};
    const uint32_t alpha = kAlphas[(mix >> 5) % 8];
    return (alpha << 24) | (mix & 0x00FFFFFFu);
}

std::vector<uint32_t> pattern(int count, int seed) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pixels[static_cast<std::size_t>(i)] = patternPixel(i, seed);
    }
    return pixels;
}

// One pixel as the straight-alpha formulas say, with no rounding until the end.
uint32_t referencePixel(uint32_t source, uint32_t target, uint32_t modulation, bool swap,
                        Blend blend) {
    // Red and blue change places before the modulation is applied, so the modulation's channels
    // refer to the target's order. 0xFF112233 becomes 0xFF332211.
    if (swap) {
        source = (source & 0xFF00FF00u) | ((source >> 16) & 0xFFu) | ((source & 0xFFu) << 16);
    }
    double s[4];
    double d[4];
    for (int c = 0; c < 4; ++c) {
        // Alpha is modulated along with the colours, so s[3] below is the alpha the blend really
        // uses.
        s[c] = channelOf(source, c) * (channelOf(modulation, c) / 255.0);
        d[c] = channelOf(target, c);
    }
    // SDL's plain 1:1 copy divides by 256 where the others divide by 255.
    const double a = s[3] / (blend == Blend::eAlphaByShift ? 256.0 : 255.0);
    // With the divisor 256 the two weights add up to 255/256, not 1: at alpha 128, source and
    // target both 200 give 199.2 where the other formula gives 200.
    const double inverse = (255.0 - s[3]) / (blend == Blend::eAlphaByShift ? 256.0 : 255.0);
    double out[4];
    for (int c = 0; c < 3; ++c) {
        switch (blend) {
        // The colour is stored as it is, not multiplied by its alpha.
        case Blend::eReplace:
            out[c] = s[c];
            break;
        case Blend::eAlpha:
        case Blend::eAlphaByShift:
            out[c] = s[c] * a + d[c] * inverse;
            break;
        case Blend::eAdd:
            out[c] = d[c] + s[c] * a;
            break;
        }
    }
    // Replacing takes the source's alpha and adding keeps the target's. Blending combines them:
    // source alpha 128 over target alpha 100 gives 128 + 100 * 127 / 255, rounded to 178.
    out[3] = blend == Blend::eReplace ? s[3]
             : blend == Blend::eAdd   ? d[3]
                                      : 255.0 * a + d[3] * inverse;
    // An opaque source is copied exactly. Through the 256 formula a channel of 200 would come out
    // as 199.2 and the alpha as 254.
    if ((blend == Blend::eAlpha || blend == Blend::eAlphaByShift) && s[3] >= 255.0) {
        return pixelOf(s);
    }
    return pixelOf(out);
}

// The largest channel difference between two pixels.
int distance(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(static_cast<int>(channelOf(a, c)) -
                                             static_cast<int>(channelOf(b, c))));
    }
    return largest;
}

// source is in texels, destination is the whole quad in target pixels and clip is the part of it
// to draw. The test expects every pixel of the clip to be drawn, so a new case must keep its clip
// inside both the destination and the target, and its source inside the texels.
struct CopyCase {
    const char* name;
    Area source;
    Area destination;
    Area clip;
    uint32_t modulation;
    bool swap;
    Blend blend;
};

// The texels are 13 x 7, the target kTargetWidth x kTargetHeight.
constexpr int kTexelsWidth = 13;
constexpr int kTexelsHeight = 7;

// The names become part of the test names, where Google Test accepts letters, digits and
// underscores.
const CopyCase kCopies[] = {
    {"OneToOneOddWidth",
     {0, 0, 13, 7},
     {0, 0, 13, 7},
     {0, 0, 13, 7},
     0xFFFFFFFFu,
     false,
     Blend::eAlpha},
    {"UnalignedStartAndSource",
     {1, 2, 11, 5},
     {3, 1, 11, 5},
     {3, 1, 11, 5},
     0xFFFFFFFFu,
     false,
     Blend::eAlpha},
    {"ClippedOnEverySide",
     {0, 0, 13, 7},
     {-2, -1, 13, 7},
     {1, 1, 7, 4},
     0xFFFFFFFFu,
     false,
     Blend::eAlpha},
    {"Modulated", {0, 0, 13, 7}, {5, 1, 13, 7}, {5, 1, 13, 7}, 0x80C0FF40u, false, Blend::eAlpha},
    {"ModulatedFullyTransparent",
     {0, 0, 13, 7},
     {5, 1, 13, 7},
     {5, 1, 13, 7},
     0x00FFFFFFu,
     false,
     Blend::eAlpha},
    {"SwappedRedAndBlue",
     {0, 0, 13, 7},
     {2, 2, 13, 7},
     {2, 2, 13, 7},
     0xFFFFFFFFu,
     true,
     Blend::eAlpha},
    {"Additive", {0, 0, 13, 7}, {7, 0, 13, 7}, {7, 0, 13, 7}, 0xFF8040FFu, false, Blend::eAdd},
    {"Replacing", {0, 0, 13, 7}, {9, 2, 13, 7}, {9, 2, 13, 7}, 0xC0FFFFFFu, true, Blend::eReplace},
    {"Stretched", {0, 0, 13, 7}, {1, 0, 21, 9}, {1, 0, 21, 9}, 0xFFFFFFFFu, false, Blend::eAlpha},
    {"ShrunkAndModulated",
     {2, 1, 11, 6},
     {4, 2, 5, 3},
     {4, 2, 5, 3},
     0xFF40FF80u,
     false,
     Blend::eAlpha},
    {"StretchedAndClipped",
     {0, 0, 13, 7},
     {-7, -3, 40, 17},
     {2, 1, 17, 6},
     0xFFFFFFFFu,
     false,
     Blend::eAdd},
};

class SdlPixelLoopsCopyTest
    : public ::testing::TestWithParam<std::tuple<CopyCase, SdlPixelLoops::Level>> {};

TEST_P(SdlPixelLoopsCopyTest, CopyMatchesThePlainFormulas) {
    const CopyCase& c = std::get<0>(GetParam());
    const std::vector<uint32_t> texels = pattern(kTexelsWidth * kTexelsHeight, 1);
    std::vector<uint32_t> target = pattern(kTargetWidth * kTargetHeight, 2);
    // Blending overwrites the target, so the reference needs the pixels as they were before the
    // copy.
    const std::vector<uint32_t> before = target;
    SdlPixelLoops loops(std::get<1>(GetParam()));
    SdlPixelLoops::Copy copy;
    copy.texels = {texels.data(), kTexelsWidth, kTexelsWidth, kTexelsHeight};
    copy.source = c.source;
    copy.destination = c.destination;
    copy.clip = c.clip;
    copy.modulation = c.modulation;
    copy.swapRedBlue = c.swap;
    copy.blend = c.blend;
    loops.copy({target.data(), kTargetWidth, kTargetWidth, kTargetHeight}, copy);

    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kTargetWidth + x);
            const bool inside = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y &&
                                y < c.clip.y + c.clip.h;
            // Outside the clip there is no tolerance: a pixel there must keep its exact value.
            if (!inside) {
                ASSERT_EQ(target[at], before[at]) << "drawn outside the clip at " << x << "," << y;
                continue;
            }
            // The texel whose centre is nearest the pixel's centre in the whole quad.
            const int tx = c.source.x + static_cast<int>(std::floor((x - c.destination.x + 0.5) *
                                                                    c.source.w / c.destination.w));
            // In ShrunkAndModulated, 6 source rows go into 3 target rows from y = 2. For y = 3
            // that is (3 - 2 + 0.5) * 6 / 3 = 3, so the row is 1 + 3 = 4. Since the clip lies
            // inside the destination, the index stays within the source.
            const int ty = c.source.y + static_cast<int>(std::floor((y - c.destination.y + 0.5) *
                                                                    c.source.h / c.destination.h));
            const uint32_t texel = texels[static_cast<std::size_t>(ty * kTexelsWidth + tx)];
            // A plain 1:1 copy is blended as SDL's own loop for it blends.
            const bool plain = c.source.w == c.destination.w && c.source.h == c.destination.h &&
                               c.modulation == 0xFFFFFFFFu;
            // The red and blue swap does not count against a plain copy, so SwappedRedAndBlue is
            // also held to the formula that divides by 256. Additive and replacing copies keep
            // their own blend.
            const Blend blend = plain && c.blend == Blend::eAlpha ? Blend::eAlphaByShift : c.blend;
            const uint32_t expected =
                referencePixel(texel, before[at], c.modulation, c.swap, blend);
            ASSERT_LE(distance(target[at], expected), kTolerance)
                << "at " << x << "," << y << std::hex << ": got " << target[at] << ", expected "
                << expected;
        }
    }
}

// Runs each case twice, once with the plain loops and once with the best level reported on this
// machine.
INSTANTIATE_TEST_SUITE_P(
    EveryCaseBothLoops, SdlPixelLoopsCopyTest,
    ::testing::Combine(::testing::ValuesIn(kCopies),
                       ::testing::Values(SdlPixelLoops::Level::eScalar,
                                         SdlPixelLoops::bestLevel())),
    [](const ::testing::TestParamInfo<std::tuple<CopyCase, SdlPixelLoops::Level>>& param) {
        // Where the best level is itself the scalar one, both runs are named _Scalar. The index at
        // the end then keeps the names apart, as Google Test demands unique ones.
        const bool scalar = std::get<1>(param.param) == SdlPixelLoops::Level::eScalar;
        return std::string(std::get<0>(param.param).name) + (scalar ? "_Scalar" : "_Best") + "_" +
               std::to_string(param.index);
    });

// A fill has no clip, so area is both what is asked for and where the test expects a change; it
// has to lie inside the target. The colour carries its alpha in the highest byte.
struct FillCase {
    const char* name;
    Area area;
    uint32_t color;
    Blend blend;
};

// HalfDimOddWidth is black at alpha 128, which leaves 127/255 of the target: a channel of 200
// becomes 100.
const FillCase kFills[] = {
    {"HalfDimOddWidth", {0, 0, 23, 9}, 0x80000000u, Blend::eAlpha},
    {"UnalignedNarrow", {3, 2, 3, 5}, 0x4020A0F0u, Blend::eAlpha},
    {"TransparentLeavesAll", {1, 1, 17, 6}, 0x00FFFFFFu, Blend::eAlpha},
    {"OpaqueReplaces", {5, 0, 13, 9}, 0xFF123456u, Blend::eAlpha},
    {"Additive", {2, 3, 19, 4}, 0x90FF8020u, Blend::eAdd},
    {"Replacing", {7, 1, 9, 7}, 0x30405060u, Blend::eReplace},
};

class SdlPixelLoopsFillTest
    : public ::testing::TestWithParam<std::tuple<FillCase, SdlPixelLoops::Level>> {};

TEST_P(SdlPixelLoopsFillTest, FillMatchesThePlainFormulas) {
    const FillCase& c = std::get<0>(GetParam());
    std::vector<uint32_t> target = pattern(kTargetWidth * kTargetHeight, 3);
    const std::vector<uint32_t> before = target;
    SdlPixelLoops(std::get<1>(GetParam()))
        .fill({target.data(), kTargetWidth, kTargetWidth, kTargetHeight}, c.area, c.color, c.blend);
    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kTargetWidth + x);
            const bool inside = x >= c.area.x && x < c.area.x + c.area.w && y >= c.area.y &&
                                y < c.area.y + c.area.h;
            // A fill is checked as a copy of a single colour, unmodulated and unswapped. Its
            // eAlpha always means division by 255 here; the 256 variant is for copies.
            const uint32_t expected =
                inside ? referencePixel(c.color, before[at], 0xFFFFFFFFu, false, c.blend)
                       : before[at];
            // The tolerance holds inside the area; outside it the pixel must be unchanged.
            ASSERT_LE(distance(target[at], expected), inside ? kTolerance : 0)
                << "at " << x << "," << y << std::hex << ": got " << target[at] << ", expected "
                << expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCaseBothLoops, SdlPixelLoopsFillTest,
    ::testing::Combine(::testing::ValuesIn(kFills), ::testing::Values(SdlPixelLoops::Level::eScalar,
                                                                      SdlPixelLoops::bestLevel())),
    [](const ::testing::TestParamInfo<std::tuple<FillCase, SdlPixelLoops::Level>>& param) {
        const bool scalar = std::get<1>(param.param) == SdlPixelLoops::Level::eScalar;
        return std::string(std::get<0>(param.param).name) + (scalar ? "_Scalar" : "_Best") + "_" +
               std::to_string(param.index);
    });

// A stretched copy cut into bands by the clip gives, band by band, exactly the whole copy:
// what a frame limited to its damage relies on.
TEST(SdlPixelLoopsClipTest, StretchedCopyCutByTheClipIsTheWholeCopy) {
    const std::vector<uint32_t> texels = pattern(kTexelsWidth * kTexelsHeight, 4);
    const std::vector<uint32_t> start = pattern(kTargetWidth * kTargetHeight, 5);
    std::vector<uint32_t> whole = start;
    std::vector<uint32_t> banded = start;
    SdlPixelLoops loops;
    SdlPixelLoops::Copy copy;
    copy.texels = {texels.data(), kTexelsWidth, kTexelsWidth, kTexelsHeight};
    copy.source = {1, 1, 11, 5};
    // The quad reaches past the target on all four sides, so even the whole copy is clipped.
    // Texels must be chosen from the quad's own left edge, not the band's: at x = 5 that is (5 + 3
    // + 0.5) * 11 / 29 = 3.2, so column 1 + 3 = 4.
    copy.destination = {-3, -2, 29, 13};
    copy.modulation = 0xE0FFC0FFu;
    copy.clip = {0, 0, kTargetWidth, kTargetHeight};
    loops.copy({whole.data(), kTargetWidth, kTargetWidth, kTargetHeight}, copy);
    // The bands tile the 23 x 9 target without overlap: columns of 5, 13 and 5, the middle one
    // split into 4 and 5 rows. An overlap would blend some pixels twice and a gap would leave some
    // undrawn, and either could break the equality. The bands' odd widths also move the remainders
    // of the vector loops to other pixels than in the whole copy.
    for (const Area band :
         {Area{0, 0, 5, 9}, Area{5, 0, 13, 4}, Area{5, 4, 13, 5}, Area{18, 0, 5, 9}}) {
        copy.clip = band;
        loops.copy({banded.data(), kTargetWidth, kTargetWidth, kTargetHeight}, copy);
    }
    // There is no tolerance, because both results come from the same loops and not from the
    // floating-point reference.
    EXPECT_EQ(banded, whole);
}

} // namespace
