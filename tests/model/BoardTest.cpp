// Board grid: storage order, bounds, adding and removing, free cells, number look-ups and the
// matrix dump.
#include "model/Board.h"

#include "model/MVec2Entries.h"
#include "support/LogCapture.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltests::Entry;

using modeltests::entriesOf;
using modeltests::entryOf;

Block normal(EBlockNum num) {
    return Block(eBlockTypeNormal, num);
}

// The numbers run through 1 + (x + y) % 6, so each cell gets a value from 1 to 6 and none stays
// empty. A cell differs from its direct neighbours: (2, 3) holds 6, while (2, 4) and (3, 3) hold
// 1.
Board fullBoard() {
    Board board;
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            board.addBlockAt(x, y, normal(static_cast<EBlockNum>(1 + (x + y) % 6)));
        }
    }
    return board;
}

// Walks the raw storage instead of asking isEmptyAt, so a write that lands in the wrong cell is
// seen wherever it ends up.
bool everyCellEmpty(const Board& board) {
    for (const Block& block : board.blocks) {
        if (block != Block()) {
            return false;
        }
    }
    return true;
}

// Off-board positions, including the two that would alias a real cell in column-major storage:
// (0, 6) sits where (1, 0) is stored and (1, -1) where (0, 5) is.
const std::vector<std::pair<int, int>> kOffBoard = {{-1, 0}, {6, 0},  {0, -1}, {0, 6},
                                                    {1, -1}, {-1, 5}, {6, 6},  {-1, -1}};

TEST(BoardTest, NewBoardHasThirtySixEmptyCells) {
    const Board board;
    EXPECT_TRUE(everyCellEmpty(board));
    EXPECT_EQ(board.getFreeBlockCount(), 36);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            EXPECT_TRUE(board.isEmptyAt(x, y)) << x << "," << y;
        }
    }
}

// A cell's index is x * 6 + y, so (2, 3) lies at 2 * 6 + 3 = 15 and (5, 5) at 35, the last one.
// Code that reads blocks directly depends on this order.
TEST(BoardTest, CellsAreStoredColumnByColumnFromTheBottom) {
    struct Case {
        int x;
        int y;
        size_t index;
    };
    const std::vector<Case> cases = {{0, 0, 0},  {0, 1, 1},  {0, 5, 5}, {1, 0, 6},
                                     {2, 3, 15}, {5, 0, 30}, {5, 5, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        // Each case needs a fresh board: the count of 35 holds only if exactly one cell was
        // filled, and a shared board would lose one more free cell per case.
        Board board;
        board.addBlockAt(c.x, c.y, normal(eBlockNum4));
        EXPECT_EQ(Board::indexOf(c.x, c.y), static_cast<int>(c.index));
        EXPECT_EQ(board.blocks[c.index], normal(eBlockNum4));
        EXPECT_EQ(board(c.x, c.y), normal(eBlockNum4));
        EXPECT_EQ(board.getFreeBlockCount(), 35);
    }
}

TEST(BoardTest, ValidPositionsAreZeroToFiveInBothCoordinates) {
    const std::vector<std::pair<int, int>> valid = {{0, 0}, {5, 0}, {0, 5}, {5, 5}, {2, 3}};
    for (const auto& cell : valid) {
        EXPECT_TRUE(Board::isValidPos(cell.first, cell.second)) << cell.first << "," << cell.second;
        // The extra 7 and 3 fill fields other than the position and must not affect the result.
        EXPECT_TRUE(Board::isValidPos(MVec2(cell.first, cell.second, 7, 3)));
    }
    for (const auto& cell : kOffBoard) {
        EXPECT_FALSE(Board::isValidPos(cell.first, cell.second))
            << cell.first << "," << cell.second;
        EXPECT_FALSE(Board::isValidPos(MVec2(cell.first, cell.second)));
    }
}

// One board serves all positions because every write here must be dropped. A single stray write
// would fail the check that follows it.
TEST(BoardTest, OffBoardCellsAreNeitherEmptyNorWritable) {
    Board board;
    for (const auto& cell : kOffBoard) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.first << "," << cell.second);
        // Off the board, isEmptyAt answers false while operator() returns the same default Block
        // as an empty cell. To learn whether a cell can be filled, ask isEmptyAt and don't compare
        // the block that was read.
        EXPECT_FALSE(board.isEmptyAt(cell.first, cell.second));
        EXPECT_FALSE(board.isEmptyAt(MVec2(cell.first, cell.second)));
        EXPECT_EQ(board(cell.first, cell.second), Block());
        board.addBlockAt(cell.first, cell.second, normal(eBlockNum2));
        EXPECT_TRUE(everyCellEmpty(board));
    }
}

TEST(BoardTest, RemovingOffBoardCellsLeavesAFullBoardFull) {
    for (const auto& cell : kOffBoard) {
        // Starting full makes a wrong removal visible. Without a bounds check, removing (0, 6)
        // would clear index 6, which is cell (1, 0), and the free count would rise to 1.
        Board board = fullBoard();
        board.removeBlockAt(cell.first, cell.second);
        EXPECT_EQ(board.getFreeBlockCount(), 0) << cell.first << "," << cell.second;
    }
}

