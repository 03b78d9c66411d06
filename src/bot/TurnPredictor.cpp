// Turn predictor: the landing and the merge cascade replayed pass by pass on a board copy.
#include "bot/TurnPredictor.h"

#include "model/MVec2.h"
#include "model/MergePass.h"
#include "model/ScoringRules.h"

#include <algorithm>
#include <vector>

namespace {

// The number a merge cannot go beyond.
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
    BalanceTable::Scoring scoring;

    void add(int points) {
        score += points;
        comboScore += points;
    }
    // One merge pass, the same the board view animates; false when the cascade has completed.
    bool pass();
};

bool Cascade::pass() {
    const MergePass::Outcome outcome = MergePass::run(board, pending);
    add(MergePass::apply(outcome, board, pending) * ScoringRules::kPointsPerBlock);
    for (const MVec2& block : outcome.madeBlocks) {
        if (!tutorial) {
            ++steps;
            if (block.num == kMNumber) {
                add(scoring.mBonus);
                ++mBlocks;
            }
        }
        highest = std::max(highest, block.num);
    }
    return outcome.continuesCascade();
}

} // namespace

TurnOutcome TurnPredictor::predict(const Board& board, const Group& piece, int column, int row,
                                   bool tutorial, const BalanceTable::Scoring& scoring) {
    Cascade cascade;
    cascade.scoring = scoring;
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
    cascade.score += static_cast<int>(
        ScoringRules::comboBonus(cascade.comboScore, cascade.steps, scoring.comboPercent));
    TurnOutcome outcome;
    outcome.score = cascade.score;
    outcome.freeCells = cascade.board.getFreeBlockCount();
    outcome.mergeChances = mergeChances(cascade.board);
    outcome.highestNumber = cascade.highest;
    outcome.mBlocks = cascade.mBlocks;
    outcome.boardAfter = cascade.board;
    return outcome;
}

// Looks only at the next column and the next row, so each touching pair counts once: three equal
// blocks in a line give 2, a two by two square gives 4.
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
