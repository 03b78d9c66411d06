// Fades the node out to opacity 0 from its opacity when the action starts.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut final : public FadeTo {
public:
    // Null for a negative duration.
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
};

} // namespace engine
