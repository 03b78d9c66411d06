// Fades the node up to full opacity (255) from its opacity when the action starts.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn final : public FadeTo {
public:
    // Null for a negative duration.
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
};

} // namespace engine
