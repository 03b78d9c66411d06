// BonusBlockArea: storing the gift piece with a recomputed size, clearing, assign and its dump.
#include "model/BonusBlockArea.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fills slots 0 and 2 only. setBlockAt does not update the size, so width and height are still 0
// when the piece is handed over.
Group unsizedDiagonal() {
    Group piece;
    piece.setBlockAt(Block(eBlockTypeNormal, eBlockNum3), 0);
    piece.setBlockAt(Block(eBlockTypeNormal, eBlockNum4), 2);
    piece.rotation = 1;
    piece.isAds = true;
    return piece;
}

TEST(BonusBlockAreaTest, SetBonusGroupStoresASizedCopy) {
    BonusBlockArea area;
    EXPECT_TRUE(area.getBonusGroup().isEmpty());
    area.setBonusGroup(unsizedDiagonal());
    const Group stored = area.getBonusGroup();
    EXPECT_EQ(stored.blocks, unsizedDiagonal().blocks);
    EXPECT_EQ(stored.rotation, 1);
    EXPECT_TRUE(stored.isAds);
    // The piece came in as 0 x 0, so the 2 x 2 must have been worked out while storing it.
    EXPECT_EQ(stored.width, 2);
    EXPECT_EQ(stored.height, 2);
}

TEST(BonusBlockAreaTest, ClearKeepsSizeAndAssignRecomputesIt) {
    BonusBlockArea area;
    area.setBonusGroup(unsizedDiagonal());
    area.clear();
    EXPECT_TRUE(area.getBonusGroup().isEmpty());
    EXPECT_EQ(area.getBonusGroup().rotation, 0);
    // Clearing empties the slots and resets the rotation, but the ads flag and the old width of 2
    // remain.
    EXPECT_TRUE(area.getBonusGroup().isAds);
    EXPECT_EQ(area.getBonusGroup().width, 2);

    BonusBlockArea copy;
    copy.assign(area);
    EXPECT_TRUE(copy.getBonusGroup().isEmpty());
    // The cleared area still reports width 2, yet its copy reports 0: assign derives the size from
    // the slots, which are empty, instead of copying the stored one.
    EXPECT_EQ(copy.getBonusGroup().width, 0);

    BonusBlockArea filled;
    filled.group = unsizedDiagonal(); // unsized on purpose
    copy.assign(filled);
    EXPECT_EQ(copy.getBonusGroup().blocks, unsizedDiagonal().blocks);
    EXPECT_EQ(copy.getBonusGroup().matrixSize(), 4);
}

TEST(BonusBlockAreaTest, LogGroupShowsAllFourSlotsOrNull) {
    BonusBlockArea area;
    {
        // The inner scope ends this capture before the second one starts, so each sees only its
        // own call.
        testsupport::LogCapture log;
        area.logGroup();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"--- bonus area ---", " null "}));
    }
    area.setBonusGroup(unsizedDiagonal());
    testsupport::LogCapture log;
    area.logGroup();
    // Slots are printed in order 0 to 3, and the unfilled slots 1 and 3 show as -1.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"--- bonus area ---", "group : \t 3\t -1\t 4\t -1"}));
}

} // namespace
