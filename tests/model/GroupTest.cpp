// Group: construction, the size and shape rules, rotation, the recomputing init and derived pieces.
#include "model/Group.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Size = std::pair<float, float>;

// A piece filled slot by slot the way generators do it: sizes are not recomputed yet.
Group pieceWithSlots(const std::vector<int>& slots, int rotation = 0) {
    // Each block's number is its slot plus one, so a block that ends up in the wrong slot is
    // noticed. The rotation is set directly, without rotate(), which would also store a size.
    Group piece;
    for (int slot : slots) {
        piece.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(slot + 1)), slot);
    }
    piece.rotation = rotation;
    return piece;
}

// Turns the integer fields into the float pair that calculateSize returns. Exact comparison works
// because the sizes are small whole numbers.
Size storedSize(const Group& piece) {
    return {static_cast<float>(piece.width), static_cast<float>(piece.height)};
}

TEST(GroupTest, DefaultIsAnEmptyUnrotatedPieceOfNoSize) {
    const Group piece;
    EXPECT_EQ(piece.rotation, 0);
    EXPECT_FALSE(piece.isAds);
    EXPECT_EQ(piece.width, 0);
    EXPECT_EQ(piece.height, 0);
    for (const Block& block : piece.blocks) {
        EXPECT_EQ(block, Block());
    }
    EXPECT_TRUE(piece.isEmpty());
    EXPECT_EQ(piece.getGroupType(), eGroupNone);
}

// These offsets fix the order and width of the fields. Adding, moving or resizing one ahead of
// blocks shifts the others and breaks the record layout.
TEST(GroupTest, FieldsFollowThePieceRecordLayout) {
    EXPECT_EQ(offsetof(Group, rotation), 0u);
    EXPECT_EQ(offsetof(Group, isAds), 4u);
    EXPECT_EQ(offsetof(Group, width), 8u);
    EXPECT_EQ(offsetof(Group, height), 12u);
    EXPECT_EQ(offsetof(Group, blocks), 16u);
}

// Only the parity of the rotation affects the size, so two sizes per shape cover all four
// rotations.
struct ShapeCase {
    std::vector<int> slots;
    EGroupType type;
    Size evenSize;
    Size oddSize;
};

TEST(GroupTest, ShapeAndSizeFollowTheFilledSlotsAndRotation) {
    // The shape depends on which slots are filled as well as on how many. Slots {0, 1} and {0, 3}
    // make a domino, while {0, 2} and {1, 2} make a diagonal.
    const std::vector<ShapeCase> cases = {
        {{}, eGroupNone, {0, 0}, {0, 0}},
        {{0}, eGroupSingle, {1, 1}, {1, 1}},
        {{2}, eGroupSingle, {1, 1}, {1, 1}},
        {{0, 1}, eGroupDomino, {2, 1}, {1, 2}},
        {{0, 3}, eGroupDomino, {2, 1}, {1, 2}},
        {{0, 2}, eGroupDiagonal, {2, 2}, {2, 2}},
        {{1, 2}, eGroupDiagonal, {2, 2}, {2, 2}},
        {{0, 1, 2}, eGroupTriple, {2, 2}, {2, 2}},
        {{0, 1, 2, 3}, eGroupSquare, {2, 2}, {2, 2}},
    };
    for (const ShapeCase& c : cases) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(testing::Message() << "slots " << testing::PrintToString(c.slots)
                                            << " rotation " << rotation);
            Group piece = pieceWithSlots(c.slots, rotation);
            const Size expected = rotation % 2 == 0 ? c.evenSize : c.oddSize;
            EXPECT_EQ(piece.getGroupType(), c.type);
            EXPECT_EQ(piece.getBlockCount(), static_cast<int>(c.slots.size()));
            EXPECT_EQ(piece.isEmpty(), c.slots.empty());
            // calculateCurrentSize returns the size and also stores it in the piece. It has to run
            // before the next two checks, because the stored size and matrixSize are still zero
            // until then.
            EXPECT_EQ(piece.calculateCurrentSize(), expected);
            EXPECT_EQ(storedSize(piece), expected);
            EXPECT_EQ(piece.matrixSize(), static_cast<int>(expected.first * expected.second));
            EXPECT_EQ(Group::calculateSize(rotation, c.type), expected);
        }
    }
}

