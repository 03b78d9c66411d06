// Sine ease-in: a gentle start.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineIn final : public ActionEase {
public:
    // Null when `inner` is null.
    static EaseSineIn* create(ActionInterval* inner);
    EaseSineIn* clone() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
