// Board searches: the merge flood fill and its depth-first order, the smallest mergeable
// candidate, the line cross, the M neighbourhood, the 3 x 3 windows and the play-on area.
#include "model/Board.h"
#include "model/MVec2Entries.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltests::Entry;
using Cell = std::pair<int, int>;
// Board rows from the top (y = 5) down to the bottom (y = 0), one character per column from
// x = 0: '.' empty, '1'..'7' normal blocks (7 is the M block), '8' a line block, '9' a golden
// block, 'H' a hint block.
using Rows = std::array<std::string, 6>;

// The digit's value is used directly as the block number, so '3' gives eBlockNum3. Any character
// outside the legend would also reach the default case and give a meaningless number.
Block blockFor(char symbol) {
    switch (symbol) {
    case '.':
        return Block();
    case '8':
        return Block(eBlockTypeLine, eBlockNumLine);
    case '9':
        return Block(eBlockTypeGolden, eBlockNumGolden);
    case 'H':
        return Block(eBlockTypeHint, eBlockNumHint);
    default:
        return Block(eBlockTypeNormal, static_cast<EBlockNum>(symbol - '0'));
    }
}

Board boardFromRows(const Rows& rows) {
    Board board;
    // Rows are written as seen on screen, so the index is flipped: row 0 goes to y = 5 and row 5
    // to y = 0.
    for (int row = 0; row < 6; ++row) {
        const std::string& text = rows[static_cast<size_t>(row)];
        // EXPECT is used because ASSERT cannot return from a function with a result. The inner
        // loop therefore also stops at the end of a short row instead of reading past it.
        EXPECT_EQ(text.size(), 6u) << "row " << row;
        for (int x = 0; x < 6 && x < static_cast<int>(text.size()); ++x) {
            board.addBlockAt(x, 5 - row, blockFor(text[static_cast<size_t>(x)]));
        }
    }
    return board;
}

const Rows kEmptyRows = {"......", "......", "......", "......", "......", "......"};
// Each row is the one above shifted by one column, so no two neighbouring cells hold the same
// number and nothing merges. There is no M block here either, so M areas keep all their cells.
const Rows kFullRows = {"123456", "234561", "345612", "456123", "561234", "612345"};
const Rows kAllOnes = {"111111", "111111", "111111", "111111", "111111", "111111"};

using modeltests::entriesOf;
using modeltests::entryOf;

// Reduces entries to their positions, for tests where the order of the cells matters but step,
// number and parent do not.
std::vector<Cell> cellsOf(const std::vector<MVec2>& list) {
    std::vector<Cell> cells;
    for (const MVec2& v : list) {
        cells.emplace_back(v.x, v.y);
    }
    return cells;
}

// The merge search the way the board view starts it for the cell just changed.
std::vector<MVec2> mergeListFrom(const Board& board, int x, int y) {
    // The number comes from the board itself, so the start cell must lie on it. The start entry
    // has step 0 and names itself as its parent, which is how every search started here begins.
    const int num = board(x, y).num;
    return board.searchMergeList({}, MVec2(x, y, 0, num, x, y), num);
}

// ---- searchMergeList ----

struct MergeCase {
    // The expected entries are written as x, y, step, number, fromX, fromY, where the last two
    // name the cell from which the fill arrived.
    const char* name;
    Rows rows;
    Cell start;
    std::vector<Entry> expected;
};

