// Back ease-in-out: pulls back at the start and overshoots at the end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackInOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBackInOut* create(ActionInterval* inner);
    EaseBackInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
