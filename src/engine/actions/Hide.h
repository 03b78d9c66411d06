// Makes the node invisible (it and its children are not drawn).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide final : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override { return create(); }
    void update(float t) override;
};

} // namespace engine
