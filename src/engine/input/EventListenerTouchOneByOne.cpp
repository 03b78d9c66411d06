// One-by-one touch listener.
#include "engine/input/EventListenerTouchOneByOne.h"

#include "engine/base/CreateObject.h"

namespace engine {

// Builds listeners tagged eTouchOneByOne; the dispatcher's unchecked cast to this class relies on
// the tag, so the two must stay matched.
EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::eTouchOneByOne) {}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() = default;

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createObject<EventListenerTouchOneByOne>();
}

} // namespace engine
