// The keys the engine reports. The platform maps its own keys onto these; the phone's back key,
// Escape and Backspace all arrive as eBack.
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
};

} // namespace engine
