// Hide.
#include "engine/actions/Hide.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

// Hides the target on update whatever the progress value, and does nothing without a target.
Hide* Hide::create() {
    return createObject<Hide>();
}

void Hide::update(float /*t*/) {
    if (Node* target = getTarget()) {
        target->setVisible(false);
    }
}

} // namespace engine
