// The tutorial's scripted boards, pieces and hints.
#include "state/TutorialScript.h"

#include "engine/services/Random.h"
#include "model/Block.h"

#include <cstdlib>

namespace {

// Supplies the content of each tutorial step: the blocks on the board, the piece in the middle of
// the queue and the cells to highlight. Steps 0 to 2 come from fixed tables, while step 3 fills
// its board at random. The three public methods are tied together by the step number alone, so a
// change to one step's board usually needs its piece and hint cells changed to match.
struct ScriptedCell {
    int x;
    int y;
    int num;
};

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. A step without a table gets an empty list, and the caller's loop then
// does nothing.
const std::vector<ScriptedCell>& scriptedBoard(int step) {
    // Leaves a gap at (3, 3), the hint cell: a 1 placed there makes an unbroken row of four from x
    // = 1 to x = 4.
    static const std::vector<ScriptedCell> kStep0 = {{1, 3, 1}, {2, 3, 1}, {4, 3, 1}};
    // With 1s on the hint cells (3, 3), (3, 2) and (2, 2), all nine 1s touch edge to edge.
    static const std::vector<ScriptedCell> kStep1 = {{1, 1, 1}, {2, 1, 1}, {1, 3, 1},
                                                     {2, 3, 1}, {4, 2, 1}, {4, 3, 1}};
    // Symmetric about the centre; a 6 dropped on (3, 3) makes three 6s and so an M block.
    static const std::vector<ScriptedCell> kStep2 = {
        {0, 0, 1}, {5, 0, 1}, {0, 5, 1}, {5, 5, 1}, {1, 1, 2}, {1, 4, 2}, {4, 1, 2},
        {4, 4, 2}, {0, 2, 3}, {0, 3, 3}, {5, 2, 3}, {5, 3, 3}, {2, 0, 4}, {3, 0, 4},
        {2, 5, 4}, {3, 5, 4}, {2, 1, 5}, {3, 1, 5}, {1, 2, 5}, {1, 3, 5}, {4, 2, 5},
        {4, 3, 5}, {2, 4, 5}, {3, 4, 5}, {2, 2, 6}, {2, 3, 6}};
    static const std::vector<ScriptedCell> kNone;
    switch (step) {
    case 0:
        return kStep0;
    case 1:
        return kStep1;
    case 2:
        return kStep2;
    default:
        return kNone;
    }
}

void fillRandomBoard(Board& board) {
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            // The remainder is 0, 1 or 2, and only 0 leaves the cell empty, so about 24 of the 36
            // cells get a block.
            if (std::rand() % 3 != 0) {
                const int number = engine::Random::shared().uniformInt(1, 4);
                board.addBlockAt(x, y, Block(eBlockTypeNormal, static_cast<EBlockNum>(number)));
            }
        }
    }
}

// Entry i of the list goes to slot i, so the list may hold at most four numbers.
Group groupOf(const std::vector<int>& numbers, int rotation, bool isAds) {
    Group group;
    for (size_t slot = 0; slot < numbers.size(); ++slot) {
        group.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(numbers[slot])),
                         static_cast<int>(slot));
    }
    group.rotation = rotation;
    group.isAds = isAds;
    return group;
}

} // namespace

std::vector<MVec2> TutorialScript::hintCells(int step) {
    std::vector<std::pair<int, int>> cells;
    switch (step) {
    case 0:
    case 2:
        cells = {{3, 3}};
        break;
    case 1:
        // Three cells in an L shape, one for each block of this step's piece.
        cells = {{3, 3}, {3, 2}, {2, 2}};
        break;
    case 3:
        cells = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        break;
    default:
        break;
    }
    std::vector<MVec2> hints;
    for (const auto& cell : cells) {
        hints.push_back(MVec2(cell.first, cell.second, 0, eBlockNumHint));
    }
    return hints;
}

void TutorialScript::fillBoard(int step, Board& board) {
    // Must be handled before the table lookup, which has no entry for step 3 and would add
    // nothing.
    if (step == 3) {
        fillRandomBoard(board);
        return;
    }
    for (const ScriptedCell& cell : scriptedBoard(step)) {
        board.addBlockAt(cell.x, cell.y, Block(eBlockTypeNormal, static_cast<EBlockNum>(cell.num)));
    }
}

// The block counts 1, 3, 1 and 4 for steps 0 to 3 equal the number of cells hintCells returns for
// the same step.
Group TutorialScript::middleGroup(int step) {
    switch (step) {
    case 0:
        return groupOf({1}, 0, false);
    case 1:
        // Handed out at rotation 2: it fits the hint cells only after two rotations.
        return groupOf({1, 1, 1}, 2, false);
    case 2:
        return groupOf({6}, 0, false);
    case 3:
        return groupOf({1, 2, 3, 4}, 0, true);
    default:
        return Group();
    }
}
