// Quartic ease-in-out: slow at both ends.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseQuarticInOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseQuarticInOut* create(ActionInterval* inner);
    EaseQuarticInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
