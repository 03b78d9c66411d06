// CIE L*a*b* from linear sRGB and the CIEDE2000 colour difference, written from the CIE's
// published formulas (as set out by Sharma, Wu and Dalal, 2005).
#include "CieLab.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// Turns linear RGB into L*a*b* and measures how far apart two such colours look. fromLinearRgb
// clips the channels, goes through XYZ and applies labCurve to each part relative to the white
// point. difference then works on two finished colours: it stretches the a axis, derives chroma
// and hue, and weighs the lightness, chroma and hue gaps before joining them. Angles are held in
// degrees and turned into radians just for the trigonometric calls. The functions share no state
// beyond constants.
constexpr double kPi = 3.14159265358979323846;
// The D65 white point of sRGB, Y = 1.
constexpr double kWhiteX = 0.95047;
// There is no constant for Y because its white value is 1, which is why fromLinearRgb passes y to
// labCurve undivided.
constexpr double kWhiteZ = 1.08883;

double degrees(double radians) {
    return radians * 180.0 / kPi;
}

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The cube-root law of L*a*b* with its linear piece near black.
double labCurve(double ratio) {
    // The two pieces meet here: the cube root of 216 / 24389 is 6 / 29, and the linear piece gives
    // (8 + 16) / 116, the same value. Changing one constant alone would open a step in the curve.
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    return ratio > kEpsilon ? std::cbrt(ratio) : (kKappa * ratio + 16.0) / 116.0;
}

// Hue angle in degrees 0..360; 0 for a neutral colour.
double hueAngle(double b, double aPrime) {
    // Negative zeros compare equal to 0.0 but can make atan2 return 180 degrees, so neutral
    // colours are caught first.
    if (b == 0.0 && aPrime == 0.0) {
        return 0.0;
    }
    // atan2 gives -180 to 180, so an angle of -90 becomes 270.
    const double angle = degrees(std::atan2(b, aPrime));
    return angle < 0.0 ? angle + 360.0 : angle;
}

double pow7(double value) {
    const double cubed = value * value * value;
    return cubed * cubed * value;
}

} // namespace

double CieLab::linearFromEncoded(double encoded255) {
    const double encoded = encoded255 / 255.0;
    // The threshold is about 10.3 on the 0 to 255 scale, so whole values up to 10 take the linear
    // piece.
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double CieLab::encodedFromLinear(double linear) {
    const double clamped = std::clamp(linear, 0.0, 1.0);
    const double encoded =
        clamped <= 0.0031308 ? clamped * 12.92 : 1.055 * std::pow(clamped, 1.0 / 2.4) - 0.055;
    // The result is not rounded, so a caller that needs a whole channel value must round it.
    return encoded * 255.0;
}

double CieLab::lightnessOfLuminance(double luminance) {
    return 116.0 * labCurve(luminance) - 16.0;
}

CieLab CieLab::fromLinearRgb(const LinearRgb& rgb) {
    // The simulations can leave the display's gamut a little; what cannot be shown is clipped.
    const double r = std::clamp(rgb[0], 0.0, 1.0);
    const double g = std::clamp(rgb[1], 0.0, 1.0);
    const double bl = std::clamp(rgb[2], 0.0, 1.0);
    // Each row adds up to the white point's X, Y or Z, so equal full channels give a lightness of
    // 100 and a and b of about 0.
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * bl;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * bl;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * bl;
    const double fx = labCurve(x / kWhiteX);
    const double fy = labCurve(y);
    const double fz = labCurve(z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double CieLab::difference(const CieLab& first, const CieLab& second) {
    const double chroma1 = std::hypot(first.a, first.b);
    const double chroma2 = std::hypot(second.a, second.b);
    const double meanChroma7 = pow7((chroma1 + chroma2) / 2.0);
    // Near grey this comes close to 0.5 and stretches a by half; for strong colours it falls
    // towards 0. The added 25^7 keeps the divisor above zero when both colours are neutral.
    const double g = 0.5 * (1.0 - std::sqrt(meanChroma7 / (meanChroma7 + pow7(25.0))));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double c1 = std::hypot(a1, first.b);
    const double c2 = std::hypot(a2, second.b);
    const double h1 = hueAngle(first.b, a1);
    const double h2 = hueAngle(second.b, a2);

    const double deltaL = second.lightness - first.lightness;
    const double deltaC = c2 - c1;
    double deltaHue = 0.0;
    // A neutral colour has no hue, so the hue gap stays 0 if either chroma is 0.
    if (c1 * c2 != 0.0) {
        deltaHue = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 the plain gap is -340, which
        // becomes 20.
        if (deltaHue > 180.0) {
            deltaHue -= 360.0;
        } else if (deltaHue < -180.0) {
            deltaHue += 360.0;
        }
    }
    const double deltaH = 2.0 * std::sqrt(c1 * c2) * std::sin(radians(deltaHue / 2.0));

    const double meanL = (first.lightness + second.lightness) / 2.0;
    const double meanC = (c1 + c2) / 2.0;
    // If one colour is neutral its hue is 0, so the sum is already the other colour's hue and must
    // not be halved.
    double meanH = h1 + h2;
    if (c1 * c2 != 0.0) {
        // Hues more than 180 apart need the mean across 0: 10 and 300 give (310 + 360) / 2 = 335,
        // and 350 and 10 give (360 - 360) / 2 = 0.
        if (std::fabs(h1 - h2) <= 180.0) {
            meanH = (h1 + h2) / 2.0;
        } else if (h1 + h2 < 360.0) {
            meanH = (h1 + h2 + 360.0) / 2.0;
        } else {
            meanH = (h1 + h2 - 360.0) / 2.0;
        }
    }
    const double t =
        1.0 - 0.17 * std::cos(radians(meanH - 30.0)) + 0.24 * std::cos(radians(2.0 * meanH)) +
        0.32 * std::cos(radians(3.0 * meanH + 6.0)) - 0.20 * std::cos(radians(4.0 * meanH - 63.0));
    // Peaks at 30 degrees for a mean hue of 275 and fades quickly on both sides, so the rotation
    // term matters mainly for blues.
    const double deltaTheta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double meanC7 = pow7(meanC);
    const double rotationC = 2.0 * std::sqrt(meanC7 / (meanC7 + pow7(25.0)));
    const double lightOffset = (meanL - 50.0) * (meanL - 50.0);
    // Smallest, at 1, for a mean lightness of 50 and about 1.75 at 0 or 100, so the same lightness
    // gap counts for less near black and white.
    const double weightL = 1.0 + 0.015 * lightOffset / std::sqrt(20.0 + lightOffset);
    const double weightC = 1.0 + 0.045 * meanC;
    const double weightH = 1.0 + 0.015 * meanC * t;
    const double rotation = -std::sin(radians(2.0 * deltaTheta)) * rotationC;

    const double termL = deltaL / weightL;
    const double termC = deltaC / weightC;
    const double termH = deltaH / weightH;
    // The last product can be negative, but rotation stays between about -1.73 and 0; being
    // smaller than 2 in size, it cannot push the sum below zero.
    return std::sqrt(termL * termL + termC * termC + termH * termH + rotation * termC * termH);
}

} // namespace testsupport
