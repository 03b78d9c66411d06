// The gift piece, the tutorial script and how init sets a game up for each strategy.
#include "state/BlockDataManager.h"
#include "state/GiftGenerator.h"
#include "state/SaveFile.h"
#include "state/TutorialScript.h"
#include "support/GameCoreTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

// Covers the pieces and boards that do not come from ordinary dealing: the random gift, the
// scripted tutorial steps and the state init leaves behind. The generator and the script are first
// checked on their own, then through BlockDataManager, which installs a step's board, middle piece
// and hints together. The manager tests choose a random type first, since the setup depends on it,
// and set the step number before asking for that step.
class GiftAndTutorialTest : public testsupport::GameCoreTest {};

// Reduces hints to plain coordinates so they can be compared with short lists. The order is kept,
// so a hint list with the right cells in another order does not match.
std::vector<std::pair<int, int>> cellsOf(const std::vector<MVec2>& list) {
    std::vector<std::pair<int, int>> cells;
    for (const MVec2& entry : list) {
        cells.emplace_back(entry.x, entry.y);
    }
    return cells;
}

// The board is 6 by 6, so the blocks are whatever is left of 36 cells once the free ones are taken
// away.
int blockCount(const Board& board) {
    return 36 - board.getFreeBlockCount();
}

TEST_F(GiftAndTutorialTest, GiftIsASixALineOrAGoldenSquareLockedAndUnrotated) {
    std::map<int, int> kinds;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const Group gift = GiftGenerator::makeGiftGroup();
        EXPECT_TRUE(gift.isAds);
        EXPECT_EQ(gift.rotation, 0);
        const Block first = gift.blocks[0];
        // Tallied by the first block's number, which alone tells the three kinds of gift apart.
        ++kinds[first.num];
        if (first.num == eBlockNumGolden) {
            EXPECT_EQ(gift.getBlockCount(), 4);
            for (const Block& block : gift.blocks) {
                EXPECT_EQ(block, Block(eBlockTypeGolden, eBlockNumGolden));
            }
        } else if (first.num == eBlockNumLine) {
            EXPECT_EQ(gift.getBlockCount(), 1);
            EXPECT_EQ(first.type, eBlockTypeLine);
        } else {
            EXPECT_EQ(gift.getBlockCount(), 1);
            EXPECT_EQ(first, Block(eBlockTypeNormal, eBlockNum6));
        }
    }
    // Checked first because a kind that is never drawn has no entry in the map, and the loop below
    // would pass over it.
    ASSERT_EQ(kinds.size(), 3u);
    for (const auto& [num, count] : kinds) {
        // With 6000 draws the standard deviation of a share of one third is about 0.006, so 0.025
        // leaves roughly four of them before chance alone fails the test.
        EXPECT_NEAR(static_cast<double>(count) / draws, 1.0 / 3.0, 0.025) << "gift " << num;
    }
}

TEST_F(GiftAndTutorialTest, HintCellsOfEachStep) {
    using Cells = std::vector<std::pair<int, int>>;
    // Steps 4 and -1 lie outside the script on either side and must give no hints rather than
    // fail.
    const std::pair<int, Cells> cases[] = {
        {0, {{3, 3}}}, {1, {{3, 3}, {3, 2}, {2, 2}}},
        {2, {{3, 3}}}, {3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {4, {}},       {-1, {}},
    };
    for (const auto& [step, cells] : cases) {
        const std::vector<MVec2> hints = TutorialScript::hintCells(step);
        EXPECT_EQ(cellsOf(hints), cells) << "step " << step;
        for (const MVec2& hint : hints) {
            EXPECT_EQ(hint.num, eBlockNumHint);
            EXPECT_EQ(hint.step, 0);
            EXPECT_EQ(hint.fromX, -1);
        }
    }
}

TEST_F(GiftAndTutorialTest, StepTwoBoardIsSymmetricAndLeavesTheTargetFree) {
    Board board;
    TutorialScript::fillBoard(2, board);
    EXPECT_EQ(blockCount(board), 26);
    EXPECT_TRUE(board.isEmptyAt(3, 3));
    // Symmetric about the centre except for the two 6s, whose mirror cells are the target and
    // the cell below it.
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            if (board(x, y).num == eBlockNum6 || board(5 - x, 5 - y).num == eBlockNum6) {
                continue;
            }
            EXPECT_EQ(board(x, y), board(5 - x, 5 - y)) << x << "," << y;
        }
    }
    EXPECT_EQ(board.getBlocksOf(eBlockNum6).size(), 2u);
    EXPECT_EQ(board.getBlocksOf(eBlockNum5).size(), 8u);
    // The 6 dropped on the target joins the two 6s: an M block.
    board.addBlockAt(3, 3, Block(eBlockTypeNormal, eBlockNum6));
    // The result includes the dropped block's own cell, hence 3 and not 2.
    EXPECT_EQ(board.searchMergeList({}, MVec2(3, 3, 0, 6, 3, 3), 6).size(), 3u);
}

