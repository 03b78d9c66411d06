// Modal host overlays: the listeners that close them and keep input from the game below.
#include "host/ModalOverlay.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace host {

ModalOverlay::ModalOverlay() = default;

ModalOverlay::~ModalOverlay() = default;

void ModalOverlay::installCloseListeners() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](const engine::Touch&) { return true; };
    touches->onTouchEnded = [this](const engine::Touch&) { close(); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->setSwallowKeys(true);
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::eBack || key == engine::KeyCode::eEnter ||
            key == engine::KeyCode::eSpace) {
            close();
        }
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

void ModalOverlay::close() {
    // Kept alive until the pool drains: the listener that runs this belongs to the node.
    retain();
    autorelease();
    removeFromParent();
}

} // namespace host
