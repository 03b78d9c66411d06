// Touch barrier.
#include "engine/input/Menu.h"

#include "engine/base/CreateObject.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

// Builds a node the size of the visible screen whose listener claims touches by a hit test in the
// node's own space. init registers the listener, and the enabled switch acts on that listener
// alone.
Menu::~Menu() = default;

Menu* Menu::create() {
    return createObject<Menu>();
}

bool Menu::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::shared().getVisibleSize());
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // The raw pointer is safe: the listener goes with this node.
    m_listener->onTouchBegan = [this](const Touch& touch) { return isInside(touch); };
    return Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        m_listener.get(), this);
}

bool Menu::isEnabled() const {
    return m_listener && m_listener->isEnabled();
}

void Menu::setEnabled(bool enabled) {
    if (m_listener) {
        m_listener->setEnabled(enabled);
    }
}

bool Menu::isInside(const Touch& touch) const {
    // Read for each touch, so a later change of content size takes effect at once. The rectangle
    // starts at (0, 0) because the touch is converted to node space.
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height)
        .containsPoint(convertToNodeSpace(touch.getLocation()));
}

} // namespace engine
