// One corner of a drawn triangle: world position in design points, colour, texture coordinate.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Vertex {
    Vec2 position;
    Color4B color;
    // Normalised texture coordinate, (0, 0) at the top-left texel as image files store them.
    Vec2 texCoord;
};

} // namespace engine
