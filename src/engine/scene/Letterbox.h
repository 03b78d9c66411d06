// Where the visible design area sits in a window's pixels: the largest scale that shows it
// whole, centred, with bars beside or above and below it where the aspects differ.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Letterbox {
    // Pixels per design point.
    float scale = 1.0f;
    // The top-left pixel of the design area (whole pixels, so that edges stay crisp).
    Vec2 origin;
    // The design area's extent in pixels.
    Size size{640.0f, 1136.0f};
    Size frame{640.0f, 1136.0f};
    float designHeight = 1136.0f;

    // The design area fitted into the frame; a degenerate size gives the identity.
    static Letterbox fit(const Size& framePixels, const Size& designSize);

    // A window pixel (origin top-left, y down) as a design point (origin bottom-left, y up);
    // a pixel in a bar gives a point outside the design area.
    Vec2 toDesign(const Vec2& pixel) const;
    // A design point as a window pixel (origin top-left, y down).
    Vec2 toPixels(const Vec2& design) const;
    // Whether some pixels of the frame lie outside the design area.
    bool hasBars() const;
};

} // namespace engine
