// Exponential ease-in-out: slow at both ends, fast through the middle.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialInOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseExponentialInOut* create(ActionInterval* inner);
    EaseExponentialInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
