// Fade to an opacity.
#include "engine/actions/FadeTo.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Blends a node's opacity linearly from the value read in startWithTarget to the requested one, so
// startWithTarget has to run before update. A clone takes the duration and the end opacity but not
// the captured start.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), m_end);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target != nullptr ? static_cast<float>(target->getOpacity()) : 255.0f;
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    // From 200 to 100, t = 0.25 gives 150 + 25 = 175.
    const float value = m_start * (1.0f - t) + static_cast<float>(m_end) * t;
    // Rounded, and kept in range when an overshooting easing drives the fade.
    target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

} // namespace engine
