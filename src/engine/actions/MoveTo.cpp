// Straight move to a position.
#include "engine/actions/MoveTo.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Supplies only the line from the captured start to a fixed end; the inherited update places the
// node, so movement from elsewhere shifts the finish too.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), m_end);
}

Vec2 MoveTo::pathPoint(float t, const Vec2& start) const {
    return lerp(start, m_end, t);
}

} // namespace engine
