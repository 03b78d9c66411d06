// Hops to a position.
#include "engine/actions/JumpTo.h"

#include "engine/base/CreateObject.h"

#include <cmath>

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createObject<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0) {
        return false;
    }
    m_end = position;
    m_height = height;
    m_jumps = jumps;
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), m_end, m_height, m_jumps);
}

Vec2 JumpTo::pathPoint(float t, const Vec2& start) const {
    // Progress within the current hop: 0 on the ground, 1/2 at the top. It is 0 again at t = 1,
    // so the last hop lands exactly on the end.
    const float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const float rise = m_height * 4.0f * hop * (1.0f - hop);
    return lerp(start, m_end, t) + Vec2(0.0f, rise);
}

} // namespace engine
