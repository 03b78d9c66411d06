// One input report as the dispatcher received it: what a recorder writes down and a player hands
// back to the dispatcher to make the same run again.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        eTouchBegan,
        eTouchMoved,
        eTouchEnded,
        eTouchCancelled,
        eKeyPressed,
        eKeyReleased
    };

    Kind kind = Kind::eTouchBegan;
    // The finger, for touches.
    int finger = 0;
    // Design points, for touches.
    Vec2 location;
    // For keys.
    KeyCode key = KeyCode::eUnknown;
    // Made by the game itself from input already reported (the keyboard highlight's touches
    // from its keys): a recorder leaves it out, since a playback of that input makes it again.
    bool derived = false;
};

} // namespace engine
