// Board cell geometry: the pitch, cell centres and the nearest cell of a point.
#include "views/BoardCellGeometry.h"

#include "common/ResolutionManager.h"
#include "model/Board.h"
#include "views/UIBlock.h"

#include <cmath>

namespace {

// Cells touch: the pitch is the card width alone.
constexpr float kCellGap = 0.0f;
// Cell indices are measured from the board's centre, which lies between cells 2 and 3.
constexpr float kCentreOffset = 2.5f;

int nearestIndex(float coordinate, float pitch) {
    return static_cast<int>(std::lround(coordinate / pitch + kCentreOffset));
}

bool isOnBoard(int index) {
    return index >= 0 && index < Board::kSide;
}

float centreOf(int index, float pitch) {
    return std::trunc((static_cast<float>(index) - kCentreOffset) * pitch);
}

} // namespace

float BoardCellGeometry::cellPitch() {
    return (UIBlock::getBlockSize().width + kCellGap) *
           ResolutionManager::getInstance()->getScaleRatio();
}

engine::Vec2 BoardCellGeometry::positionOf(int c, int r) {
    const float pitch = cellPitch();
    return {centreOf(c, pitch), centreOf(r, pitch)};
}

engine::Vec2 BoardCellGeometry::positionOf(const MVec2& cell) {
    return positionOf(cell.x, cell.y);
}

engine::Vec2 BoardCellGeometry::nearestCell(const engine::Vec2& p) {
    const float pitch = cellPitch();
    return {static_cast<float>(nearestIndex(p.x, pitch)),
            static_cast<float>(nearestIndex(p.y, pitch))};
}

engine::Vec2 BoardCellGeometry::boardCellAt(const engine::Vec2& p) {
    const float pitch = cellPitch();
    const int column = nearestIndex(p.x, pitch);
    if (!isOnBoard(column)) {
        return noCell();
    }
    const int row = nearestIndex(p.y, pitch);
    if (!isOnBoard(row)) {
        return noCell();
    }
    return {static_cast<float>(column), static_cast<float>(row)};
}
