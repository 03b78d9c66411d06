// The base of the layout widgets: a node that can take touches on its content rectangle and
// report them to one callback as began, moved, ended (released inside) or canceled (released
// outside, or the touch was lost).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { eBegan, eMoved, eEnded, eCanceled };
    // `sender` is the widget.
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    Widget();
    static Widget* create();
    bool init() override;

    // Installs the one touch callback, replacing any earlier one; an empty callback removes it.
    void addTouchEventListener(TouchEventCallback callback);

    // A disabled widget takes no touches, and a touch held when it is disabled ends as
    // canceled. Enabling or disabling also switches the bright look (setBright).
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);

    // Whether the widget listens for touches at all (off by default; buttons and check boxes
    // turn it on). The listener follows the node's place in the drawing order.
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled);

    // A swallowing widget (the default) hides a touch it claims from everything behind it.
    bool isSwallowTouches() const { return m_swallowTouches; }
    void setSwallowTouches(bool swallow);

    // The look only: a widget that is not bright shows its disabled images.
    bool isBright() const { return m_bright; }
    void setBright(bool bright);
    // True while a claimed touch is held inside the widget (buttons show their pressed image).
    bool isHighlighted() const { return m_highlighted; }

    // True when the world point lies on the content rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;

    // Fixes the size: from now on the widget keeps it instead of following its picture or text.
    void setContentSize(const Size& size) override;
    bool isContentSizeFixed() const { return m_contentSizeFixed; }

protected:
    ~Widget() override;

    // The size of the widget's picture or text: becomes the content size unless one was set.
    void setNaturalSize(const Size& size);
    // Called after every change of the content size, so that a widget can fit its parts.
    virtual void onContentSizeChanged() {}
    // Called when the bright or highlighted look changes.
    virtual void onLookChanged() {}
    // Called after the ended event of a touch released inside an enabled widget.
    virtual void onReleasedInside() {}
    // Draws an internal part (a picture or a caption that is no child of the tree) in the
    // widget's space with the widget's displayed opacity and colour.
    static void drawPart(Node* part, Renderer& renderer, const AffineTransform& nodeToWorld,
                         uint8_t opacity, const Color3B& color);

private:
    // Makes the touch listener on first use and registers it with the dispatcher.
    void listen();
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled();
    // Visible together with every ancestor.
    bool isShown() const;
    void setHighlighted(bool highlighted);
    void raiseTouchEvent(TouchEventType type);

    TouchEventCallback m_touchCallback;
    // Made and registered the first time touches are enabled; kept so the switch works after.
    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_contentSizeFixed = false;
};

} // namespace engine
