// Straight move by a vector.
#include "engine/actions/MoveBy.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

// Adds a fraction of a fixed vector to the start position that PathAction captured, and leaves it
// to placeOnPath to add movement from elsewhere.
MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), m_delta);
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) {
        placeOnPath(*target, MoveBy::pathPoint(t, getStart()));
    }
}

Vec2 MoveBy::pathPoint(float t, const Vec2& start) const {
    // With a delta of (100, 0), t = 0.25 gives start + (25, 0).
    return start + m_delta * t;
}

} // namespace engine
