// How a drawn pixel combines with what is already on screen.
#pragma once

namespace engine {

enum class BlendMode {
    // Source over destination by the source alpha.
    eAlpha,
    // Source times its alpha added to the destination (glows, sparks).
    eAdditive,
};

} // namespace engine
