// Quartic ease-in: the fourth power of the time, a slow start.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseQuarticIn final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseQuarticIn* create(ActionInterval* inner);
    EaseQuarticIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
