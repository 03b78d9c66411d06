// The merge pass on model data: the gather of merge sets, the special clears and their
// application to a board.
#include "model/MergePass.h"

#include <algorithm>

namespace {

// Works out what one pass does to a board, then applies it as a separate step. run leaves the
// board alone and fills an Outcome with either the merges of the smallest mergeable number or,
// when nothing merges, one kind of special clear. apply carries that Outcome out and rewrites the
// pending list, which is the input for the next pass.
constexpr int kSmallestMergeSet = 3;

} // namespace

MergePass::Outcome MergePass::run(const Board& board, const std::vector<MVec2>& pending) {
    Outcome outcome;
    if (pending.empty()) {
        return outcome;
    }
    const MVec2 smallest = board.searchSmallestMergableBlock(pending);
    // Specials are tried only when no pending entry can merge, in the order M, line, golden. They
    // leave pendingLeft unfilled, so apply then empties the pending list. With no special either,
    // the gather still runs and drops entries whose set is too small.
    if (!Board::isValidPos(smallest) && findSpecialClear(board, outcome)) {
        return outcome;
    }
    outcome.kind = Kind::eMerges;
    outcome.pendingLeft = pending;
    gatherMerges(board, smallest, outcome);
    return outcome;
}

bool MergePass::findSpecialClear(const Board& board, Outcome& outcome) {
    const std::vector<MVec2> mBlocks = board.getBlocksOf(eBlockNumM);
    if (!mBlocks.empty()) {
        outcome.kind = Kind::eExplosions;
        // Each explosion sees the board the earlier ones left; M blocks survive them all.
        Board left = board;
        for (const MVec2& centre : mBlocks) {
            outcome.explosions.push_back(explosionAt(left, centre));
            // Clearing the copy keeps a shared cell out of later lists: with M blocks at (1, 1)
            // and (2, 1), cell (1, 0) belongs to the first explosion only.
            for (const ExplodedCell& gone : outcome.explosions.back().cells) {
                left.removeBlockAt(gone.cell.x, gone.cell.y);
            }
        }
        return true;
    }
    const MVec2 line = board.containBlock(eBlockNumLine);
    if (Board::isValidPos(line)) {
        // One line block per pass; another one waits for a later cascade.
        outcome.kind = Kind::eLineClear;
        outcome.lineCentre = line;
        outcome.lineCells = lineCellsAt(board, line);
        return true;
    }
    if (Board::isValidPos(board.containBlock(eBlockNumGolden))) {
        outcome.kind = Kind::eGoldenClear;
        outcome.goldenCells = goldenCellsOf(board);
        return true;
    }
    return false;
}

MergePass::Explosion MergePass::explosionAt(const Board& board, const MVec2& centre) {
    Explosion explosion;
    explosion.centre = centre;
    for (const MVec2& cell : board.searchMList(centre)) {
        if (!board.isEmptyAt(cell)) {
            explosion.cells.push_back({cell, false});
        }
    }
    // searchMList leaves out M blocks, so the centre is added here, last and flagged true.
    if (!board.isEmptyAt(centre)) {
        explosion.cells.push_back({centre, true});
    }
    return explosion;
}

std::vector<MVec2> MergePass::lineCellsAt(const Board& board, const MVec2& centre) {
    return board.searchLinesList(centre);
}

std::vector<MVec2> MergePass::goldenCellsOf(const Board& board) {
    return board.getBlocksOf(eBlockNumGolden);
}

void MergePass::gatherMerges(const Board& board, const MVec2& smallest, Outcome& outcome) {
    std::vector<MVec2>& pending = outcome.pendingLeft;
    // Backwards, so the made block takes the cell of the entry that arrived last.
    for (int i = static_cast<int>(pending.size()) - 1; i >= 0; --i) {
        const auto at = pending.begin() + i;
        // A copy, because erase invalidates references into the list. Going backwards, an erase
        // moves only entries already visited.
        const MVec2 entry = *at;
        // An earlier set in this pass has already taken this cell.
        if (Board::containInList(outcome.mergedCells, entry)) {
            pending.erase(at);
            continue;
        }
        const std::vector<MVec2> set = board.searchMergeList(
            {}, MVec2(entry.x, entry.y, 0, entry.num, entry.x, entry.y), entry.num);
        if (static_cast<int>(set.size()) < kSmallestMergeSet) {
            pending.erase(at);
        } else if (entry.num == smallest.num) {
            outcome.mergedCells.insert(outcome.mergedCells.end(), set.begin(), set.end());
            // Three connected 3s make a 4 on the entry's cell; the number stops at M.
            outcome.madeBlocks.emplace_back(entry.x, entry.y, 0,
                                            std::min(entry.num + 1, int{eBlockNumM}));
            pending.erase(at);
        }
        // A larger number that can merge waits for a later pass.
    }
}

bool MergePass::removeCell(const MVec2& cell, Board& board) {
    // isEmptyAt is false off the board too, so the position needs its own check.
    if (board.isEmptyAt(cell) || !Board::isValidPos(cell)) {
        return false;
    }
    board.removeBlockAt(cell.x, cell.y);
    return true;
}

int MergePass::removeAll(const std::vector<MVec2>& cells, Board& board) {
    // The predicate removes as it counts, so a cell listed twice counts once.
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [&board](const MVec2& cell) {
        return removeCell(cell, board);
    }));
}

// Returns the number of cells emptied, without subtracting the made blocks: three 3s turned into a
// 4 give 3.
int MergePass::apply(const Outcome& outcome, Board& board, std::vector<MVec2>& pending) {
    pending = outcome.pendingLeft;
    int removed = 0;
    for (const Explosion& explosion : outcome.explosions) {
        for (const ExplodedCell& gone : explosion.cells) {
            removed += removeCell(gone.cell, board) ? 1 : 0;
        }
    }
    removed += removeAll(outcome.lineCells, board);
    removed += removeAll(outcome.goldenCells, board);
    removed += removeAll(outcome.mergedCells, board);
    // This must follow the removals, since addBlockAt never overwrites and a made block goes on a
    // cell of its own merged set.
    for (const MVec2& made : outcome.madeBlocks) {
        board.addBlockAt(made.x, made.y, Block(eBlockTypeNormal, static_cast<EBlockNum>(made.num)));
        pending.push_back(made);
    }
    return removed;
}
