// The scene node of the 6 x 6 board, drawn around its own origin. This holds the board's cell
// geometry: cell (column, row) to position and back, on the card-width pitch times the screen
// ratio, column 0 at the left and row 0 at the bottom.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "model/MVec2.h"

class UIBlock;

class UIBoard : public engine::Node {
public:
    // Public for createObject.
    UIBoard();

    // The distance between neighbouring cell centres on both axes, in board space.
    static float getCellPitch();

    // The centre of cell (c, r) in board space, each coordinate truncated toward zero to a
    // whole number. Any integers are accepted, so cells off the board have positions too.
    static engine::Vec2 getPositionByColRow(int c, int r);
    // Only x and y of the position take part.
    static engine::Vec2 getPositionByMVec2(const MVec2& m);

    // Cells are returned as (column, row) holding whole numbers, (-1, -1) for no cell.
    // The cell whose centre is nearest to a board-space point, with no range check.
    engine::Vec2 getColRowByPosition(const engine::Vec2& p) const;
    // The board cell under a world point, or (-1, -1) when it is off the board.
    engine::Vec2 getColRowByWorldPosition(const engine::Vec2& p) const;
    // The cell under a block view's origin, found through world space so that a scaled or
    // moved piece holding the view does not matter; (-1, -1) for a null view, otherwise no
    // range check.
    engine::Vec2 getColRowOfBlock(const UIBlock* v) const;

protected:
    ~UIBoard() override;
};
