// Where a desktop window sits and how big it is when it is not fullscreen, and whether it is
// fullscreen: what the program remembers of its window from one run to the next.
#pragma once

#include <optional>

namespace engine {

struct WindowGeometry {
    struct Position {
        int x = 0;
        int y = 0;
        bool operator==(const Position& other) const { return x == other.x && y == other.y; }
    };

    // In screen points: the size the window has, or returns to when it leaves fullscreen.
    int width = 450;
    int height = 800;
    // Its top-left corner on the desktop; none for centred on the first display.
    std::optional<Position> position;
    bool fullscreen = false;

    bool operator==(const WindowGeometry& other) const {
        return width == other.width && height == other.height && position == other.position &&
               fullscreen == other.fullscreen;
    }
};

} // namespace engine
