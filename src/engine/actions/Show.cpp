// Show.
#include "engine/actions/Show.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows the target on update whatever the progress value, and does nothing without a target.
Show* Show::create() {
    return createObject<Show>();
}

void Show::update(float /*t*/) {
    if (Node* target = getTarget()) {
        target->setVisible(true);
    }
}

} // namespace engine
