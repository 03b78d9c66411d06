// A screen of the desktop host over the game that takes every touch and key while it is up and
// closes on a click, the back key or Enter.
#pragma once

#include "engine/scene/Layer.h"

namespace host {

// The leaderboard and the host's notes cover the game's own popups; a key or click meant for
// them must never reach the popup underneath, so the listeners swallow what they hear.
class ModalOverlay : public engine::Layer {
public:
    static constexpr const char* kCloseHint = "Esc, Enter or click to close";

protected:
    ModalOverlay();
    ~ModalOverlay() override;

    // A click anywhere, the back key (Escape, Backspace), Enter and Space close the overlay;
    // other keys are taken and ignored.
    void installCloseListeners();
    void close();
};

} // namespace host