TEST_F(GiftAndTutorialTest, StepThreeBoardIsRandomSmallNumbers) {
    Board board;
    TutorialScript::fillBoard(3, board);
    // The fill is random, so only bounds can be checked: more than 12 blocks, yet at least one
    // cell left free.
    const int blocks = blockCount(board);
    EXPECT_GT(blocks, 12);
    EXPECT_LT(blocks, 36);
    for (const Block& block : board.blocks) {
        if (!block.isInvalidBlock()) {
            EXPECT_EQ(block.type, eBlockTypeNormal);
            EXPECT_GE(block.num, 1);
            EXPECT_LE(block.num, 4);
        }
    }
}

TEST_F(GiftAndTutorialTest, TutorialInitNeverReadsTheSaveFile) {
    // A resumable saved game must not leak into the tutorial.
    SavedGame saved;
    saved.currScore = 999;
    saved.board.addBlockAt(0, 0, Block(eBlockTypeNormal, eBlockNum5));
    // Saved under the path the manager itself names, before it is created. Had init loaded it, the
    // score would be 999 and a 5 would stand at 0,0.
    ASSERT_TRUE(SaveFile::write(BlockDataManager::saveFilePath(), saved));

    BlockDataManager manager;
    manager.setRandomType(eRandomTutorial);
    manager.init();
    EXPECT_EQ(manager.getTutStep(), 0);
    EXPECT_EQ(cellsOf(manager.getHintBlocks()), (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(blockCount(manager.getBoard()), 3);
    EXPECT_EQ(manager.getBoard()(1, 3), Block(eBlockTypeNormal, eBlockNum1));
    EXPECT_TRUE(manager.getWaitingQueueArea().at(0).isEmpty());
    EXPECT_EQ(manager.getWaitingQueueArea().at(1).getGroupType(), eGroupSingle);
    EXPECT_TRUE(manager.getWaitingQueueArea().at(2).isEmpty());
    EXPECT_TRUE(manager.getBonusBlockArea().getBonusGroup().isEmpty());
    EXPECT_EQ(manager.getCurrScore(), 0);
    EXPECT_EQ(manager.getBonusBlockCount(), 0);
    EXPECT_EQ(manager.getCollectedGroup(), 0);
    // This counter is separate from the board's own count: three cells already hold blocks, yet it
    // stays at 36.
    EXPECT_EQ(manager.getFreeBlockCount(), 36);
    EXPECT_EQ(manager.getCreatableNum(), 2);
}

TEST_F(GiftAndTutorialTest, NextTutorialStepInstallsItsBoardPieceAndHints) {
    BlockDataManager manager;
    manager.setRandomType(eRandomTutorial);
    manager.init();
    // initNextTutorial does not move the step on by itself; it installs whichever step is set at
    // the time of the call.
    manager.setTutStep(1);
    manager.initNextTutorial();

    const Board board = manager.getBoard();
    EXPECT_EQ(blockCount(board), 6);
    EXPECT_EQ(board.getBlocksOf(eBlockNum1).size(), 6u);
    const Group triple = manager.getWaitingQueueArea().at(1);
    EXPECT_EQ(triple.getGroupType(), eGroupTriple);
    // The rotation has to agree with the hints: the piece cannot be turned to fit, so this
    // orientation must cover 3,3, 3,2 and 2,2.
    EXPECT_EQ(triple.rotation, 2);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(triple.blocks[slot], Block(eBlockTypeNormal, eBlockNum1));
    }
    EXPECT_TRUE(manager.getWaitingQueueArea().at(0).isEmpty());
    EXPECT_TRUE(manager.getWaitingQueueArea().at(2).isEmpty());
    EXPECT_EQ(cellsOf(manager.getHintBlocks()),
              (std::vector<std::pair<int, int>>{{3, 3}, {3, 2}, {2, 2}}));
}

TEST_F(GiftAndTutorialTest, StepThreePieceIsALockedSquareAndLaterStepsAreEmpty) {
    BlockDataManager manager;
    manager.setRandomType(eRandomTutorial);
    // Jumps straight to step 3 without init, so installing a step does not rely on the earlier
    // ones having run.
    manager.setTutStep(3);
    manager.initNextTutorial();
    const Group square = manager.getWaitingQueueArea().at(1);
    EXPECT_EQ(square.getGroupType(), eGroupSquare);
    EXPECT_TRUE(square.isAds);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(square.blocks[slot].num, slot + 1);
    }

    // The same manager still holds the board, square and hints of step 3, so this also shows that
    // a step past the last one clears them.
    manager.setTutStep(4);
    manager.initNextTutorial();
    EXPECT_EQ(manager.getBoard().getFreeBlockCount(), 36);
    EXPECT_TRUE(manager.getHintBlocks().empty());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(manager.getWaitingQueueArea().at(slot).isEmpty());
    }
}

