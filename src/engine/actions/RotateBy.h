// Turns the node by an angle (degrees, clockwise; negative turns anticlockwise) from its
// rotation when the action starts. Several turns are allowed.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy final : public ActionInterval {
public:
    // Null for a negative duration.
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);
    RotateBy* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

} // namespace engine