TEST(BoardTest, AddBlockAtNeverOverwritesAnOccupiedCell) {
    Board board;
    // The first block must survive both a different block and an empty one. Adding Block() is
    // therefore no way to erase a cell; that takes removeBlockAt or clear.
    board.addBlockAt(3, 4, normal(eBlockNum5));
    board.addBlockAt(3, 4, Block(eBlockTypeGolden, eBlockNumGolden));
    board.addBlockAt(3, 4, Block());
    EXPECT_EQ(board(3, 4), normal(eBlockNum5));
    EXPECT_FALSE(board.isEmptyAt(3, 4));
    EXPECT_FALSE(board.isEmptyAt(MVec2(3, 4)));
    EXPECT_EQ(board.getFreeBlockCount(), 35);
}

TEST(BoardTest, RemoveBlockAtEmptiesOnlyThatCell) {
    Board board = fullBoard();
    board.removeBlockAt(2, 3);
    EXPECT_TRUE(board.isEmptyAt(2, 3));
    EXPECT_EQ(board.getFreeBlockCount(), 1);
    // (2, 4) is the next index in storage and (3, 3) is one column, or six indices, further on.
    // Both are compared with a fresh full board to show that the removal touched neither.
    EXPECT_EQ(board(2, 4), fullBoard()(2, 4));
    EXPECT_EQ(board(3, 3), fullBoard()(3, 3));

    // Removing a cell that is already empty changes nothing, so the free count stays at 1.
    board.removeBlockAt(2, 3);
    EXPECT_EQ(board.getFreeBlockCount(), 1);

    // Once removed, the cell accepts a new block, which addBlockAt would have refused while the
    // old one was there.
    board.addBlockAt(2, 3, Block(eBlockTypeLine, eBlockNumLine));
    EXPECT_EQ(board(2, 3), Block(eBlockTypeLine, eBlockNumLine));
    EXPECT_EQ(board.getFreeBlockCount(), 0);
}

TEST(BoardTest, ACellIsEmptyOnlyWhenBothFieldsAreNone) {
    Board board;
    // Each of these two cells has just one field set. Both count as occupied, which leaves 36 - 2
    // = 34 free cells.
    board.blocks[static_cast<size_t>(Board::indexOf(1, 1))] =
        Block(eBlockTypeNormal, eBlockNumNone);
    board.blocks[static_cast<size_t>(Board::indexOf(4, 2))] = Block(eBlockTypeNone, eBlockNum3);
    EXPECT_FALSE(board.isEmptyAt(1, 1));
    EXPECT_FALSE(board.isEmptyAt(4, 2));
    EXPECT_EQ(board.getFreeBlockCount(), 34);

    // addBlockAt follows the same rule as isEmptyAt: a typed block without a number still holds
    // its cell, so the 6 is turned away.
    board.addBlockAt(1, 1, normal(eBlockNum6));
    EXPECT_EQ(board(1, 1), Block(eBlockTypeNormal, eBlockNumNone));
}

TEST(BoardTest, ClearEmptiesEveryCell) {
    Board board = fullBoard();
    // Clearing proves something only if the board was full beforehand, hence the hard stop here.
    ASSERT_EQ(board.getFreeBlockCount(), 0);
    board.clear();
    EXPECT_TRUE(everyCellEmpty(board));
    EXPECT_EQ(board.getFreeBlockCount(), 36);
}

TEST(BoardTest, AssignmentCopiesAllCellsIncludingEmptyOnes) {
    Board source;
    source.addBlockAt(0, 0, normal(eBlockNum1));
    source.addBlockAt(5, 5, Block(eBlockTypeHint, eBlockNumHint));
    // The target starts full so that the empty cells of the source matter too. If assignment
    // skipped them, the old blocks would remain and the free count would be 0 instead of 34.
    Board target = fullBoard();

    target = source;
    EXPECT_EQ(target.blocks, source.blocks);
    EXPECT_EQ(target.getFreeBlockCount(), 34);

    // Changing the target afterwards must leave the source alone, which shows that the two boards
    // share no cells.
    target.removeBlockAt(0, 0);
    EXPECT_EQ(source(0, 0), normal(eBlockNum1));
}

// A board with 3s at (1, 2), (1, 4), (4, 0) and a golden-typed 3 at (2, 5): the first in scan
// order is (1, 2), while a row-first walk would find (4, 0) and a top-down one (1, 4).
Board boardWithThrees() {
    // The blocks are added in an order that differs from the scan order, so a look-up that
    // returned them as inserted would fail.
    Board board;
    board.addBlockAt(4, 0, normal(eBlockNum3));
    board.addBlockAt(1, 4, normal(eBlockNum3));
    board.addBlockAt(2, 5, Block(eBlockTypeGolden, eBlockNum3));
    board.addBlockAt(1, 2, normal(eBlockNum3));
    board.addBlockAt(0, 3, normal(eBlockNum4));
    board.addBlockAt(3, 1, Block(eBlockTypeLine, eBlockNumLine));
    return board;
}

