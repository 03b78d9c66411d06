// A touch barrier: a node that claims and swallows every touch that begins inside its content
// rectangle, so that nothing drawn behind it hears the touch. A popup puts one under its own
// widgets (which are in front and so get the first chance) to shield the game below.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

class Menu : public Node {
public:
    // Sized to the visible screen, so at the origin of a scene it covers all of it.
    static Menu* create();
    bool init() override;

    // A disabled barrier lets every touch through.
    bool isEnabled() const;
    void setEnabled(bool enabled);

protected:
    ~Menu() override;

private:
    bool isInside(const Touch& touch) const;

    // Kept so that the switch works even after someone else removed it from the dispatcher.
    RefPtr<EventListenerTouchOneByOne> m_listener;
};

} // namespace engine
