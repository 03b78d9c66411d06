// Windows of many shapes and where the design screen must be drawn in each, worked out by hand
// (not by the code under test), for the letterbox's unit and whole-game tests.
#pragma once

#include <vector>

namespace testsupport {

// A window's drawable size in pixels, the design screen's scale in it and its top-left corner.
struct WindowPlacement {
    const char* name;
    float width;
    float height;
    float scale;
    float left;
    float top;
};

// Narrow windows are bound by their width and get bars above and below; wide ones by their
// height and get bars beside. The high-DPI case is a 450 x 800 point window of 900 x 1600
// pixels: the platform hands the director pixels, points only ever scale a mouse position.
inline const std::vector<WindowPlacement>& windowPlacements() {
    static const std::vector<WindowPlacement> placements = {
        {"450x800", 450, 800, 450.0f / 640.0f, 0, 1},
        {"800x600", 800, 600, 600.0f / 1136.0f, 231, 0},
        {"300x900", 300, 900, 300.0f / 640.0f, 0, 184},
        {"1920x1080", 1920, 1080, 1080.0f / 1136.0f, 656, 0},
        {"640x1136", 640, 1136, 1.0f, 0, 0},
        {"450x800@2x", 900, 1600, 900.0f / 640.0f, 0, 1},
    };
    return placements;
}

} // namespace testsupport
