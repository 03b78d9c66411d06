// Slot geometry of pieces: where each slot lies in the piece matrix at each rotation, and back.
#include "model/Group.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Ring order bottom-left, bottom-right, top-right, top-left; matrix cells are (column, row)
// with row 0 at the bottom, so in a 2 x 2 matrix index 2 is top-left and 3 is top-right.
constexpr int kBL = 0;
constexpr int kBR = 1;
constexpr int kTL = 2;
constexpr int kTR = 3;

struct ShapeSample {
    EGroupType type;
    std::vector<int> slots;
};

const std::vector<ShapeSample>& everyShape() {
    static const std::vector<ShapeSample> shapes = {{eGroupSingle, {0}},
                                                    {eGroupDomino, {0, 1}},
                                                    {eGroupDiagonal, {0, 2}},
                                                    {eGroupTriple, {0, 1, 2}},
                                                    {eGroupSquare, {0, 1, 2, 3}}};
    return shapes;
}

Group pieceOf(const ShapeSample& shape) {
    Group source;
    for (int slot : shape.slots) {
        source.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(slot + 1)), slot);
    }
    Group piece;
    piece.init(source);
    return piece;
}

// The matrix index of slots 0..3; -1 where the shape has no such slot.
using SlotTable = std::array<int, 4>;

TEST(GroupSlotGeometryTest, MatrixIndexOfEverySlotAtEveryRotation) {
    const SlotTable ring0 = {kBL, kBR, kTR, kTL};
    const SlotTable ring1 = {kBR, kTR, kTL, kBL};
    const SlotTable ring2 = {kTR, kTL, kBL, kBR};
    const SlotTable ring3 = {kTL, kBL, kBR, kTR};
    struct Case {
        EGroupType type;
        std::array<SlotTable, 4> byRotation;
    };
    const std::vector<Case> cases = {
        {eGroupNone, {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}}},
        {eGroupSingle, {{{0, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1}}}},
        // Flat (2 x 1) at even rotations, standing (1 x 2) at odd ones.
        {eGroupDomino, {{{0, 1, -1, -1}, {0, 1, -1, -1}, {1, 0, -1, -1}, {1, 0, -1, -1}}}},
        {eGroupDiagonal, {{ring0, ring1, ring2, ring3}}},
        {eGroupTriple, {{ring0, ring1, ring2, ring3}}},
        {eGroupSquare, {{ring0, ring1, ring2, ring3}}},
    };
    for (const Case& c : cases) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (int slot = 0; slot < 4; ++slot) {
                EXPECT_EQ(Group::matrixIndexOfSlot(slot, rotation, c.type),
                          c.byRotation[static_cast<size_t>(rotation)][static_cast<size_t>(slot)])
                    << "type " << c.type << " rotation " << rotation << " slot " << slot;
            }
        }
    }
}

TEST(GroupSlotGeometryTest, UnrotatedShapesLieAsDrawn) {
    struct Cell {
        int column;
        int row;
        bool operator==(const Cell& other) const {
            return column == other.column && row == other.row;
        }
    };
    auto cellOf = [](int slot, EGroupType type) {
        const int width = static_cast<int>(Group::calculateSize(0, type).first);
        const int m = Group::matrixIndexOfSlot(slot, 0, type);
        return Cell{Group::getColIdOf(m, width), Group::getRowIdOf(m, width)};
    };
    // A triple covers bottom-left, bottom-right and top-right.
    EXPECT_EQ(cellOf(0, eGroupTriple), (Cell{0, 0}));
    EXPECT_EQ(cellOf(1, eGroupTriple), (Cell{1, 0}));
    EXPECT_EQ(cellOf(2, eGroupTriple), (Cell{1, 1}));
    // A diagonal covers bottom-left and top-right.
    EXPECT_EQ(cellOf(0, eGroupDiagonal), (Cell{0, 0}));
    EXPECT_EQ(cellOf(2, eGroupDiagonal), (Cell{1, 1}));
    // A domino lies flat with slot 0 on the left.
    EXPECT_EQ(Group::calculateSize(0, eGroupDomino), std::make_pair(2.0f, 1.0f));
    EXPECT_EQ(cellOf(0, eGroupDomino), (Cell{0, 0}));
    EXPECT_EQ(cellOf(1, eGroupDomino), (Cell{1, 0}));
}

// The slot at matrix indices 0..3; -1 where the matrix has no such index.
TEST(GroupSlotGeometryTest, SlotAtMatrixIndexForTheNegativeRotations) {
    struct Case {
        EGroupType type;
        // Rotations 0, -1, -2, -3.
        std::array<SlotTable, 4> byRotation;
    };
    const std::array<SlotTable, 4> ring = {
        {{0, 1, 3, 2}, {1, 2, 0, 3}, {2, 3, 1, 0}, {3, 0, 2, 1}}};
    const std::vector<Case> cases = {
        {eGroupNone, {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}}},
        {eGroupSingle, {{{0, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1}}}},
        {eGroupDomino, {{{0, 1, -1, -1}, {0, 1, -1, -1}, {1, 0, -1, -1}, {1, 0, -1, -1}}}},
        {eGroupDiagonal, ring},
        {eGroupTriple, ring},
        {eGroupSquare, ring},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            for (int m = 0; m < 4; ++m) {
                EXPECT_EQ(Group::slotAtMatrixIndex(m, -k, c.type),
                          c.byRotation[static_cast<size_t>(k)][static_cast<size_t>(m)])
                    << "type " << c.type << " rotation " << -k << " index " << m;
            }
        }
    }
}