// From each cell the fill tries left, up, right, then down, and follows one branch to its end
// before the next. In the square started at (2, 2) it goes up to (2, 3), right to (3, 3) and down
// to (3, 2). That last cell touches the start but gets step 3, because it was reached the long way
// round. The pair shows that the search also returns regions too small to merge, so whoever calls
// it has to check the size.
TEST(BoardSearchTest, MergeListIsTheRegionInDepthFirstPreOrder) {
    const std::vector<MergeCase> cases = {
        {"lone block",
         {"......", "......", "......", "......", "......", "..4..."},
         {2, 0},
         {{2, 0, 0, 4, 2, 0}}},
        {"pair side by side: no merge yet",
         {"......", "......", "......", "......", "......", "11...."},
         {0, 0},
         {{0, 0, 0, 1, 0, 0}, {1, 0, 1, 1, 0, 0}}},
        {"L of three: up is searched before right",
         {"......", "......", "......", "......", ".3....", ".33..."},
         {1, 0},
         {{1, 0, 0, 3, 1, 0}, {1, 1, 1, 3, 1, 0}, {2, 0, 1, 3, 1, 0}}},
        {"2 x 2 square from its bottom-left cell",
         {"......", "......", "..55..", "..55..", "......", "......"},
         {2, 2},
         {{2, 2, 0, 5, 2, 2}, {2, 3, 1, 5, 2, 2}, {3, 3, 2, 5, 2, 3}, {3, 2, 3, 5, 3, 3}}},
        {"2 x 2 square from its top-right cell",
         {"......", "......", "..55..", "..55..", "......", "......"},
         {3, 3},
         {{3, 3, 0, 5, 3, 3}, {2, 3, 1, 5, 3, 3}, {2, 2, 2, 5, 2, 3}, {3, 2, 3, 5, 2, 2}}},
        {"row from its middle: left branch first, then right",
         {"......", "......", "......", "......", "......", ".4444."},
         {2, 0},
         {{2, 0, 0, 4, 2, 0}, {1, 0, 1, 4, 2, 0}, {3, 0, 1, 4, 2, 0}, {4, 0, 2, 4, 3, 0}}},
        {"column from its middle: up branch first, then down",
         {"......", "......", "...6..", "...6..", "...6..", "......"},
         {3, 2},
         {{3, 2, 0, 6, 3, 2}, {3, 3, 1, 6, 3, 2}, {3, 1, 1, 6, 3, 2}}},
        {"other numbers and corner contacts do not join",
         {"......", "......", "..2...", ".2.2..", ".322..", "......"},
         {2, 1},
         {{2, 1, 0, 2, 2, 1}, {3, 1, 1, 2, 2, 1}, {3, 2, 2, 2, 3, 1}}},
        {"region along the board edge",
         {"1.....", "1.....", "......", "......", "......", "......"},
         {0, 5},
         {{0, 5, 0, 1, 0, 5}, {0, 4, 1, 1, 0, 5}}},
        {"line blocks between equal numbers cut the region",
         {"......", "......", "......", "......", "......", "3838.."},
         {0, 0},
         {{0, 0, 0, 3, 0, 0}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board = boardFromRows(c.rows);
        EXPECT_EQ(entriesOf(mergeListFrom(board, c.start.first, c.start.second)), c.expected);
    }
}

TEST(BoardSearchTest, MergeStepIsDepthInTheSearchTreeNotDistance) {
    // On a board full of 1s the fill from (0, 0) snakes up the first column, along the top row,
    // then back and forth down to the bottom row; every cell is the child of the one before it,
    // so (1, 0), right next to the start, is reached last at depth 35.
    const Board board = boardFromRows(kAllOnes);
    // The fill turns right or down only where left and up are blocked. At (1, 4) the cells to the
    // left, above and to the right are already listed, so it drops to (1, 3) and runs to the right
    // again. This gives a zigzag through all 36 cells without a single branch.
    const std::vector<Cell> snake = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 5},
                                     {3, 5}, {4, 5}, {5, 5}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4},
                                     {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 2}, {4, 2}, {3, 2},
                                     {2, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 0},
                                     {4, 0}, {3, 0}, {2, 0}, {1, 0}};

    const std::vector<MVec2> list = mergeListFrom(board, 0, 0);

    // Must stop the test on a mismatch, since the loop below uses the index of a list entry for
    // the snake as well.
    ASSERT_EQ(cellsOf(list), snake);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(list[i].step, static_cast<int>(i));
        EXPECT_EQ(list[i].num, 1);
        // The first entry is its own parent; every other one comes from the cell just before it.
        const Cell parent = i == 0 ? snake[0] : snake[i - 1];
        EXPECT_EQ(Cell(list[i].fromX, list[i].fromY), parent);
    }
}

TEST(BoardSearchTest, MergeListKeepsTheStartEntryAsGivenAndCountsDepthFromItsStep) {
    const Board board = boardFromRows({"......", "......", "......", "......", "......", "22...."});
    // The start claims step 4 and the parent (5, 5), which is nowhere near it. Both stay as they
    // are, and the neighbour found next gets step 5 and the true parent (1, 0).
    const std::vector<MVec2> list = board.searchMergeList({}, MVec2(1, 0, 4, 2, 5, 5), 2);
    EXPECT_EQ(entriesOf(list), (std::vector<Entry>{{1, 0, 4, 2, 5, 5}, {0, 0, 5, 2, 1, 0}}));
}

