// Sine ease-in-out: gentle at both ends.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineInOut final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseSineInOut* create(ActionInterval* inner);
    EaseSineInOut* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
