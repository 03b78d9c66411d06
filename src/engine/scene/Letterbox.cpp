// Fitting the design area into a window.
#include "engine/scene/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Less than this much of a pixel left over on a side is no bar.
constexpr float kBarTolerance = 0.5f;

} // namespace

Letterbox Letterbox::fit(const Size& framePixels, const Size& designSize) {
    Letterbox box;
    if (framePixels.width <= 0.0f || framePixels.height <= 0.0f || designSize.width <= 0.0f ||
        designSize.height <= 0.0f) {
        return box;
    }
    box.frame = framePixels;
    box.designHeight = designSize.height;
    box.scale =
        std::min(framePixels.width / designSize.width, framePixels.height / designSize.height);
    box.size = {designSize.width * box.scale, designSize.height * box.scale};
    box.origin = {std::floor((framePixels.width - box.size.width) * 0.5f + kBarTolerance),
                  std::floor((framePixels.height - box.size.height) * 0.5f + kBarTolerance)};
    // The bound side fills the frame exactly, however the product rounds.
    if (box.origin.x <= 0.0f) {
        box.origin.x = 0.0f;
    }
    if (box.origin.y <= 0.0f) {
        box.origin.y = 0.0f;
    }
    return box;
}

Vec2 Letterbox::toDesign(const Vec2& pixel) const {
    return {(pixel.x - origin.x) / scale, designHeight - (pixel.y - origin.y) / scale};
}

Vec2 Letterbox::toPixels(const Vec2& design) const {
    return {origin.x + design.x * scale, origin.y + (designHeight - design.y) * scale};
}

bool Letterbox::hasBars() const {
    return origin.x > 0.0f || origin.y > 0.0f ||
           frame.width - (origin.x + size.width) >= kBarTolerance ||
           frame.height - (origin.y + size.height) >= kBarTolerance;
}

} // namespace engine
