// The SDL keys the game hears, as the engine's key codes.
#pragma once

#include "engine/input/KeyCode.h"

#include <SDL.h>

namespace engine {

class SdlKeyMap {
public:
    // eUnknown for a key the game does not use.
    static KeyCode toKeyCode(SDL_Keycode key);
    // Whether a held key's repeats are passed on: the arrows (and WASD) step a highlight on as a
    // key is held, every other key acts once per press.
    static bool repeats(KeyCode key);
};

} // namespace engine