TEST(BoardSearchTest, MergeListAppendsAfterTheGivenListAndStopsAtItsCells) {
    // (2, 0) is already listed, so the fill from (0, 0) cannot pass through it to the 1s beyond.
    const Board board = boardFromRows({"......", "......", "......", "......", "......", "111111"});
    // The step, number and parent of this entry fit nothing on the board. Its position alone is
    // enough to block the fill, which ends after (1, 0) and leaves out the three 1s from x = 3 on.
    const std::vector<MVec2> given = {MVec2(2, 0, 7, 9, 3, 3)};
    const std::vector<MVec2> list = board.searchMergeList(given, MVec2(0, 0, 0, 1, 0, 0), 1);
    EXPECT_EQ(entriesOf(list),
              (std::vector<Entry>{{2, 0, 7, 9, 3, 3}, {0, 0, 0, 1, 0, 0}, {1, 0, 1, 1, 0, 0}}));
}

// The number in the start entry and the number searched for are separate arguments, so the table
// can make either of them disagree with the cell.
struct NoMergeCase {
    const char* name;
    Rows rows;
    MVec2 pos;
    int num;
};

TEST(BoardSearchTest, MergeListGivesBackTheInputWhenTheStartCannotMerge) {
    // Every kind stands three in a row, from the M blocks at y = 0 up to the hint blocks at y = 3.
    // A refusal is therefore due to the kind of block and not to a region that is too small. The
    // 3s at the right end would merge, so a wrong number is the reason when a search there is
    // refused.
    const Rows triples = {"......", "......", "HHH...", "999...", "888...", "777333"};
    const std::vector<NoMergeCase> cases = {
        {"M blocks never merge", triples, MVec2(0, 0, 0, 7, 0, 0), 7},
        {"line blocks never merge", triples, MVec2(0, 1, 0, 8, 0, 1), 8},
        {"golden blocks never merge", triples, MVec2(0, 2, 0, 9, 0, 2), 9},
        {"hint blocks never merge", triples, MVec2(0, 3, 0, 10, 0, 3), 10},
        {"start number 7 on a 3", triples, MVec2(3, 0, 0, 7, 3, 0), 3},
        {"start number 8 on a 3", triples, MVec2(3, 0, 0, 8, 3, 0), 3},
        {"start number -1 on a 3", triples, MVec2(3, 0, 0, -1, 3, 0), 3},
        {"searched number differs from the cell", triples, MVec2(3, 0, 0, 3, 3, 0), 4},
        {"empty start cell", triples, MVec2(5, 5, 0, 3, 5, 5), 3},
        {"start left of the board", kAllOnes, MVec2(-1, 0, 0, 1, -1, 0), 1},
        {"start right of the board", kAllOnes, MVec2(6, 0, 0, 1, 6, 0), 1},
        {"start above the board", kAllOnes, MVec2(0, 6, 0, 1, 0, 6), 1},
        {"start below the board", kAllOnes, MVec2(1, -1, 0, 1, 1, -1), 1},
        {"start already listed", kAllOnes, MVec2(4, 4, 0, 1, 4, 4), 1},
    };
    // The list is not empty, to tell "input returned unchanged" from "empty list returned". Its
    // one cell, (4, 4), is also the start of the last case, which must not be added a second time.
    const std::vector<MVec2> given = {MVec2(4, 4, 3, 6, 4, 3)};
    for (const NoMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board = boardFromRows(c.rows);
        EXPECT_EQ(entriesOf(board.searchMergeList(given, c.pos, c.num)), entriesOf(given));
    }
}

// ---- searchSmallestMergableBlock ----

// 5s (three in the first column) and 2s (three along the bottom) merge; the pair of 4s, the
// lone 2 at (5, 5) and the row of M blocks do not.
const Rows kCandidateRows = {".....2", "777...", "......", "5.....", "5..44.", "5.222."};

// An expected entry made of -1 stands for "no candidate can merge".
struct SmallestCase {
    const char* name;
    std::vector<MVec2> candidates;
    Entry expected;
};

