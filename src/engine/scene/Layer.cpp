// Layer.
#include "engine/scene/Layer.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Director.h"

namespace engine {

// Makes a node that takes the director's visible size when init() runs; nothing here updates it
// after a later resize.
Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    setContentSize(Director::shared().getVisibleSize());
    return true;
}

} // namespace engine
