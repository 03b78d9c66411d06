// A listener for key presses and releases; every listener that can hear gets every key, up to
// the first one that swallows keys.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode key)>;

    // Construct through create() (or createObject), which hands the reference to the pool.
    EventListenerKeyboard();
    static EventListenerKeyboard* create();
    bool init() { return true; }

    // Unset callbacks are skipped.
    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    // A swallowing listener hides every key it hears from the listeners ranked after it: a
    // screen laid over the game (a store page, a video) takes the back key for itself.
    bool isSwallowKeys() const { return m_swallowKeys; }
    void setSwallowKeys(bool swallow) { m_swallowKeys = swallow; }

protected:
    ~EventListenerKeyboard() override;

private:
    bool m_swallowKeys = false;
};

} // namespace engine