TEST(GroupSlotGeometryTest, InverseUndoesTheForwardMapAtEveryRotation) {
    for (const ShapeSample& shape : everyShape()) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            const int cells = static_cast<int>(Group::calculateSize(rotation, shape.type).first *
                                               Group::calculateSize(rotation, shape.type).second);
            for (int slot = 0; slot < cells; ++slot) {
                const int m = Group::matrixIndexOfSlot(slot, rotation, shape.type);
                ASSERT_GE(m, 0);
                EXPECT_EQ(Group::slotAtMatrixIndex(m, rotation, shape.type), slot)
                    << "type " << shape.type << " rotation " << rotation;
                // A negative rotation names the same orientation as rotation + 4, except for
                // the domino, whose shift uses signed division (the table above covers it).
                if (shape.type != eGroupDomino) {
                    EXPECT_EQ(Group::slotAtMatrixIndex(m, rotation - 4, shape.type), slot)
                        << "type " << shape.type << " rotation " << rotation - 4;
                }
            }
        }
    }
}

// k calls of rotate() from rotation 0 give the orientation that the inverse names as -k. The
// domino's two upright orientations cover the same cells with its blocks swapped, so for it
// only the occupied cells must agree.
TEST(GroupSlotGeometryTest, NegativeRotationsCoverTheOrientationsReachedByRotate) {
    for (const ShapeSample& shape : everyShape()) {
        Group piece = pieceOf(shape);
        for (int k = 0; k < 4; ++k) {
            for (int m = 0; m < piece.matrixSize(); ++m) {
                const int afterTurns = Group::slotAtMatrixIndex(m, piece.rotation, shape.type);
                const int byInverse = Group::slotAtMatrixIndex(m, -k, shape.type);
                if (shape.type == eGroupDomino) {
                    EXPECT_EQ(piece[afterTurns].isInvalidBlock(), piece[byInverse].isInvalidBlock())
                        << "domino after " << k << " turns, index " << m;
                } else {
                    EXPECT_EQ(afterTurns, byInverse)
                        << "type " << shape.type << " after " << k << " turns, index " << m;
                }
            }
            piece.rotate();
        }
    }
}

TEST(GroupSlotGeometryTest, EachRotateTurnsEveryBlockAQuarterClockwise) {
    // Doubled offsets from the piece's centre keep half cells integral.
    struct Offset {
        int dx;
        int dy;
    };
    auto offsetOf = [](const Group& piece, int slot) {
        const int m = Group::matrixIndexOfSlot(slot, piece.rotation, piece.getGroupType());
        const int column = Group::getColIdOf(m, piece.width);
        const int row = Group::getRowIdOf(m, piece.width);
        return Offset{2 * column - (piece.width - 1), 2 * row - (piece.height - 1)};
    };
    for (const ShapeSample& shape : everyShape()) {
        Group piece = pieceOf(shape);
        for (int turn = 0; turn < 4; ++turn) {
            Group turned = piece;
            turned.rotate();
            for (int slot : shape.slots) {
                const Offset before = offsetOf(piece, slot);
                const Offset after = offsetOf(turned, slot);
                EXPECT_EQ(after.dx, before.dy) << "type " << shape.type << " from rotation "
                                               << piece.rotation << " slot " << slot;
                EXPECT_EQ(after.dy, -before.dx) << "type " << shape.type << " from rotation "
                                                << piece.rotation << " slot " << slot;
            }
            piece = turned;
        }
    }
}

TEST(GroupSlotGeometryTest, OutOfRangeInputsGiveMinusOne) {
    EXPECT_EQ(Group::matrixIndexOfSlot(-1, 0, eGroupSquare), -1);
    EXPECT_EQ(Group::matrixIndexOfSlot(4, 0, eGroupSquare), -1);
    EXPECT_EQ(Group::matrixIndexOfSlot(2, 1, eGroupDomino), -1);
    EXPECT_EQ(Group::matrixIndexOfSlot(1, 0, eGroupSingle), -1);
    EXPECT_EQ(Group::matrixIndexOfSlot(0, 0, static_cast<EGroupType>(42)), -1);
    EXPECT_EQ(Group::slotAtMatrixIndex(-1, 0, eGroupTriple), -1);
    EXPECT_EQ(Group::slotAtMatrixIndex(4, -3, eGroupTriple), -1);
    EXPECT_EQ(Group::slotAtMatrixIndex(2, -1, eGroupDomino), -1);
    EXPECT_EQ(Group::slotAtMatrixIndex(0, -2, eGroupNone), -1);
}

} // namespace
