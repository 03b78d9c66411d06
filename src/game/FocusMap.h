// Steps a keyboard focus from one place on the screen to the next by where the places are drawn.
#pragma once

#include "engine/base/Vec2.h"

#include <vector>

class FocusMap {
public:
    enum class Direction { eLeft, eRight, eUp, eDown };

    // The place nearest to `from` in `direction`: the one least far along the direction, where
    // each point off the straight line counts twice, so the neighbour in the same row or column
    // wins over a diagonal one. `from` itself when nothing lies that way (the edges do not wrap);
    // a tie goes to the place listed first.
    static int step(const std::vector<engine::Vec2>& centres, int from, Direction direction);
    // The places in reading order: top row first, left to right; centres within `rowTolerance`
    // of each other in height share a row.
    static std::vector<int> readingOrder(const std::vector<engine::Vec2>& centres,
                                         float rowTolerance);
};
