// What every input listener shares: the node it follows or its fixed priority, and the switches
// that keep it from hearing anything. The dispatcher fills in the registration; listeners are
// made through their subclasses' create().
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

class EventListener : public Ref {
public:
    enum class Type { eTouchOneByOne, eKeyboard, eMouse };

    Type getType() const { return m_type; }

    // A disabled listener stays registered but hears nothing until enabled again.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Paused through EventDispatcher::pauseEventListenersForTarget; hears nothing meanwhile.
    bool isPaused() const { return m_paused; }
    // True from a successful add until removal (or until the node it follows is destroyed).
    bool isRegistered() const { return m_registered; }
    // The node whose place in the drawing order ranks this listener; null for a listener with
    // a fixed priority and for one that is not registered.
    Node* getSceneGraphTarget() const { return m_target; }
    // Non-zero only for a listener added with a fixed priority.
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}
    ~EventListener() override;

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    // Not retained: the node's destructor asks the dispatcher to drop its listeners.
    Node* m_target = nullptr;
    int m_fixedPriority = 0;
};

} // namespace engine
