// Screen shake and its lattice noise.
#include "game/ScreenShake.h"

#include "engine/scene/Node.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <cstdint>

// Jitters a node around (0, 0) with a per-frame callback scheduled on that node, weakening the
// motion in the second half. The position is overwritten each frame, so the node's resting place
// must be the origin. The callback holds a plain pointer to this object, which must outlive the
// schedule.
void ScreenShake::start(engine::Node* target) {
    if (target == nullptr || isRunning(target)) {
        return;
    }
    target->schedule([this, target](float dt) { step(target, dt); }, kScheduleKey);
}

bool ScreenShake::isRunning(const engine::Node* target) const {
    return target != nullptr && target->isScheduled(kScheduleKey);
}

float ScreenShake::noise(int x, int y) {
    // Unsigned, so that the overflow the formula relies on is defined.
    uint32_t k = static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y);
    k = k ^ (k << 13);
    const uint32_t mixed = k * (k * k * 15731u + 789221u) + 1376312589u;
    return static_cast<float>(1.0 - static_cast<double>(mixed & 0x7fffffffu) / 1073741824.0);
}

void ScreenShake::step(engine::Node* target, float dt) {
    elapsed += dt;
    const double t = elapsed / kDuration;
    const double fall = 2.0 * t - 1.0;
    // Full strength up to 0.25 seconds, then a straight fall: at 0.375 t is 0.75, fall 0.5 and the
    // damper 0.5; from 0.5 on it is 0.
    const double damper = fall < 0.0 ? 1.0 : 1.0 - std::min(fall, 1.0);
    const double seed = engine::Random::shared().uniformReal(-1000.0, 1000.0);
    const int n = static_cast<int>(kSpeed * t + seed);
    const double strength = kMagnitude * damper;
    target->setPosition(static_cast<float>(strength * (2.0 * noise(n, 0) - 1.0)),
                        static_cast<float>(strength * (2.0 * noise(0, n) - 1.0)));
    if (elapsed >= kDuration) {
        elapsed = 0.0;
        target->unschedule(kScheduleKey);
        target->setPosition(0.0f, 0.0f);
    }
}
