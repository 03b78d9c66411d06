// Back ease-out: overshoots the end a little and settles back.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBackOut* create(ActionInterval* inner);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
