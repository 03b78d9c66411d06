// The published severity-1.0 matrices of Machado, Oliveira and Fernandes (2009).
#include "ColourVision.h"

namespace testsupport {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Simulates a colour vision deficiency by multiplying a linear RGB colour with the matrix that
// matrixOf picks for it. Normal vision uses the identity, so callers can treat all kinds of vision
// alike.
constexpr Matrix kIdentity = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
// Each row of the three deficiency matrices adds up to 1 within rounding, so greys come out
// unchanged; a mistyped entry would tint them.
constexpr Matrix kProtan = {{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan = {{{0.367322, 0.860646, -0.227968},
                             {0.280085, 0.672501, 0.047413},
                             {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan = {{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

const Matrix& matrixOf(Vision vision) {
    switch (vision) {
    case Vision::Deutan:
        return kDeutan;
    case Vision::Protan:
        return kProtan;
    case Vision::Tritan:
        return kTritan;
    case Vision::Normal:
        break;
    }
    // Normal vision ends here, as would a value outside the enumeration.
    return kIdentity;
}

} // namespace

LinearRgb ColourVision::simulate(const LinearRgb& rgb, Vision vision) {
    const Matrix& matrix = matrixOf(vision);
    LinearRgb seen{};
    for (int row = 0; row < 3; ++row) {
        // Negative entries can take a channel out of range: pure blue seen by a protan viewer has
        // a red of -0.204868. It is not clipped here; CieLab::fromLinearRgb does that.
        seen[row] = matrix[row][0] * rgb[0] + matrix[row][1] * rgb[1] + matrix[row][2] * rgb[2];
    }
    return seen;
}

const char* ColourVision::name(Vision vision) {
    switch (vision) {
    case Vision::Deutan:
        return "deutan";
    case Vision::Protan:
        return "protan";
    case Vision::Tritan:
        return "tritan";
    case Vision::Normal:
        break;
    }
    return "normal";
}

} // namespace testsupport
