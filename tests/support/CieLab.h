// A colour in CIE L*a*b* (D65 white) made from linear sRGB, and the CIEDE2000 difference of two:
// the measure the card-face palette is checked with.
#pragma once

#include <array>

namespace testsupport {

// Red, green and blue in linear light, 0..1 (sRGB primaries).
using LinearRgb = std::array<double, 3>;

class CieLab {
public:
    double lightness = 0.0;
    double a = 0.0;
    double b = 0.0;

    static CieLab fromLinearRgb(const LinearRgb& rgb);
    // One 8-bit sRGB channel value to linear light and back (the sRGB transfer curve).
    static double linearFromEncoded(double encoded255);
    static double encodedFromLinear(double linear);
    // CIE L* of a relative luminance Y (0..1).
    static double lightnessOfLuminance(double luminance);
    // CIEDE2000 with kL = kC = kH = 1.
    static double difference(const CieLab& first, const CieLab& second);
};

} // namespace testsupport
