// Turn predictor: the landing and the merge cascade replayed pass by pass on a board copy.
#include "bot/TurnPredictor.h"

#include "model/MVec2.h"
#include "model/ScoringRules.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMNumber = static_cast<int>(eBlockNumM);

struct Cascade {
    Board board;
    std::vector<MVec2> pending;
    bool tutorial = false;
    int score = 0;
    // What the running combo has scored and how many merge steps it made.
    int comboScore = 0;
    int steps = 0;
    int highest = 0;
    int mBlocks = 0;

    void add(int points) {
        score += points;
        comboScore += points;
    }
    void clearCell(const MVec2& cell) {
        if (!board.isEmptyAt(cell.x, cell.y)) {
            board.removeBlockAt(cell.x, cell.y);
            add(1);
        }
    }
    // The special clears of a pass with nothing to merge; false when the board has none.
    bool clearSpecials();
    // One merge pass; false when the cascade has completed.
    bool pass();
};

bool Cascade::clearSpecials() {
    if (board.containBlock(eBlockNumM).x >= 0) {
        for (const MVec2& centre : board.getBlocksOf(eBlockNumM)) {
            if (board(centre.x, centre.y).num != eBlockNumM) {
                continue;
            }
            std::vector<MVec2> cells = board.searchMList(centre);
            cells.push_back(centre);
            for (const MVec2& cell : cells) {
                clearCell(cell);
            }
        }
        pending.clear();
        return true;
    }
    const MVec2 line = board.containBlock(eBlockNumLine);
    if (line.x >= 0) {
        pending.clear();
        for (const MVec2& cell : board.searchLinesList(line)) {
            clearCell(cell);
        }
        return true;
    }
    if (board.containBlock(eBlockNumGolden).x >= 0) {
        pending.clear();
        for (const MVec2& cell : board.getBlocksOf(eBlockNumGolden)) {
            clearCell(cell);
        }
        return true;
    }
    return false;
}

bool Cascade::pass() {
    if (pending.empty()) {
        return false;
    }
    const MVec2 smallest = board.searchSmallestMergableBlock(pending);
    if (!Board::isValidPos(smallest) && clearSpecials()) {
        return false;
    }
    std::vector<MVec2> merged;
    std::vector<MVec2> made;
    for (std::size_t i = pending.size(); i-- > 0;) {
        const MVec2 entry = pending[i];
        if (Board::containInList(merged, entry)) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::vector<MVec2> set = board.searchMergeList(
            {}, MVec2(entry.x, entry.y, 0, entry.num, entry.x, entry.y), entry.num);
        if (set.size() < 3) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (entry.num == smallest.num) {
            merged.insert(merged.end(), set.begin(), set.end());
            made.emplace_back(entry.x, entry.y, 0, std::min(entry.num + 1, kMNumber));
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const MVec2& cell : merged) {
        clearCell(cell);
    }
    for (const MVec2& block : made) {
        if (!tutorial) {
            ++steps;
            if (block.num == kMNumber) {
                add(ScoringRules::kMBonus);
                ++mBlocks;
            }
        }
        highest = std::max(highest, block.num);
        board.addBlockAt(block.x, block.y,
                         Block(eBlockTypeNormal, static_cast<EBlockNum>(block.num)));
        pending.push_back(block);
    }
    return !made.empty() || !pending.empty();
}

} // namespace

TurnOutcome TurnPredictor::predict(const Board& board, const Group& piece, int column, int row,
                                   bool tutorial) {
    Cascade cascade;
    cascade.board = board;
    cascade.tutorial = tutorial;
    const EGroupType type = piece.getGroupType();
    const int width = static_cast<int>(Group::calculateSize(piece.rotation, type).first);
    // The board lands the blocks in matrix-index order, which decides where merges put their
    // new block.
    std::vector<std::pair<int, Block>> landing;
    for (int slot = 0; slot < 4; ++slot) {
        const Block block = piece[slot];
        if (block.isInvalidBlock()) {
            continue;
        }
        landing.emplace_back(Group::matrixIndexOfSlot(slot, piece.rotation, type), block);
    }
    std::sort(landing.begin(), landing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    int placed = 0;
    for (const auto& [m, block] : landing) {
        const int c = column + Group::getColIdOf(m, width);
        const int r = row + Group::getRowIdOf(m, width);
        if (!cascade.board.isEmptyAt(c, r)) {
            // A golden block replaces what it lands on before the combo starts.
            cascade.board.removeBlockAt(c, r);
            ++cascade.score;
        }
        cascade.board.addBlockAt(c, r, block);
        cascade.pending.emplace_back(c, r, 0, static_cast<int>(block.num));
        if (block.num <= eBlockNum6) {
            cascade.highest = std::max(cascade.highest, static_cast<int>(block.num));
        }
        ++placed;
    }
    cascade.comboScore = 0;
    cascade.add(placed);
    while (cascade.pass()) {
    }
    cascade.score += static_cast<int>(ScoringRules::comboBonus(cascade.comboScore, cascade.steps));
    TurnOutcome outcome;
    outcome.score = cascade.score;
    outcome.freeCells = cascade.board.getFreeBlockCount();
    outcome.mergeChances = mergeChances(cascade.board);
    outcome.highestNumber = cascade.highest;
    outcome.mBlocks = cascade.mBlocks;
    outcome.boardAfter = cascade.board;
    return outcome;
}

int TurnPredictor::mergeChances(const Board& board) {
    int pairs = 0;
    for (int x = 0; x < Board::kSide; ++x) {
        for (int y = 0; y < Board::kSide; ++y) {
            const Block here = board(x, y);
            if (here.isInvalidBlock() || here.num < eBlockNum1 || here.num > eBlockNum6) {
                continue;
            }
            if (x + 1 < Board::kSide && board(x + 1, y).num == here.num) {
                ++pairs;
            }
            if (y + 1 < Board::kSide && board(x, y + 1).num == here.num) {
                ++pairs;
            }
        }
    }
    return pairs;
}
