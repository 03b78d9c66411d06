// Spatial focus steps.
#include "game/FocusMap.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Less than this along the direction is the same line, not a step.
constexpr float kLeastStep = 1.0f;
// With this weight a place 100 along and on the line scores 100, while one 60 along and 30 off it
// scores 60 + 2 * 30 = 120 and loses.
constexpr float kOffLineWeight = 2.0f;

engine::Vec2 unitOf(FocusMap::Direction direction) {
    switch (direction) {
    case FocusMap::Direction::eLeft:
        return {-1.0f, 0.0f};
    case FocusMap::Direction::eRight:
        return {1.0f, 0.0f};
    case FocusMap::Direction::eUp:
        return {0.0f, 1.0f};
    case FocusMap::Direction::eDown:
        return {0.0f, -1.0f};
    }
    // A zero vector gives every place a step of 0, below kLeastStep, so step() returns `from`.
    return {};
}

} // namespace

int FocusMap::step(const std::vector<engine::Vec2>& centres, int from, Direction direction) {
    // Also covers an empty list, where no index is valid.
    if (from < 0 || from >= static_cast<int>(centres.size())) {
        return from;
    }
    const engine::Vec2 unit = unitOf(direction);
    const engine::Vec2 origin = centres[static_cast<std::size_t>(from)];
    int best = from;
    float bestScore = 0.0f;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
        const engine::Vec2 offset = centres[static_cast<std::size_t>(i)] - origin;
        const float along = offset.x * unit.x + offset.y * unit.y;
        if (i == from || along < kLeastStep) {
            continue;
        }
        // The cross product with a unit vector, without its sign, is the distance off the line.
        const float across = std::fabs(offset.x * unit.y - offset.y * unit.x);
        const float score = along + kOffLineWeight * across;
        // `best == from` means that no candidate has been found yet, so the first one is taken
        // whatever its score.
        if (best == from || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<int> FocusMap::readingOrder(const std::vector<engine::Vec2>& centres,
                                        float rowTolerance) {
    std::vector<int> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const engine::Vec2& p = centres[static_cast<std::size_t>(a)];
        const engine::Vec2& q = centres[static_cast<std::size_t>(b)];
        // y runs up, so the larger y is the higher row. With a tolerance of 10, heights 500 and
        // 495 share a row and x decides.
        if (std::fabs(p.y - q.y) > rowTolerance) {
            return p.y > q.y;
        }
        return p.x < q.x;
    });
    return order;
}
