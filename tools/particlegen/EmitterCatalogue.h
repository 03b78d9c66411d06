// The game's particle effects, one emitter each. Sizes and speeds are in points of the
// 640 x 1136 design screen, before any scale the game gives the system node.
#pragma once

#include "Emitter.h"

#include <vector>

namespace particlegen {

class EmitterCatalogue {
public:
    static const std::vector<Emitter>& all();
};

} // namespace particlegen