TEST(GroupTest, CalculateSizeOfEveryShapeAtEveryRotation) {
    struct Case {
        EGroupType type;
        int rotation;
        Size size;
    };
    // Negative rotations count by parity too: a domino at -1 stands as 1 x 2 and at -2 lies as 2 x
    // 1. In C++ -1 % 2 is -1, so a test for "== 1" would miss the odd negative ones. Values
    // outside the known shapes give 0 x 0.
    const std::vector<Case> cases = {
        {eGroupNone, 0, {0, 0}},
        {eGroupSingle, 1, {1, 1}},
        {eGroupDomino, 0, {2, 1}},
        {eGroupDomino, 1, {1, 2}},
        {eGroupDomino, 2, {2, 1}},
        {eGroupDomino, 3, {1, 2}},
        {eGroupDomino, -1, {1, 2}},
        {eGroupDomino, -2, {2, 1}},
        {eGroupDiagonal, 3, {2, 2}},
        {eGroupTriple, 1, {2, 2}},
        {eGroupSquare, 2, {2, 2}},
        {static_cast<EGroupType>(6), 0, {0, 0}},
        {static_cast<EGroupType>(-1), 1, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Group::calculateSize(c.rotation, c.type), c.size)
            << "type " << c.type << " rotation " << c.rotation;
    }
}

TEST(GroupTest, RotateRunsThroughThreeTwoOneZeroAndResizes) {
    Group domino = pieceWithSlots({0, 1});
    // rotate() counts down and wraps from 0 to 3. The domino starts without a size, so the 1 x 2
    // after the first turn shows that rotate() computes it itself.
    const std::vector<std::pair<int, Size>> expected = {
        {3, {1, 2}}, {2, {2, 1}}, {1, {1, 2}}, {0, {2, 1}}};
    for (const auto& step : expected) {
        domino.rotate();
        EXPECT_EQ(domino.rotation, step.first);
        EXPECT_EQ(storedSize(domino), step.second);
    }
}

TEST(GroupTest, FourRotationsRestoreRotationAndSizeOfEveryShape) {
    for (const std::vector<int>& slots :
         std::vector<std::vector<int>>{{0}, {0, 1}, {0, 2}, {0, 1, 2}, {0, 1, 2, 3}}) {
        for (int start = 0; start < 4; ++start) {
            Group piece = pieceWithSlots(slots, start);
            // The builder leaves the size at zero while rotate() fills it in, so the size is
            // worked out before the snapshot is taken.
            piece.calculateCurrentSize();
            const Group before = piece;
            for (int i = 0; i < 4; ++i) {
                piece.rotate();
            }
            EXPECT_EQ(piece.rotation, before.rotation);
            EXPECT_EQ(storedSize(piece), storedSize(before));
            // A turn is recorded in the rotation; after the full circle each block is back in, or
            // still in, its own slot.
            EXPECT_EQ(piece.blocks, before.blocks);
        }
    }
}

TEST(GroupTest, InitReplacesEverythingAndRecomputesTheSize) {
    // The target starts with all four slots filled and the source with two, so slots 2 and 3 must
    // be emptied by init and not merely left unwritten.
    Group target = pieceWithSlots({0, 1, 2, 3});
    target.calculateCurrentSize();
    Group source = pieceWithSlots({0, 1}, 3);
    source.isAds = true;
    ASSERT_EQ(source.width, 0); // filled by setBlockAt, so still unsized

    target.init(source);

    EXPECT_EQ(target.blocks, source.blocks);
    EXPECT_EQ(target[2], Block());
    EXPECT_EQ(target.rotation, 3);
    EXPECT_TRUE(target.isAds);
    // The source still says 0 x 0. The result is 1 x 2 because a domino at the odd rotation 3
    // stands upright.
    EXPECT_EQ(storedSize(target), Size(1, 2));
}

// Assignment is the recomputing one, so a piece filled slot by slot is sized on the way in.
TEST(GroupTest, AssignmentRecomputesTheSizeLikeInit) {
    Group source = pieceWithSlots({0, 1, 2}, 1);
    source.isAds = true;
    ASSERT_EQ(source.width, 0);
    Group assigned;
    assigned = source;
    Group initialised;
    initialised.init(source);
    EXPECT_EQ(storedSize(assigned), Size(2, 2));
    EXPECT_EQ(storedSize(assigned), storedSize(initialised));
    EXPECT_EQ(assigned.blocks, source.blocks);
    EXPECT_EQ(assigned.rotation, 1);
    EXPECT_TRUE(assigned.isAds);
    // The reference names the same object, so the next line is a self-assignment, which must keep
    // the blocks and the 2 x 2 size.
    Group& self = assigned;
    assigned = self;
    EXPECT_EQ(storedSize(assigned), Size(2, 2));
}

TEST(GroupTest, InitFromItselfKeepsTheBlocksAndFixesTheSize) {
    Group piece = pieceWithSlots({0, 1, 2}, 1);
    // Source and target are one object here. If init emptied its slots before reading the source,
    // the triple would be lost and the size would drop to 0 x 0.
    piece.init(piece);
    EXPECT_EQ(piece.getGroupType(), eGroupTriple);
    EXPECT_EQ(piece.rotation, 1);
    EXPECT_EQ(storedSize(piece), Size(2, 2));
}

