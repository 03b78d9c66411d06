// Makes the node visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show final : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override { return create(); }
    void update(float t) override;
};

} // namespace engine
