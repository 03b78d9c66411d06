// Remove the target from its parent.
#include "engine/actions/RemoveSelf.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createObject<RemoveSelf>();
}

void RemoveSelf::update(float /*t*/) {
    // Nothing may touch the target after this call: it can be gone once the tick is over.
    if (Node* target = getTarget()) {
        target->removeFromParentAndCleanup(true);
    }
}

} // namespace engine
