// Keyboard listener.
#include "engine/input/EventListenerKeyboard.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Builds listeners tagged eKeyboard, the type dispatchKey filters by before it casts an entry to
// reach its callbacks.
EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::eKeyboard) {}

EventListenerKeyboard::~EventListenerKeyboard() = default;

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createObject<EventListenerKeyboard>();
}

} // namespace engine
