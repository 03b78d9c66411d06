// Bounce ease-out: falls onto the end and bounces three times, never past it.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBounceOut* create(ActionInterval* inner);
    EaseBounceOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
