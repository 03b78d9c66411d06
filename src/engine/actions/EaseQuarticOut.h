// Quartic ease-out: a fast start and a slow stop.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseQuarticOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseQuarticOut* create(ActionInterval* inner);
    EaseQuarticOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
