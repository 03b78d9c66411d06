// The desktop window as the last run left it (size, place, fullscreen), kept in the settings
// store beside the game's own settings under keys of their own.
#pragma once

#include "engine/sdl/WindowGeometry.h"

namespace engine {
class SettingsStore;
}

class WindowSettings {
public:
    // Plain integers and a boolean, so that a build that knows nothing of them keeps them.
    static constexpr const char* kWidthKey = "window_width";
    static constexpr const char* kHeightKey = "window_height";
    static constexpr const char* kLeftKey = "window_x";
    static constexpr const char* kTopKey = "window_y";
    static constexpr const char* kFullscreenKey = "window_fullscreen";

    // The sizes a window may be remembered at, in screen points: those --window takes.
    static constexpr int kSmallestSide = 160;
    static constexpr int kLargestSide = 8192;
    // Farther out than any desktop reaches; a place beyond it is not a place.
    static constexpr int kFarthestPlace = 65535;

    // The remembered window. A size that is missing or out of range gives the default size, a
    // place that is missing or out of range none (centred), a fullscreen flag that is not a
    // boolean windowed: each part falls back on its own.
    static engine::WindowGeometry load(engine::SettingsStore& store,
                                       const engine::WindowGeometry& defaults);
    // Writes only the values that differ from what the store holds: every set rewrites the file.
    static void save(engine::SettingsStore& store, const engine::WindowGeometry& geometry);
};
