// Bounce ease-in-out: hops away from the start, bounces onto the end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceInOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBounceInOut* create(ActionInterval* inner);
    EaseBounceInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
