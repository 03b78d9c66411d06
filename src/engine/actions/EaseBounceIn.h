// Bounce ease-in: the bounce-out curve played backwards, leaving in growing hops.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceIn final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseBounceIn* create(ActionInterval* inner);
    EaseBounceIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