// A candidate counts only if its region has at least three cells, and among those the lowest
// number wins, whatever the order. Being small is not enough: the lone 2 at (5, 5) comes first in
// its list but loses to the 2 at (2, 0), whose region has three cells. The winner comes back with
// its own step and parent, not with values from the search.
TEST(BoardSearchTest, SmallestMergeableCandidateWins) {
    const Entry none = {-1, -1, -1, -1, -1, -1};
    const std::vector<SmallestCase> cases = {
        {"5 and 2 both merge: the 2",
         {MVec2(0, 1, 0, 5, 0, 1), MVec2(3, 0, 0, 2, 3, 0)},
         {3, 0, 0, 2, 3, 0}},
        {"same in the other order",
         {MVec2(3, 0, 0, 2, 3, 0), MVec2(0, 1, 0, 5, 0, 1)},
         {3, 0, 0, 2, 3, 0}},
        {"a pair of 4s is skipped for the 5",
         {MVec2(3, 1, 0, 4, 3, 1), MVec2(0, 0, 0, 5, 0, 0)},
         {0, 0, 0, 5, 0, 0}},
        {"the lone 2 is skipped for the 2 that merges",
         {MVec2(5, 5, 0, 2, 5, 5), MVec2(2, 0, 0, 2, 2, 0), MVec2(4, 1, 0, 4, 4, 1)},
         {2, 0, 0, 2, 2, 0}},
        {"the candidate is returned as given", {MVec2(0, 2, 7, 5, 1, 4)}, {0, 2, 7, 5, 1, 4}},
        {"only the pair of 4s", {MVec2(4, 1, 0, 4, 4, 1)}, none},
        {"M blocks never merge", {MVec2(1, 4, 0, 7, 1, 4)}, none},
        {"the candidate's number drives the search", {MVec2(2, 0, 0, 3, 2, 0)}, none},
        {"an empty cell", {MVec2(1, 0, 0, 2, 1, 0)}, none},
        {"no candidates", {}, none},
    };
    // The search does not change the board, so one board serves all the cases.
    const Board board = boardFromRows(kCandidateRows);
    for (const SmallestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MVec2 found = board.searchSmallestMergableBlock(c.candidates);
        // When nothing merges, position, step and number must all be -1. The parent fields are
        // left open here, which is why the whole entry is not compared.
        if (c.expected == none) {
            EXPECT_EQ(found.x, -1);
            EXPECT_EQ(found.y, -1);
            EXPECT_EQ(found.step, -1);
            EXPECT_EQ(found.num, -1);
        } else {
            EXPECT_EQ(entryOf(found), c.expected);
        }
    }
}

// ---- searchLinesList ----

TEST(BoardSearchTest, LinesFromACornerOfAFullBoardListElevenCellsNearestFirst) {
    // Five cells up and five to the right plus the origin make eleven; left and down are off the
    // board at once. The origin keeps the 8 it was given although the board holds a 6 there, and
    // the other entries carry -1 instead of their block's number.
    const Board board = boardFromRows(kFullRows);
    const std::vector<MVec2> line = board.searchLinesList(MVec2(0, 0, 0, 8, 0, 0));
    EXPECT_EQ(entriesOf(line), (std::vector<Entry>{{0, 0, 0, 8, 0, 0},
                                                   {0, 1, 1, -1, 0, 0},
                                                   {1, 0, 1, -1, 0, 0},
                                                   {0, 2, 2, -1, 0, 0},
                                                   {2, 0, 2, -1, 0, 0},
                                                   {0, 3, 3, -1, 0, 0},
                                                   {3, 0, 3, -1, 0, 0},
                                                   {0, 4, 4, -1, 0, 0},
                                                   {4, 0, 4, -1, 0, 0},
                                                   {0, 5, 5, -1, 0, 0},
                                                   {5, 0, 5, -1, 0, 0}}));
}

TEST(BoardSearchTest, LinesAtEachDistanceGoLeftUpRightDown) {
    const Board board = boardFromRows(kFullRows);
    // From (2, 3) there are two cells to the left and above but three to the right and below. At
    // distance 3 the first two directions have left the board, so just (5, 3) and (2, 0) remain,
    // still in the same order.
    const std::vector<MVec2> line = board.searchLinesList(MVec2(2, 3, 0, 8, 2, 3));
    EXPECT_EQ(entriesOf(line), (std::vector<Entry>{{2, 3, 0, 8, 2, 3},
                                                   {1, 3, 1, -1, 2, 3},
                                                   {2, 4, 1, -1, 2, 3},
                                                   {3, 3, 1, -1, 2, 3},
                                                   {2, 2, 1, -1, 2, 3},
                                                   {0, 3, 2, -1, 2, 3},
                                                   {2, 5, 2, -1, 2, 3},
                                                   {4, 3, 2, -1, 2, 3},
                                                   {2, 1, 2, -1, 2, 3},
                                                   {5, 3, 3, -1, 2, 3},
                                                   {2, 0, 3, -1, 2, 3}}));
}

