// One pass of the merge cascade worked out on model data: what the pass clears or merges and the
// pending cells it leaves. The board view animates it; the bot's predictor repeats it.
#pragma once

#include "model/Board.h"
#include "model/MVec2.h"

#include <vector>

// A cascade is this pass repeated: each block a pass makes joins the pending cells and brings
// another pass, until a pass finds nothing pending, merges nothing or clears special blocks.
//
// With nothing to merge among the pending cells, the special blocks on the board go instead,
// the first kind found only: every M block explodes, else the first line block clears its
// cross, else every golden block goes. Otherwise the smallest mergeable number merges; larger
// numbers that could merge wait for a later pass, so a cascade climbs one number at a time.
class MergePass {
public:
    enum class Kind {
        // Nothing was pending: the cascade is complete.
        eNothing,
        eExplosions,
        eLineClear,
        eGoldenClear,
        // Also a pass whose pending cells could not merge: then it makes nothing.
        eMerges,
    };

    struct ExplodedCell {
        // As the M search gives it: the step is the Manhattan distance from the centre.
        MVec2 cell;
        bool isCentre = false;
    };
    struct Explosion {
        MVec2 centre;
        // The occupied cells of the centre's 3 x 3 square that are still there when it goes
        // off (an earlier explosion of the pass may have taken some), other M blocks excepted,
        // then the centre itself.
        std::vector<ExplodedCell> cells;
    };

    struct Outcome {
        Kind kind = Kind::eNothing;
        // eExplosions: one per M block on the board, in scan order.
        std::vector<Explosion> explosions;
        // eLineClear: the first line block in scan order, and its cross as the line search
        // gives it (the centre first, then nearest first); a cell's index in the list times
        // its effect.
        MVec2 lineCentre;
        std::vector<MVec2> lineCells;
        // eGoldenClear: every golden block, in scan order.
        std::vector<MVec2> goldenCells;
        // eMerges: every cell of the merged sets, set after set in flood-fill order, and one
        // block per set (x, y and its new number) in the cell of the set's pending entry that
        // arrived last.
        std::vector<MVec2> mergedCells;
        std::vector<MVec2> madeBlocks;
        // The pending entries left after the pass, before the made blocks join them.
        std::vector<MVec2> pendingLeft;

        // How many merge steps the pass adds to a running combo: one per made block.
        int comboSteps() const { return static_cast<int>(madeBlocks.size()); }
        // A merge pass that made nothing and left nothing pending completes the cascade on its
        // own; a clear completes once its removals are over; eNothing completes at once.
        bool endsWithNothingLeft() const {
            return kind == Kind::eNothing ||
                   (kind == Kind::eMerges && madeBlocks.empty() && pendingLeft.empty());
        }
        // Whether the pass brings further passes (through the blocks it made).
        bool continuesCascade() const { return !madeBlocks.empty(); }
    };

    // The pass over `pending` (cells that just received a block, with the number they had
    // then). Pure: the board is not changed.
    static Outcome run(const Board& board, const std::vector<MVec2>& pending);

    // The parts of a pass, each on its own, for clears asked for outside a pass.
    static Explosion explosionAt(const Board& board, const MVec2& centre);
    static std::vector<MVec2> lineCellsAt(const Board& board, const MVec2& centre);
    static std::vector<MVec2> goldenCellsOf(const Board& board);

    // Carries the pass out on model data: the cleared and merged cells are emptied, the made
    // blocks put in, and `pending` becomes what is left with the made blocks appended, as the
    // board view's landing of each made block appends it. Returns how many blocks left.
    static int apply(const Outcome& outcome, Board& board, std::vector<MVec2>& pending);

private:
    static void gatherMerges(const Board& board, const MVec2& smallest, Outcome& outcome);
    // False when the board holds none of the special blocks.
    static bool findSpecialClear(const Board& board, Outcome& outcome);
    // False for an empty or off-board cell.
    static bool removeCell(const MVec2& cell, Board& board);
    static int removeAll(const std::vector<MVec2>& cells, Board& board);
};
