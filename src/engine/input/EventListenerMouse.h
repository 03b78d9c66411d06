// A listener for the real mouse being used at all (moved, a button pressed), apart from the
// touches its left button makes.
#pragma once

#include "engine/input/EventListener.h"

#include <functional>

namespace engine {

class EventListenerMouse : public EventListener {
public:
    using MouseCallback = std::function<void()>;

    // Construct through create() (or createObject), which hands the reference to the pool.
    EventListenerMouse();
    static EventListenerMouse* create();
    bool init() { return true; }

    // Unset: skipped.
    MouseCallback onMouseUsed;

protected:
    ~EventListenerMouse() override;
};

} // namespace engine