TEST(BoardSearchTest, LinesSkipEmptyCellsAndComeFromTheOriginCell) {
    // The origin entry is kept as given; the others take their parent from its x and y, not
    // from its fromX and fromY. The 3 at (1, 2) is off the cross.
    const Board board = boardFromRows({"..1...", "......", "1.8..1", ".3....", "..2...", "......"});
    // A gap does not end a line: (1, 3) is empty, yet (0, 3) behind it is listed with step 2. The
    // steps are plain distances from the origin and do not build on its step of 9, unlike in the
    // merge search.
    const std::vector<MVec2> line = board.searchLinesList(MVec2(2, 3, 9, 8, 0, 0));
    EXPECT_EQ(entriesOf(line), (std::vector<Entry>{{2, 3, 9, 8, 0, 0},
                                                   {0, 3, 2, -1, 2, 3},
                                                   {2, 5, 2, -1, 2, 3},
                                                   {2, 1, 2, -1, 2, 3},
                                                   {5, 3, 3, -1, 2, 3}}));
}

// A valid origin with nothing on its cross still gives a list of one. An empty list is kept for
// origins that are not valid, as the next test shows.
TEST(BoardSearchTest, LineBlockAloneListsOnlyItself) {
    const Board board = boardFromRows({"......", "......", "......", "...8..", "......", "......"});
    EXPECT_EQ(entriesOf(board.searchLinesList(MVec2(3, 2, 0, 8, 3, 2))),
              (std::vector<Entry>{{3, 2, 0, 8, 3, 2}}));
}

TEST(BoardSearchTest, LinesAreEmptyForAnOffBoardEmptyOrNumberlessOrigin) {
    Board board = boardFromRows(kFullRows);
    // Makes the one hole in the full board that the empty origin case needs.
    board.removeBlockAt(4, 4);
    const std::vector<std::pair<const char*, MVec2>> cases = {
        {"right of the board", MVec2(6, 3, 0, 8, 6, 3)},
        {"left of the board", MVec2(-1, 0, 0, 8, -1, 0)},
        {"above the board", MVec2(2, 6, 0, 8, 2, 6)},
        {"empty origin cell", MVec2(4, 4, 0, 8, 4, 4)},
        {"origin without a number", MVec2(1, 1, 0, -1, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(board.searchLinesList(c.second).empty()) << c.first;
    }
}

// ---- searchMList ----

TEST(BoardSearchTest, MAreaIsTheWindowInScanOrderWithManhattanSteps) {
    // The window is read column by column, from the bottom up in each. The step is the horizontal
    // plus the vertical distance to the centre, so the corner (1, 1) gets 2 and the centre (2, 2)
    // gets 0. Number and parent stay at -1.
    const std::vector<Entry> expected = {
        {1, 1, 2, -1, -1, -1}, {1, 2, 1, -1, -1, -1}, {1, 3, 2, -1, -1, -1},
        {2, 1, 1, -1, -1, -1}, {2, 2, 0, -1, -1, -1}, {2, 3, 1, -1, -1, -1},
        {3, 1, 2, -1, -1, -1}, {3, 2, 1, -1, -1, -1}, {3, 3, 2, -1, -1, -1}};
    EXPECT_EQ(entriesOf(boardFromRows(kFullRows).searchMList(MVec2(2, 2, 0, 7, 2, 2))), expected);
    // Empty cells of the window are part of the area too.
    EXPECT_EQ(entriesOf(boardFromRows(kEmptyRows).searchMList(MVec2(2, 2))), expected);
}

TEST(BoardSearchTest, MAreaLeavesOutEveryMBlockButKeepsLineGoldenAndHintBlocks) {
    // The centre (2, 2) and its right neighbour (3, 2) are both M blocks, so seven of the nine
    // cells remain. The other two M blocks lie at y = 0, outside the window.
    const Board board = boardFromRows({"......", "......", ".89H..", ".177..", "......", "....77"});
    EXPECT_EQ(entriesOf(board.searchMList(MVec2(2, 2, 0, 7, 2, 2))),
              (std::vector<Entry>{{1, 1, 2, -1, -1, -1},
                                  {1, 2, 1, -1, -1, -1},
                                  {1, 3, 2, -1, -1, -1},
                                  {2, 1, 1, -1, -1, -1},
                                  {2, 3, 1, -1, -1, -1},
                                  {3, 1, 2, -1, -1, -1},
                                  {3, 3, 2, -1, -1, -1}}));
}

TEST(BoardSearchTest, MAreaIsClippedAtTheEdges) {
    // Only cells and steps are compared here, since number and parent are covered by the tests
    // above.
    struct Case {
        Cell centre;
        std::vector<std::pair<Cell, int>> cellsWithSteps;
    };
    // A corner leaves four cells of the window and an edge six. The scan order does not change:
    // around (5, 5) the list starts with (4, 4) at step 2, and the centre itself comes last.
    const std::vector<Case> cases = {
        {{0, 0}, {{{0, 0}, 0}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, 2}}},
        {{5, 5}, {{{4, 4}, 2}, {{4, 5}, 1}, {{5, 4}, 1}, {{5, 5}, 0}}},
        {{5, 0}, {{{4, 0}, 1}, {{4, 1}, 2}, {{5, 0}, 0}, {{5, 1}, 1}}},
        {{0, 3}, {{{0, 2}, 1}, {{0, 3}, 0}, {{0, 4}, 1}, {{1, 2}, 2}, {{1, 3}, 1}, {{1, 4}, 2}}},
        {{3, 5}, {{{2, 4}, 2}, {{2, 5}, 1}, {{3, 4}, 1}, {{3, 5}, 0}, {{4, 4}, 2}, {{4, 5}, 1}}},
    };
    const Board board = boardFromRows(kFullRows);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre.first << "," << c.centre.second);
        std::vector<std::pair<Cell, int>> found;
        for (const MVec2& v : board.searchMList(MVec2(c.centre.first, c.centre.second))) {
            found.push_back({{v.x, v.y}, v.step});
        }
        EXPECT_EQ(found, c.cellsWithSteps);
    }
}

