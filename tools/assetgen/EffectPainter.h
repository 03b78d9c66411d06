// Draws the picture file of the gift opening: the soft flare ("flare.png"), loaded as a file (not
// a sheet frame) and turned slowly behind the revealed piece.
#pragma once

#include "Canvas.h"

namespace assetgen {

class EffectPainter {
public:
    Canvas flare() const;
};

} // namespace assetgen