TEST_F(GiftAndTutorialTest, AfterTutorialSwitchesToVarekWithFreshCounters) {
    BlockDataManager manager;
    manager.setRandomType(eRandomTutorial);
    // The four counters are moved away from their starting values first; otherwise the checks
    // after the call would pass even if it reset nothing.
    manager.setBonusBlockCount(3);
    manager.setCollectedGroup(8);
    manager.setFreeBlockCount(12);
    manager.setCreatableNum(6);
    manager.initAfterTutorial();
    EXPECT_EQ(manager.getRandomType(), eRandomVarek);
    EXPECT_EQ(manager.getBonusBlockCount(), 0);
    EXPECT_EQ(manager.getCollectedGroup(), 0);
    EXPECT_EQ(manager.getFreeBlockCount(), 36);
    EXPECT_EQ(manager.getCreatableNum(), 2);
}

TEST_F(GiftAndTutorialTest, NewNormalGameHasAnEmptyBoardThreePiecesAndALockedGift) {
    // Both strategies have to leave the same kind of start behind, although the pieces they deal
    // differ.
    for (ERandomType type : {eRandomLomir, eRandomVarek}) {
        BlockDataManager manager;
        manager.setRandomType(type);
        manager.init();
        EXPECT_EQ(manager.getBoard().getFreeBlockCount(), 36);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_FALSE(manager.getWaitingQueueArea().at(slot).isEmpty()) << "slot " << slot;
        }
        EXPECT_TRUE(manager.getBonusBlockArea().getBonusGroup().isAds);
        EXPECT_FALSE(manager.getBonusBlockArea().getBonusGroup().isEmpty());
        // The counter is 27 while the board has 36 free cells: it no longer mirrors the board once
        // the opening pieces have been dealt.
        EXPECT_EQ(manager.getFreeBlockCount(), 27);
        EXPECT_EQ(manager.getComboCount(), 0);
        EXPECT_EQ(manager.getChanceCount(), 0);
    }
}

} // namespace
