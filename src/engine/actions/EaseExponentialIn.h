// Exponential ease-in: almost still at first, then ever faster.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialIn final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseExponentialIn* create(ActionInterval* inner);
    EaseExponentialIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
