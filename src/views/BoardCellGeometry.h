// The board's cell geometry: cell (column, row) to board-space position and back.
#pragma once

#include "engine/base/Vec2.h"
#include "model/MVec2.h"

// Cells lie on a pitch of the card width times the screen ratio, column 0 at the left and row 0
// at the bottom, the board's centre (between cells 2 and 3) at the origin of board space. Cells
// are returned as (column, row) holding whole numbers, (-1, -1) for no cell. Converting between
// world and board space is the board node's business; everything here is in board space.
class BoardCellGeometry {
public:
    // The distance between neighbouring cell centres on both axes.
    static float cellPitch();
    // The centre of cell (c, r), each coordinate truncated toward zero to a whole number. Any
    // integers are accepted, so cells off the board have positions too.
    static engine::Vec2 positionOf(int c, int r);
    // Only x and y of the position take part.
    static engine::Vec2 positionOf(const MVec2& cell);
    // The cell whose centre is nearest, with no range check: halves go away from zero, so 0.5
    // of a pitch past a centre gives the next cell on the board and -0.5 beyond its left edge
    // gives -1.
    static engine::Vec2 nearestCell(const engine::Vec2& p);
    // The board cell under the point, or (-1, -1) when it is off the board (the row is not
    // looked at when the column is already off).
    static engine::Vec2 boardCellAt(const engine::Vec2& p);
    static engine::Vec2 noCell() { return {-1.0f, -1.0f}; }
};
