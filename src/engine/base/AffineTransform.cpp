// Affine transform arithmetic.
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or a negative scale can make a different one
    // the extreme. A quarter turn (a=0, b=1, c=-1, d=0) takes the rectangle 0,0 sized 2x1 to -1,0
    // sized 1x2.
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMaxX(), r.getMaxY())), apply(Vec2(r.getMinX(), r.getMaxY()))};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    const float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        return identity();
    }
    const float inv = 1.0f / determinant;
    AffineTransform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // The offset is the original one sent through the inverted linear part and negated. With a=d=2
    // and tx=10, inv is 0.25 and the new tx is -5, so x=10 maps back to 0.
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

bool AffineTransform::isIdentity() const {
    return *this == identity();
}

bool AffineTransform::operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

} // namespace engine
