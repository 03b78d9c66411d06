// CardFaceSample: median, fill selection and the linear-light means.
#include "CardFaceSample.h"

#include <algorithm>
#include <vector>

namespace sdltest {

namespace {

using testsupport::CieLab;
using testsupport::LinearRgb;

struct Pixel {
    LinearRgb rgb;
    double grayLinear = 0.0;
};

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

Pixel pixelAt(const uint8_t* p) {
    Pixel pixel;
    for (int c = 0; c < 3; ++c) {
        pixel.rgb[c] = CieLab::linearFromEncoded(p[c]);
    }
    // The gray-out's integer luma, as the engine computes it.
    const unsigned luma = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
    pixel.grayLinear = CieLab::linearFromEncoded(luma);
    return pixel;
}

// Whether a row or column of the sampled square lies in its outer band.
bool inBand(int coordinate) {
    return coordinate < CardFaceSample::kFaceFirst + CardFaceSample::kBandWidth ||
           coordinate > CardFaceSample::kFaceLast - CardFaceSample::kBandWidth;
}

} // namespace

CardFaceSample::CardFaceSample(const uint8_t* rgba, int pitch, int left, int top) {
    std::vector<Pixel> pixels;
    std::vector<double> bandChannels[3];
    for (int y = kFaceFirst; y <= kFaceLast; ++y) {
        for (int x = kFaceFirst; x <= kFaceLast; ++x) {
            const Pixel pixel = pixelAt(rgba + (top + y) * pitch + 4 * (left + x));
            pixels.push_back(pixel);
            if (inBand(x) || inBand(y)) {
                for (int c = 0; c < 3; ++c) {
                    bandChannels[c].push_back(pixel.rgb[c]);
                }
            }
        }
    }
    LinearRgb middle{};
    for (int c = 0; c < 3; ++c) {
        middle[c] = median(std::move(bandChannels[c]));
    }
    const CieLab middleLab = CieLab::fromLinearRgb(middle);
    LinearRgb sum{};
    double graySum = 0.0;
    int kept = 0;
    for (const Pixel& pixel : pixels) {
        if (CieLab::difference(CieLab::fromLinearRgb(pixel.rgb), middleLab) > kFillReach) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            sum[c] += pixel.rgb[c];
        }
        graySum += pixel.grayLinear;
        ++kept;
    }
    if (kept == 0) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        m_fill[c] = sum[c] / kept;
    }
    m_fillShare = static_cast<double>(kept) / static_cast<double>(pixels.size());
    m_grayLightness = CieLab::lightnessOfLuminance(graySum / kept);
}

} // namespace sdltest
