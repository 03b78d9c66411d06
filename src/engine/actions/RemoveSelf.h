// Removes the node from its parent with cleanup, which also stops this action and the rest of
// any sequence it is in. Safe when the parent held the node's last reference: the action
// manager keeps the node alive until the tick's stepping is over.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    RemoveSelf* clone() const override { return create(); }
    void update(float t) override;
};

} // namespace engine
