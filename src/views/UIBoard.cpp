// Board view: cell geometry.
#include "views/UIBoard.h"

#include "common/ResolutionManager.h"
#include "views/UIBlock.h"

#include <cmath>

namespace {

constexpr int kBoardCells = 6;
// Cells touch: the pitch is the card width alone.
constexpr float kCellGap = 0.0f;
// Cell indices are measured from the board's centre, which lies between cells 2 and 3.
constexpr float kCentreOffset = 2.5f;

const engine::Vec2 kNoCell(-1.0f, -1.0f);

// Halves go away from zero: 0.5 gives 1 on the board, -0.5 gives -1 beyond its left edge.
int nearestCellIndex(float coordinate, float pitch) {
    return static_cast<int>(std::lround(coordinate / pitch + kCentreOffset));
}

bool isOnBoard(int index) {
    return index >= 0 && index < kBoardCells;
}

float cellCentre(int index, float pitch) {
    return std::trunc((static_cast<float>(index) - kCentreOffset) * pitch);
}

} // namespace

UIBoard::UIBoard() = default;

UIBoard::~UIBoard() = default;

float UIBoard::getCellPitch() {
    return (UIBlock::getBlockSize().width + kCellGap) *
           ResolutionManager::getInstance()->getScaleRatio();
}

engine::Vec2 UIBoard::getPositionByColRow(int c, int r) {
    const float pitch = getCellPitch();
    return {cellCentre(c, pitch), cellCentre(r, pitch)};
}

engine::Vec2 UIBoard::getPositionByMVec2(const MVec2& m) {
    return getPositionByColRow(m.x, m.y);
}

engine::Vec2 UIBoard::getColRowByPosition(const engine::Vec2& p) const {
    const float pitch = getCellPitch();
    return {static_cast<float>(nearestCellIndex(p.x, pitch)),
            static_cast<float>(nearestCellIndex(p.y, pitch))};
}

engine::Vec2 UIBoard::getColRowByWorldPosition(const engine::Vec2& p) const {
    const engine::Vec2 local = convertToNodeSpace(p);
    const float pitch = getCellPitch();
    const int column = nearestCellIndex(local.x, pitch);
    if (!isOnBoard(column)) {
        return kNoCell;
    }
    const int row = nearestCellIndex(local.y, pitch);
    if (!isOnBoard(row)) {
        return kNoCell;
    }
    return {static_cast<float>(column), static_cast<float>(row)};
}

engine::Vec2 UIBoard::getColRowOfBlock(const UIBlock* v) const {
    if (v == nullptr) {
        return kNoCell;
    }
    const engine::Vec2 world = v->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    return getColRowByPosition(convertToNodeSpace(world));
}
