// Input listener base.
#include "engine/input/EventListener.h"

namespace engine {

EventListener::~EventListener() = default;

} // namespace engine
