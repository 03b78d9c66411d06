// Sine ease-out: a gentle stop.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseSineOut* create(ActionInterval* inner);
    EaseSineOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