TEST(GroupTest, ClearEmptiesSlotsAndRotationButKeepsSizeAndAds) {
    Group piece = pieceWithSlots({0, 1}, 1);
    piece.isAds = true;
    piece.calculateCurrentSize();
    piece.clear();
    EXPECT_TRUE(piece.isEmpty());
    EXPECT_EQ(piece.rotation, 0);
    EXPECT_TRUE(piece.isAds);
    // The size is the one computed at rotation 1 before clearing. Code that needs the size of the
    // cleared piece has to call calculateCurrentSize again.
    EXPECT_EQ(storedSize(piece), Size(1, 2));
}

TEST(GroupTest, SetBlockAtIgnoresBadIndicesAndLeavesTheSize) {
    Group piece;
    // Valid slots are 0 to 3, so these two calls just miss either end and are dropped without
    // effect.
    piece.setBlockAt(Block(eBlockTypeNormal, eBlockNum4), 4);
    piece.setBlockAt(Block(eBlockTypeNormal, eBlockNum4), -1);
    EXPECT_TRUE(piece.isEmpty());

    piece.setBlockAt(Block(eBlockTypeNormal, eBlockNum4), 3);
    EXPECT_EQ(piece[3], Block(eBlockTypeNormal, eBlockNum4));
    EXPECT_EQ(piece.getBlockCount(), 1);
    // The piece now has one block but still measures 0 x 0. Filling slots must be followed by a
    // step that sizes the piece, such as calculateCurrentSize, init or assignment.
    EXPECT_EQ(storedSize(piece), Size(0, 0));
}

TEST(GroupTest, IndexOutsideTheSlotsReadsAsEmpty) {
    const Group piece = pieceWithSlots({0, 1, 2, 3});
    EXPECT_EQ(piece[0], Block(eBlockTypeNormal, eBlockNum1));
    // A bad index reads as a default Block, so the caller cannot tell it from an empty slot.
    EXPECT_EQ(piece[-1], Block());
    EXPECT_EQ(piece[4], Block());
}

TEST(GroupTest, ColumnAndRowOfAMatrixIndex) {
    struct Case {
        int id;
        int width;
        int column;
        int row;
    };
    // Column is id % width and row is id / width, so index 3 in width 2 is column 1, row 1. Width
    // 0, as an unsized piece has, must not cause a division by zero: the id comes back as the
    // column, with row 0.
    const std::vector<Case> cases = {{0, 2, 0, 0}, {1, 2, 1, 0}, {2, 2, 0, 1}, {3, 2, 1, 1},
                                     {1, 1, 0, 1}, {0, 1, 0, 0}, {3, 0, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Group::getColIdOf(c.id, c.width), c.column) << c.id << " in " << c.width;
        EXPECT_EQ(Group::getRowIdOf(c.id, c.width), c.row) << c.id << " in " << c.width;
    }
}

TEST(GroupTest, GoldenGroupPutsGoldenBlocksInTheSameSlots) {
    const Block golden(eBlockTypeGolden, eBlockNumGolden);
    for (const std::vector<int>& slots : std::vector<std::vector<int>>{{0, 1, 2}, {0, 2}}) {
        Group source = pieceWithSlots(slots, 2);
        source.isAds = true;
        const Group result = Group::getGoldenGroup(source);
        for (int i = 0; i < 4; ++i) {
            // Filled slots turn golden whatever they held, and empty ones stay empty, so the
            // result keeps the shape of the source.
            EXPECT_EQ(result[i], source[i] == Block() ? Block() : golden) << "slot " << i;
        }
        EXPECT_EQ(result.getGroupType(), source.getGroupType());
        EXPECT_EQ(result.rotation, 2);
        // The ads flag is not carried over, although the rotation is. The size is computed as
        // well, since the source had none.
        EXPECT_FALSE(result.isAds);
        EXPECT_EQ(storedSize(result), Size(2, 2));
    }
    // Compares the plain integers 2 and 9, so renumbering the golden type or number in the enums
    // fails here.
    EXPECT_EQ(Group::getGoldenGroup(pieceWithSlots({0, 1, 2}))[0].type, 2);
    EXPECT_EQ(Group::getGoldenGroup(pieceWithSlots({0, 1, 2}))[0].num, 9);
}

TEST(GroupTest, NoAdsGroupIsASizedCopyWithoutTheLock) {
    Group source = pieceWithSlots({0, 1}, 1);
    source.isAds = true;
    // Only the ads flag is dropped. The source was never sized, so the 1 x 2 of the upright domino
    // comes from getNoAdsGroup.
    const Group result = Group::getNoAdsGroup(source);
    EXPECT_EQ(result.blocks, source.blocks);
    EXPECT_EQ(result.rotation, 1);
    EXPECT_FALSE(result.isAds);
    EXPECT_EQ(storedSize(result), Size(1, 2));
}

} // namespace
