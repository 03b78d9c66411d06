// The representative colour of one card face in the block sheet: the face's dominant fill, with
// the numeral (or the special block's mark), its outline and the face's rim left out.
//
// The face square is the frame's pixels (2, 2) to (96, 96); the sample reads it 6 pixels in from
// its edge, inside the rim's highlight and the rounded corners. The fill is a vertical gradient
// under a soft gloss, so the face has many tones: the per-channel median (in linear light) of the
// square's outer band, `kBandWidth` pixels wide, where no numeral or mark reaches but the whole
// gradient shows, is the face's middle tone; the sample keeps the square's pixels within
// CIEDE2000 `kFillReach` of it - the numerals and marks are white, gold or near-black and lie far
// outside - and averages those in linear light, as the eye mixes a small area.
#pragma once

#include "support/CieLab.h"

#include <cstdint>

namespace sdltest {

class CardFaceSample {
public:
    static constexpr double kFillReach = 15.0;
    static constexpr int kFaceFirst = 8;
    static constexpr int kFaceLast = 89;
    static constexpr int kBandWidth = 10;

    // `rgba` holds 4 bytes a pixel (R, G, B, A) with `pitch` bytes a row; the frame's top-left
    // corner is at (`left`, `top`) and the frame is not rotated.
    CardFaceSample(const uint8_t* rgba, int pitch, int left, int top);

    // The mean of the fill pixels in linear light.
    const testsupport::LinearRgb& fill() const { return m_fill; }
    // The share of the sampled square the fill covers, 0..1.
    double fillShare() const { return m_fillShare; }
    // CIE L* of the fill as the game's gray-out shows it (Rec. 601 luma of each 8-bit pixel,
    // the pixels then averaged in linear light).
    double grayLightness() const { return m_grayLightness; }

private:
    testsupport::LinearRgb m_fill{};
    double m_fillShare = 0.0;
    double m_grayLightness = 0.0;
};

} // namespace sdltest
