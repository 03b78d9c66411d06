// Waits for its duration and does nothing else.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(getDuration()); }
    void update(float /*t*/) override {}
    bool isStill() const override { return true; }
    double secondsOfStillness() const override;
};

} // namespace engine
