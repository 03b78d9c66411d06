// SDL key translation.
#include "engine/sdl/SdlKeyMap.h"

namespace engine {

// Several keys may share one engine code: Escape, Backspace and Android's back button all become
// eBack. The letters are matched by SDL keycode, which follows the keyboard layout, not the key's
// position.
KeyCode SdlKeyMap::toKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::eBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::eEnter;
    case SDLK_SPACE:
        return KeyCode::eSpace;
    case SDLK_TAB:
        return KeyCode::eTab;
    case SDLK_LEFT:
        return KeyCode::eLeft;
    case SDLK_RIGHT:
        return KeyCode::eRight;
    case SDLK_UP:
        return KeyCode::eUp;
    case SDLK_DOWN:
        return KeyCode::eDown;
    case SDLK_w:
        return KeyCode::eW;
    case SDLK_a:
        return KeyCode::eA;
    case SDLK_s:
        return KeyCode::eS;
    case SDLK_d:
        return KeyCode::eD;
    case SDLK_r:
        return KeyCode::eR;
    default:
        return KeyCode::eUnknown;
    }
}

// Takes the engine's code, so a key goes through toKeyCode first. Codes outside the list, eUnknown
// and eBack among them, give false, so holding such a key cannot repeat its action.
bool SdlKeyMap::repeats(KeyCode key) {
    switch (key) {
    case KeyCode::eLeft:
    case KeyCode::eRight:
    case KeyCode::eUp:
    case KeyCode::eDown:
    case KeyCode::eW:
    case KeyCode::eA:
    case KeyCode::eS:
    case KeyCode::eD:
        return true;
    default:
        return false;
    }
}

} // namespace engine
