// Turns the node to an angle (degrees, clockwise) the short way round: at most half a turn,
// ending with exactly the angle asked for.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo final : public ActionInterval {
public:
    // Null for a negative duration.
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The start expressed as the equivalent angle within half a turn of the end.
    float m_start = 0.0f;
    float m_end = 0.0f;
};

} // namespace engine
