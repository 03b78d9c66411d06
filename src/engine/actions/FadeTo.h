// Changes the node's own opacity from its value when the action starts to a given one.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    // Null for a negative duration.
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

    uint8_t getTargetOpacity() const { return m_end; }

private:
    float m_start = 255.0f;
    uint8_t m_end = 255;
};

} // namespace engine
