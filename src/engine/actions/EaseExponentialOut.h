// Exponential ease-out: fast at first, then slowing to a near stop well before the end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseExponentialOut* create(ActionInterval* inner);
    EaseExponentialOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
