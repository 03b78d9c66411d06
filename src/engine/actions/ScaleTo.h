// Scales the node from its scale when the action starts to a uniform or a per-axis scale.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo final : public ActionInterval {
public:
    // Null for a negative duration.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scale);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

    float getEndScaleX() const { return m_endX; }
    float getEndScaleY() const { return m_endY; }

private:
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_endX = 1.0f;
    float m_endY = 1.0f;
};

} // namespace engine
