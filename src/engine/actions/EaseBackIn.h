// Back ease-in: pulls back a little past the start before going.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackIn final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBackIn* create(ActionInterval* inner);
    EaseBackIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
