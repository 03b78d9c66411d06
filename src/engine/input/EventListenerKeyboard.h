// A listener for key presses and releases; every listener that can hear gets every key.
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

protected:
    ~EventListenerKeyboard() override;
};

} // namespace engine