TEST(BoardTest, ContainBlockFindsTheLeftmostThenLowestCell) {
    const Board board = boardWithThrees();
    // An entry holds the position, a step of 0, the number that was found and the position once
    // more. The 3s lie at indices 8, 10, 17 and 24, so the scan meets (1, 2) first.
    EXPECT_EQ(entryOf(board.containBlock(eBlockNum3)), (Entry{1, 2, 0, 3, 1, 2}));
    EXPECT_EQ(entryOf(board.containBlock(eBlockNum4)), (Entry{0, 3, 0, 4, 0, 3}));
    EXPECT_EQ(entryOf(board.containBlock(eBlockNumLine)), (Entry{3, 1, 0, 8, 3, 1}));
}

// A failed look-up is reported through the returned value, so callers must check for x == -1
// before using it as a position.
TEST(BoardTest, ContainBlockWithoutAMatchGivesMinusOnes) {
    const MVec2 none = boardWithThrees().containBlock(eBlockNum5);
    EXPECT_EQ(none.x, -1);
    EXPECT_EQ(none.y, -1);
    EXPECT_EQ(none.step, -1);
    EXPECT_EQ(none.num, -1);
    EXPECT_EQ(Board().containBlock(eBlockNumM).x, -1);
}

TEST(BoardTest, GetBlocksOfListsEveryMatchInScanOrderIgnoringTypes) {
    const Board board = boardWithThrees();
    // The golden-typed 3 at (2, 5) is listed among the normal ones because only the number is
    // compared. Without a match the list is simply empty.
    EXPECT_EQ(entriesOf(board.getBlocksOf(eBlockNum3)),
              (std::vector<Entry>{
                  {1, 2, 0, 3, 1, 2}, {1, 4, 0, 3, 1, 4}, {2, 5, 0, 3, 2, 5}, {4, 0, 0, 3, 4, 0}}));
    EXPECT_EQ(entriesOf(board.getBlocksOf(eBlockNumLine)),
              (std::vector<Entry>{{3, 1, 0, 8, 3, 1}}));
    EXPECT_TRUE(board.getBlocksOf(eBlockNum6).empty());
}

TEST(BoardTest, ContainInListMatchesOnPositionOnly) {
    const std::vector<MVec2> list = {MVec2(1, 2, 0, 3, 1, 2), MVec2(4, 0)};
    struct Case {
        MVec2 pos;
        bool found;
    };
    // The second case differs from the list entry in every field but the position and is still
    // found. The fourth matches it in everything but the position, with x and y swapped, and is
    // not.
    const std::vector<Case> cases = {{MVec2(1, 2), true},       {MVec2(1, 2, 9, 7, 0, 0), true},
                                     {MVec2(4, 0, 1, 1), true}, {MVec2(2, 1, 0, 3, 1, 2), false},
                                     {MVec2(4, 1), false},      {MVec2(), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Board::containInList(list, c.pos), c.found) << c.pos.x << "," << c.pos.y;
    }
    EXPECT_FALSE(Board::containInList({}, MVec2(0, 0)));
}

TEST(BoardTest, LogMatrixPrintsRowsFromTheTopWithDashesForNoNumber) {
    Board board;
    board.addBlockAt(0, 0, normal(eBlockNum1));
    board.addBlockAt(5, 0, normal(eBlockNum6));
    board.addBlockAt(0, 5, normal(eBlockNumM));
    board.addBlockAt(2, 3, Block(eBlockTypeHint, eBlockNumHint));
    board.addBlockAt(3, 3, Block(eBlockTypeLine, eBlockNumLine));
    board.addBlockAt(4, 1, Block(eBlockTypeGolden, eBlockNumGolden));
    // A typed block without a number still shows as a dash.
    board.addBlockAt(1, 1, Block(eBlockTypeNormal, eBlockNumNone));

    // The capture has to exist before logMatrix runs, as it is what collects the lines.
    testsupport::LogCapture log;
    board.logMatrix();

    // The first row printed is y = 5 and the last is y = 0, each with x running from 0 to 5. The
    // 10 and 8 in the third row are therefore the blocks at (2, 3) and (3, 3).
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "--- log matrix ---", "\t\t7\t-\t-\t-\t-\t-", "\t\t-\t-\t-\t-\t-\t-",
                               "\t\t-\t-\t10\t8\t-\t-", "\t\t-\t-\t-\t-\t-\t-",
                               "\t\t-\t-\t-\t-\t9\t-", "\t\t1\t-\t-\t-\t-\t6"}));
}

TEST(BoardTest, LogMatrixOfAnEmptyBoardIsAllDashes) {
    testsupport::LogCapture log;
    Board().logMatrix();
    // One header and six rows make seven lines. The check stops the test before lines()[0] could
    // be read from an empty list.
    ASSERT_EQ(log.lines().size(), 7u);
    EXPECT_EQ(log.lines()[0], "--- log matrix ---");
    EXPECT_EQ(log.count("\t\t-\t-\t-\t-\t-\t-"), 6);
}

} // namespace
