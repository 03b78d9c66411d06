// WaitingQueueArea: storing pieces with recomputed sizes, bounds, clearing, assign and its dump.
#include "model/WaitingQueueArea.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Filled slot by slot like a generator does, so width and height are still 0.
Group unsizedPiece(const std::vector<std::pair<int, EBlockNum>>& slots, int rotation = 0) {
    Group piece;
    for (const auto& slot : slots) {
        // A pair is {slot, number}. Slots that are not named stay empty, which lets a test leave a
        // gap, as {0, ...}, {2, ...} does for a diagonal.
        piece.setBlockAt(Block(eBlockTypeNormal, slot.second), slot.first);
    }
    piece.rotation = rotation;
    return piece;
}

TEST(WaitingQueueAreaTest, StartsWithThreeEmptyPieces) {
    const WaitingQueueArea queue;
    for (int i = 0; i < WaitingQueueArea::kGroupCount; ++i) {
        EXPECT_TRUE(queue.at(i).isEmpty());
        EXPECT_EQ(queue.at(i).width, 0);
    }
}

TEST(WaitingQueueAreaTest, SetGroupAndInitGroupStoreWithRecomputedSize) {
    WaitingQueueArea queue;
    // Rotation 1 stands the two blocks upright, so the recomputed size is width 1 and height 2.
    // The same two slots at rotation 2 give 2 by 1 in AssignCopiesEveryPiece.
    const Group domino = unsizedPiece({{0, eBlockNum2}, {1, eBlockNum3}}, 1);
    queue.setGroup(0, domino);
    queue.initGroup(2, unsizedPiece({{0, eBlockNum4}}));

    EXPECT_EQ(queue.at(0).blocks, domino.blocks);
    EXPECT_EQ(queue.at(0).rotation, 1);
    EXPECT_EQ(queue.at(0).width, 1);
    EXPECT_EQ(queue.at(0).height, 2);
    // Piece 1 was never stored, so it shows that writing pieces 0 and 2 does not spill into their
    // neighbour.
    EXPECT_TRUE(queue.at(1).isEmpty());
    EXPECT_EQ(queue[2][0], Block(eBlockTypeNormal, eBlockNum4));
    EXPECT_EQ(queue[2].matrixSize(), 1);
}

TEST(WaitingQueueAreaTest, IndicesOutsideTheQueueAreIgnored) {
    WaitingQueueArea queue;
    const Group single = unsizedPiece({{0, eBlockNum5}});
    // Filling the queue with singles first means that a triple written to a clamped or wrapped
    // index would change a piece's type and be noticed.
    for (int i = 0; i < WaitingQueueArea::kGroupCount; ++i) {
        queue.setGroup(i, single);
    }
    const Group triple = unsizedPiece({{0, eBlockNum1}, {1, eBlockNum1}, {2, eBlockNum1}});
    queue.setGroup(3, triple);
    queue.setGroup(-1, triple);
    queue.initGroup(3, triple);
    for (int i = 0; i < WaitingQueueArea::kGroupCount; ++i) {
        EXPECT_EQ(queue.at(i).getGroupType(), eGroupSingle) << "piece " << i;
    }
    // Reading is as tolerant as writing: at and operator[] both hand back an empty piece for 3,
    // one past the last index, and for -1.
    for (int index : {3, -1}) {
        EXPECT_TRUE(queue.at(index).isEmpty());
        EXPECT_TRUE(queue[index].isEmpty());
        EXPECT_EQ(queue.at(index).width, 0);
    }
}

TEST(WaitingQueueAreaTest, ClearKeepsOldSizesAndAssignRecomputesThem) {
    WaitingQueueArea queue;
    Group locked = unsizedPiece({{0, eBlockNum2}, {1, eBlockNum2}, {2, eBlockNum6}});
    // isAds is neither a block nor a size, so it shows what clear and assign do with the rest of a
    // piece.
    locked.isAds = true;
    queue.setGroup(1, locked);
    queue.clear();
    EXPECT_TRUE(queue.at(1).isEmpty());
    EXPECT_TRUE(queue.at(1).isAds);
    // clear empties the slots but does not recompute, so the width of 2 from setGroup outlives the
    // blocks it measured. Do not use width to test for an empty piece; isEmpty is the test.
    EXPECT_EQ(queue.at(1).width, 2);

    WaitingQueueArea copy;
    // A block in the target's piece 0 makes sure that assign overwrites with emptiness instead of
    // skipping empty source pieces.
    copy.setGroup(0, unsizedPiece({{0, eBlockNum3}}));
    copy.assign(queue);
    EXPECT_TRUE(copy.at(0).isEmpty());
    EXPECT_TRUE(copy.at(1).isEmpty());
    EXPECT_TRUE(copy.at(1).isAds);
    // The source still reports width 2 for this piece, so a 0 can only come from recomputing after
    // the copy.
    EXPECT_EQ(copy.at(1).width, 0);
    EXPECT_EQ(copy.at(1).height, 0);
}

TEST(WaitingQueueAreaTest, AssignCopiesEveryPiece) {
    WaitingQueueArea source;
    source.setGroup(0, unsizedPiece({{0, eBlockNum1}, {2, eBlockNum2}}, 3));
    // Writing to groups directly bypasses the size calculation in setGroup, so the 2 by 1 expected
    // below must have been worked out by assign.
    source.groups[2] = unsizedPiece({{0, eBlockNum6}, {1, eBlockNum5}}, 2); // unsized on purpose
    WaitingQueueArea target;
    target.assign(source);
    EXPECT_EQ(target.at(0).blocks, source.at(0).blocks);
    EXPECT_EQ(target.at(0).rotation, 3);
    // Blocks in slots 0 and 2 with slot 1 empty form a diagonal, so the type depends on which
    // slots are filled and not just on their count.
    EXPECT_EQ(target.at(0).getGroupType(), eGroupDiagonal);
    EXPECT_TRUE(target.at(1).isEmpty());
    EXPECT_EQ(target.at(2).blocks, source.at(2).blocks);
    EXPECT_EQ(target.at(2).width, 2);
    EXPECT_EQ(target.at(2).height, 1);
}

TEST(WaitingQueueAreaTest, LogQueueListsTheFirstBlockCountSlotsOfEachPiece) {
    WaitingQueueArea queue;
    queue.setGroup(0, unsizedPiece({{0, eBlockNum3}, {1, eBlockNum4}, {2, eBlockNum5}}));
    // A diagonal has two blocks, so the dump shows slots 0 and 1, not slot 2.
    queue.setGroup(2, unsizedPiece({{0, eBlockNum6}, {2, eBlockNum1}}));
    testsupport::LogCapture log;
    queue.logQueue();
    // A piece without blocks prints null, and an empty slot inside the printed range prints -1.
    // Piece 2 therefore shows 6 from slot 0 and -1 from slot 1, while its block in slot 2 is left
    // out.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"--- queue ---", "group 0\t 3\t 4\t 5",
                                                     "group 1\tnull", "group 2\t 6\t -1"}));
}

} // namespace
