// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // This transform applied after `first`: result(p) = this(first(p)). Inline: every node
    // visit composes one.
    AffineTransform after(const AffineTransform& first) const {
        AffineTransform t;
        t.a = a * first.a + c * first.b;
        t.b = b * first.a + d * first.b;
        t.c = a * first.c + c * first.d;
        t.d = b * first.c + d * first.d;
        t.tx = a * first.tx + c * first.ty + tx;
        t.ty = b * first.tx + d * first.ty + ty;
        return t;
    }
    // The inverse; the identity for a degenerate (non-invertible) transform, so that a node
    // scaled to zero maps points somewhere harmless instead of to infinity.
    AffineTransform inverted() const;
    bool isIdentity() const;
    bool operator==(const AffineTransform& o) const;
};

} // namespace engine
