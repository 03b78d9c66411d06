// How a colour looks to a viewer with a full dichromacy, by the physiological model of Machado,
// Oliveira and Fernandes (2009) at severity 1: one 3 x 3 matrix per deficiency, in linear RGB.
#pragma once

#include "CieLab.h"

#include <array>

namespace testsupport {

enum class Vision { Normal, Deutan, Protan, Tritan };

class ColourVision {
public:
    static constexpr std::array<Vision, 4> kAll = {Vision::Normal, Vision::Deutan, Vision::Protan,
                                                   Vision::Tritan};

    // The colour as the viewer sees it, in linear RGB (may leave 0..1 a little).
    static LinearRgb simulate(const LinearRgb& rgb, Vision vision);
    static const char* name(Vision vision);
};

} // namespace testsupport
