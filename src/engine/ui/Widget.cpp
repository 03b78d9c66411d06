// Widget touch handling: claiming on the content rectangle, the pressed state and the events.
#include "engine/ui/Widget.h"

#include "engine/base/CreateObject.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

#include <utility>

namespace engine {

// Turns touches on the content rectangle into a pressed look and events for one callback. The
// first setTouchEnabled(true) creates a listener that forwards to the onTouch handlers; a touch
// claimed in onTouchBegan() then ends in either eEnded or eCanceled. Size has two sources: one set
// explicitly wins over the natural size offered by a subclass, and both paths call
// onContentSizeChanged(). Changes of the highlighted or bright state call onLookChanged().
Widget::Widget() = default;

Widget::~Widget() = default;

Widget* Widget::create() {
    return createObject<Widget>();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::addTouchEventListener(TouchEventCallback callback) {
    m_touchCallback = std::move(callback);
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // A widget disabled in mid-press loses its pressed look at once; the touch itself goes on
        // and ends as eCanceled if the widget is still disabled then.
        setHighlighted(false);
    }
    setBright(enabled);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (enabled) {
        listen();
    } else {
        setHighlighted(false);
    }
    if (m_listener) {
        // Turning touches off keeps the listener and only disables it, so turning them on again
        // reuses it with its callbacks.
        m_listener->setEnabled(enabled);
    }
}

void Widget::listen() {
    if (!m_listener) {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->setSwallowTouches(m_swallowTouches);
        // The raw pointer is safe: the dispatcher drops the listener when this node goes.
        m_listener->onTouchBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
        m_listener->onTouchMoved = [this](const Touch& touch) { onTouchMoved(touch); };
        m_listener->onTouchEnded = [this](const Touch& touch) { onTouchEnded(touch); };
        m_listener->onTouchCancelled = [this](const Touch&) { onTouchCancelled(); };
    }
    // Also registers again after the dispatcher was cleared (the director's reset).
    if (!m_listener->isRegistered()) {
        Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            m_listener.get(), this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

void Widget::setBright(bool bright) {
    if (bright == m_bright) {
        return;
    }
    m_bright = bright;
    onLookChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // The point is taken into the node's own space first, so the test against an upright rectangle
    // from the origin also holds for a moved, scaled or rotated widget.
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

void Widget::setContentSize(const Size& size) {
    m_contentSizeFixed = true;
    // Calls the base version, as setNaturalSize() does; only this function marks the size as
    // fixed.
    Node::setContentSize(size);
    onContentSizeChanged();
}

void Widget::setNaturalSize(const Size& size) {
    if (!m_contentSizeFixed) {
        Node::setContentSize(size);
    }
    // Runs even when a fixed size was kept, because the caller may have replaced a part that now
    // needs placing.
    onContentSizeChanged();
}

void Widget::drawPart(Node* part, Renderer& renderer, const AffineTransform& nodeToWorld,
                      uint8_t opacity, const Color3B& color) {
    if (part == nullptr) {
        return;
    }
    // The part is visited as if this widget were its parent: it takes the widget's transform,
    // opacity and colour without being in the child list.
    VisitState state;
    state.renderer = &renderer;
    state.parentToWorld = nodeToWorld;
    state.parentOpacity = opacity;
    state.parentColor = color;
    part->visit(state);
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!m_enabled || !m_touchEnabled || !hitTest(touch.getLocation())) {
        return false;
    }
    setHighlighted(true);
    raiseTouchEvent(TouchEventType::eBegan);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    // Sliding off the widget drops the pressed look and sliding back restores it; eMoved is raised
    // in both cases.
    setHighlighted(m_enabled && hitTest(touch.getLocation()));
    raiseTouchEvent(TouchEventType::eMoved);
}

void Widget::onTouchEnded(const Touch& touch) {
    // Judged again at release, since the widget or an ancestor may have been hidden, or touches
    // switched off, during the press.
    const bool inside = m_enabled && m_touchEnabled && isShown() && hitTest(touch.getLocation());
    // Cleared before any event is raised, so the callback already sees the widget released.
    setHighlighted(false);
    if (!inside) {
        raiseTouchEvent(TouchEventType::eCanceled);
        return;
    }
    // The callback may drop the last other reference (a popup removing itself).
    const RefPtr<Widget> keepAlive(this);
    raiseTouchEvent(TouchEventType::eEnded);
    onReleasedInside();
}

void Widget::onTouchCancelled() {
    setHighlighted(false);
    raiseTouchEvent(TouchEventType::eCanceled);
}

bool Widget::isShown() const {
    // Starts with the widget itself and climbs to the root, because a visible node under a hidden
    // ancestor is not on screen.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved() calls this for each movement; the early return limits onLookChanged() to real
    // changes.
    if (highlighted == m_highlighted) {
        return;
    }
    m_highlighted = highlighted;
    onLookChanged();
}

void Widget::raiseTouchEvent(TouchEventType type) {
    // A copy: the callback may replace itself.
    const TouchEventCallback callback = m_touchCallback;
    if (callback) {
        // The callback may release the widget, which must outlive the call it is passed to.
        const RefPtr<Widget> keepAlive(this);
        callback(this, type);
    }
}

} // namespace engine
