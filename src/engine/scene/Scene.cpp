// Scene.
#include "engine/scene/Scene.h"

#include "engine/base/CreateObject.h"
#include "engine/scene/Director.h"

namespace engine {

// Builds an autoreleased root node that takes the director's visible size as it was at init.
Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    setContentSize(Director::shared().getVisibleSize());
    return true;
}

} // namespace engine
