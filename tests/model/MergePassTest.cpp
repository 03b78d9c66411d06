// The merge pass as a table of boards: chains, two sets in one pass, M explosions, line and
// golden clears and their order, the made block's cell, the combo steps, pending entries that
// wait or are dropped, and the pass carried out on the board.
#include "model/MergePass.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::boardOf;
using testsupport::rowsOf;

// A pending entry as a landing or a made block records it.
MVec2 pending(int x, int y, int num) {
    return MVec2(x, y, 0, num);
}

std::string cellText(const MVec2& cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::string numberedText(const MVec2& cell) {
    return cellText(cell) + "=" + std::to_string(cell.num);
}

template <typename Text>
std::string listText(const std::vector<MVec2>& cells, Text text) {
    if (cells.empty()) {
        return "-";
    }
    std::string joined;
    for (const MVec2& cell : cells) {
        joined += (joined.empty() ? "" : " ") + text(cell);
    }
    return joined;
}

// What the pass does, without the pending entries it leaves.
std::string describeWork(const MergePass::Outcome& outcome) {
    switch (outcome.kind) {
    case MergePass::Kind::eNothing:
        return "nothing";
    case MergePass::Kind::eExplosions: {
        std::string text;
        for (const MergePass::Explosion& explosion : outcome.explosions) {
            text += (text.empty() ? "M " : " | M ") + cellText(explosion.centre) + ":";
            for (const MergePass::ExplodedCell& gone : explosion.cells) {
                text += " " + cellText(gone.cell) + (gone.isCentre ? "*" : "");
            }
        }
        return text;
    }
    case MergePass::Kind::eLineClear:
        return "L " + cellText(outcome.lineCentre) + ": " + listText(outcome.lineCells, cellText);
    case MergePass::Kind::eGoldenClear:
        return "G: " + listText(outcome.goldenCells, cellText);
    case MergePass::Kind::eMerges:
        return "merge " + listText(outcome.mergedCells, cellText) + " make " +
               listText(outcome.madeBlocks, numberedText);
    }
    return "?";
}

// The outcome in one line: "nothing"; "M 0,0: 0,1 0,0* | M ..." (the centre starred); "L 2,2:
// 2,2 0,2"; "G: 0,0 4,0"; "merge <cells> make <x,y=n>"; every kind but "nothing" then with the
// pending entries it leaves, "left <x,y=n>".
std::string describe(const MergePass::Outcome& outcome) {
    if (outcome.kind == MergePass::Kind::eNothing) {
        return "nothing";
    }
    return describeWork(outcome) + " left " + listText(outcome.pendingLeft, numberedText);
}

struct PassCase {
    const char* name;
    // Top row first.
    std::vector<std::string> board;
    std::vector<MVec2> pending;
    std::string outcome;
    int comboSteps;
    // The board once the pass is carried out, and how many blocks left it.
    std::vector<std::string> after;
    int removed;
};

const std::vector<PassCase>& passCases() {
    static const std::vector<PassCase> cases = {
        {"NothingPendingCompletes",
         {"......", "......", "......", "......", "......", "222..."},
         {},
         "nothing",
         0,
         {"......", "......", "......", "......", "......", "222..."},
         0},
        // A landed domino of 2 and 3 and a lone 1: the 2s merge, the 3s wait for the 3 the
        // merge makes, the 1 is dropped.
        {"SmallestNumberMergesLargerWaitsLoneIsDropped",
         {"......", "......", "......", "......", "1.....", "222333"},
         {pending(0, 1, 1), pending(2, 0, 2), pending(3, 0, 3)},
         "merge 2,0 1,0 0,0 make 2,0=3 left 3,0=3",
         1,
         {"......", "......", "......", "......", "1.....", "..3333"},
         3},
        // Two entries of one set: the set merges once, into the cell of the entry appended
        // last, which the backward walk meets first.
        {"TheEntryAppendedLastTakesTheMadeBlock",
         {"......", "......", "......", "......", "......", "222..."},
         {pending(0, 0, 2), pending(1, 0, 2)},
         "merge 1,0 0,0 2,0 make 1,0=3 left -",
         1,
         {"......", "......", "......", "......", "......", ".3...."},
         3},
        // A diagonal closes two sets of 4s: one pass makes both 5s, the later entry's first.
        {"TwoSetsMergeInOnePass",
         {"......", "..4...", "..44..", "44....", ".4....", "......"},
         {pending(1, 2, 4), pending(2, 3, 4)},
         "merge 2,3 2,4 3,3 1,2 0,2 1,1 make 2,3=5 1,2=5 left -",
         2,
         {"......", "......", "..5...", ".5....", "......", "......"},
         6},
        {"FourFivesMakeOneSix",
         {"......", "......", "......", "......", "......", "5555.."},
         {pending(3, 0, 5)},
         "merge 3,0 2,0 1,0 0,0 make 3,0=6 left -",
         1,
         {"......", "......", "......", "......", "......", "...6.."},
         4},
        {"SixesMakeAnM",
         {"......", "......", "......", "......", "......", "666..."},
         {pending(2, 0, 6)},
         "merge 2,0 1,0 0,0 make 2,0=7 left -",
         1,
         {"......", "......", "......", "......", "......", "..7..."},
         3},
        // The pending cell holds another number by now: no set, dropped, and nothing else
        // can go.
        {"AChangedEntryIsDropped",
         {"......", "......", "......", "......", "......", "112..."},
         {pending(2, 0, 1)},
         "merge - make - left -",
         0,
         {"......", "......", "......", "......", "......", "112..."},
         0},
        // Merges come before any special block.
        {"MergesComeBeforeSpecialBlocks",
         {"......", "......", "......", "......", "......", "222L.7"},
         {pending(2, 0, 2)},
         "merge 2,0 1,0 0,0 make 2,0=3 left -",
         1,
         {"......", "......", "......", "......", "......", "..3L.7"},
         3},
        // With nothing to merge the M square goes (empty cells are not listed), centre last;
        // the pending entries are emptied.
        {"AnMExplodesWhenNothingMerges",
         {"......", "......", "......", "......", "23....", "7.1..."},
         {pending(2, 0, 1)},
         "M 0,0: 0,1 1,1 0,0* left -",
         0,
         {"......", "......", "......", "......", "......", "..1..."},
         3},
        // Each M block explodes; the second no longer finds what the first took, and the first
        // M survived the first square.
        {"TwoMBlocksExplodeOneAfterTheOther",
         {"......", "....1.", "......", "......", "12....", "77...."},
         {pending(4, 4, 1)},
         "M 0,0: 0,1 1,1 0,0* | M 1,0: 1,0* left -",
         0,
         {"......", "....1.", "......", "......", "......", "......"},
         4},
        {"MBlocksGoBeforeLineAndGoldenBlocks",
         {"......", "......", "......", "......", "......", "7.L.G1"},
         {pending(5, 0, 1)},
         "M 0,0: 0,0* left -",
         0,
         {"......", "......", "......", "......", "......", "..L.G1"},
         1},
        // Only the first line block in scan order, its cross nearest first.
        {"OneLineBlockClearsItsCross",
         {"..3...", "....L.", "......", "4.L..5", "......", "6.1..."},
         {pending(2, 2, 8)},
         "L 2,2: 2,2 0,2 2,0 2,5 5,2 left -",
         0,
         {"......", "....L.", "......", "......", "......", "6....."},
         5},
        {"LineBlocksGoBeforeGoldenBlocks",
         {"......", "......", "G.....", "......", "......", "..L..."},
         {pending(0, 3, 9)},
         "L 2,0: 2,0 left -",
         0,
         {"......", "......", "G.....", "......", "......", "......"},
         1},
        {"EveryGoldenBlockGoesLast",
         {"......", "......", "..G...", "......", "......", "G...G1"},
         {pending(0, 0, 9), pending(5, 0, 1)},
         "G: 0,0 2,3 4,0 left -",
         0,
         {"......", "......", "......", "......", "......", ".....1"},
         3},
    };
    return cases;
}

class MergePassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(MergePassTest, DescribesThePassAndCarriesItOut) {
    const PassCase& c = GetParam();
    Board board = boardOf(c.board);
    const MergePass::Outcome outcome = MergePass::run(board, c.pending);
    EXPECT_EQ(describe(outcome), c.outcome);
    EXPECT_EQ(outcome.comboSteps(), c.comboSteps);
    // The pass itself leaves the board alone.
    EXPECT_EQ(rowsOf(board), c.board);

    std::vector<MVec2> pendingAfter = c.pending;
    EXPECT_EQ(MergePass::apply(outcome, board, pendingAfter), c.removed);
    EXPECT_EQ(rowsOf(board), c.after);
    // What waits for the next pass: the entries left, then every made block.
    std::vector<MVec2> expectedPending = outcome.pendingLeft;
    expectedPending.insert(expectedPending.end(), outcome.madeBlocks.begin(),
                           outcome.madeBlocks.end());
    EXPECT_EQ(listText(pendingAfter, numberedText), listText(expectedPending, numberedText));
}

INSTANTIATE_TEST_SUITE_P(Boards, MergePassTest, ::testing::ValuesIn(passCases()),
                         [](const ::testing::TestParamInfo<PassCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

// Repeated until it ends, the pass is a whole cascade: a landed 2 and 3 climb to one 4.
TEST(MergePassCascadeTest, RepeatedPassesClimbOneNumberAtATime) {
    Board board = boardOf({"......", "......", "......", "......", "......", "222333"});
    std::vector<MVec2> cells = {pending(2, 0, 2), pending(3, 0, 3)};
    std::vector<std::string> passes;
    for (int guard = 0; guard < 10; ++guard) {
        const MergePass::Outcome outcome = MergePass::run(board, cells);
        passes.push_back(describe(outcome));
        MergePass::apply(outcome, board, cells);
        if (!outcome.continuesCascade()) {
            break;
        }
    }
    EXPECT_EQ(passes, (std::vector<std::string>{"merge 2,0 1,0 0,0 make 2,0=3 left 3,0=3",
                                                "merge 2,0 3,0 4,0 5,0 make 2,0=4 left -",
                                                "merge - make - left -"}));
    EXPECT_EQ(rowsOf(board).back(), "..4...");
    EXPECT_TRUE(cells.empty());
}

} // namespace
