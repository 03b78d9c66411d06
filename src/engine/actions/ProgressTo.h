// Drives a progress node's percentage from its value when the action starts to a given one.
// On a node that has no percentage (not a ProgressTarget) it only takes its time.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTarget;

class ProgressTo final : public ActionInterval {
public:
    // Null for a negative duration.
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    ProgressTo* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTarget* progressTarget() const;

    float m_start = 0.0f;
    float m_end = 0.0f;
};

} // namespace engine
