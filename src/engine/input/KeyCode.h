// The keys the engine reports. The platform maps its own keys onto these; the phone's back key,
// Escape and Backspace all arrive as eBack. Letters are their own codes: what a letter means is
// the game's business (W is up there), not the platform's. ePause is the desktop window losing
// the player's attention (the focus went elsewhere, or it was minimised): a pause that never
// closes anything.
#pragma once

namespace engine {

enum class KeyCode {
    eUnknown,
    eBack,
    eMenu,
    eEnter,
    eSpace,
    eLeft,
    eRight,
    eUp,
    eDown,
    eTab,
    eW,
    eA,
    eS,
    eD,
    eR,
    ePause,
};

} // namespace engine
