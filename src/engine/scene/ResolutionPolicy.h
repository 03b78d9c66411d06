// How the design resolution is fitted into the window.
#pragma once

namespace engine {

enum class ResolutionPolicy {
    // The design height is kept; the visible design width follows the window's aspect.
    eFixedHeight,
    // The design width is kept; the visible design height follows the window's aspect.
    eFixedWidth,
};

} // namespace engine
