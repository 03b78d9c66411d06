// Mouse listener.
#include "engine/input/EventListenerMouse.h"

#include "engine/base/CreateObject.h"

namespace engine {

// The type given here is what dispatchMouseUsed selects by before it casts back to this class
// unchecked.
EventListenerMouse::EventListenerMouse() : EventListener(Type::eMouse) {}

EventListenerMouse::~EventListenerMouse() = default;

EventListenerMouse* EventListenerMouse::create() {
    return createObject<EventListenerMouse>();
}

} // namespace engine