// ---- search3x3List and searchPlayOnList ----

TEST(BoardSearchTest, Window3x3ListsItsOccupiedCellsColumnByColumn) {
    // The argument is the bottom-left corner of the window here, not its centre as for the M area,
    // and empty cells are left out. From (0, 0) the window spans x and y from 0 to 2 and holds
    // four blocks. Moved one column to the right, it loses the two at x = 0 and gains (3, 2).
    const Board board = boardFromRows({"......", "......", "......", "1..3..", ".2....", "4.5..."});
    EXPECT_EQ(entriesOf(board.search3x3List(MVec2(0, 0))),
              (std::vector<Entry>{{0, 0, -1, -1, -1, -1},
                                  {0, 2, -1, -1, -1, -1},
                                  {1, 1, -1, -1, -1, -1},
                                  {2, 0, -1, -1, -1, -1}}));
    EXPECT_EQ(cellsOf(board.search3x3List(MVec2(1, 0))),
              (std::vector<Cell>{{1, 1}, {2, 0}, {3, 2}}));
    // The window from (3, 3) to (5, 5) has no block in it, so the list is empty.
    EXPECT_TRUE(board.search3x3List(MVec2(3, 3)).empty());
}

// The expected cells are the occupied ones of the chosen window, in the order in which the window
// search lists them.
struct PlayOnCase {
    const char* name;
    Rows rows;
    std::vector<Cell> expected;
};

// The window with the most blocks wins, and a tie goes to the smaller corner x, then to the
// smaller corner y. With one block at (0, 5) and one at (5, 0), the first wins because its window
// starts at x = 0. Three blocks at the top left still lose to the five at the bottom right, so an
// early window gains nothing unless the counts are equal. An empty board gives an empty area.
TEST(BoardSearchTest, PlayOnAreaIsTheFirstFullestWindow) {
    const std::vector<PlayOnCase> cases = {
        {"empty board", kEmptyRows, {}},
        {"single block in the top-right corner",
         {".....1", "......", "......", "......", "......", "......"},
         {{5, 5}}},
        {"equal windows: the smaller corner x wins",
         {"1.....", "......", "......", "......", "......", ".....1"},
         {{0, 5}}},
        {"equal windows in one column: the smaller corner y wins",
         {"1.....", "......", "......", "......", "......", "1....."},
         {{0, 0}}},
        {"the fullest window wins over an earlier one",
         {"11....", "1.....", "......", "...22.", "...2.2", "....2."},
         {{3, 1}, {3, 2}, {4, 0}, {4, 2}, {5, 1}}},
        {"full board: the first window",
         kFullRows,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
    };
    for (const PlayOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MVec2> area = boardFromRows(c.rows).searchPlayOnList();
        EXPECT_EQ(cellsOf(area), c.expected);
        for (const MVec2& v : area) {
            // The area carries positions alone: step, number and parent stay at -1, as in the list
            // of a single window.
            EXPECT_EQ(entryOf(v), (Entry{v.x, v.y, -1, -1, -1, -1}));
        }
    }
}

} // namespace
