// Piece footprint: per-rotation block offsets read from a piece view, and placement tests.
#include "views/PieceFootprint.h"

#include "model/Board.h"
#include "model/Group.h"
#include "views/UIBlock.h"
#include "views/UIGroup.h"

#include <cstring>

namespace {

// Reduces a piece to bit masks and block offsets for four rotations, then answers where it fits on
// a board. A footprint is a snapshot taken from the piece view, so later changes to the view do
// not reach it. The occupied cells of a board become one mask, and fittingAnchors combines it with
// a rotation's offsets; counting placements and finding the first one both build on that. The
// count lets golden blocks cover occupied cells, the search for a first placement does not.
constexpr int kSide = Board::kSide;

// Anchors (a, b) with a <= lastColumn and b <= lastRow.
uint64_t anchorRange(int lastColumn, int lastRow) {
    uint64_t anchors = 0;
    for (int a = 0; a <= lastColumn; ++a) {
        for (int b = 0; b <= lastRow; ++b) {
            anchors |= PieceFootprint::cellBit(a, b);
        }
    }
    return anchors;
}

// The argument must not be 0, or the loop would never end; the caller skips empty masks first.
int lowestBit(uint64_t bits) {
    int index = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++index;
    }
    return index;
}

// The build targets baseline x86-64, where std::bitset::count becomes a library call per word;
// the parallel bit count stays inline and needs no instruction the baseline lacks.
int bitCount(uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// A block as one 64-bit word: it is two 32-bit fields without padding, so two blocks are
// equal exactly when their words are.
uint64_t wordOf(const Block& block) {
    static_assert(sizeof(Block) == sizeof(uint64_t), "a block is one word");
    uint64_t word = 0;
    std::memcpy(&word, &block, sizeof word);
    return word;
}

} // namespace

PieceFootprint PieceFootprint::of(const UIGroup& piece) {
    PieceFootprint footprint;
    const EGroupType type = piece.getGroupData().getGroupType();
    const int cellCount = piece.matrixSize();
    for (int k = 0; k < kRotations; ++k) {
        Rotation& rotation = footprint.rotations[static_cast<std::size_t>(k)];
        const int width = static_cast<int>(Group::calculateSize(k, type).first);
        int widest = 0;
        int tallest = 0;
        // The limit on blockCount keeps the writes below within the four-entry arrays.
        for (int m = 0; m < cellCount && rotation.blockCount < kMaxBlocks; ++m) {
            const UIBlock* view = piece.getBlockByIdAndRotation(m, -k);
            if (view == nullptr) {
                // An empty matrix cell has no view and is skipped, so it neither blocks a
                // placement nor widens the piece.
                continue;
            }
            const int dx = Group::getColIdOf(m, width);
            const int dy = Group::getRowIdOf(m, width);
            const auto i = static_cast<std::size_t>(rotation.blockCount++);
            rotation.dx[i] = static_cast<uint8_t>(dx);
            rotation.dy[i] = static_cast<uint8_t>(dy);
            // A block one column right and one row up lies 7 bits from the anchor, as 1 * 6 + 1.
            rotation.bitOffset[i] = static_cast<uint8_t>(dx * kSide + dy);
            rotation.golden[i] = view->getBlockInfo().type == eBlockTypeGolden;
            widest = dx > widest ? dx : widest;
            tallest = dy > tallest ? dy : tallest;
        }
        // The reach comes from the blocks found, not from the matrix. A piece reaching one cell
        // both ways has anchors 0 to 4 each way, 25 in all; without blocks all 36 remain.
        rotation.anchors = anchorRange(kSide - 1 - widest, kSide - 1 - tallest);
    }
    return footprint;
}

uint64_t PieceFootprint::occupiedCells(const Board& board) {
    // Word compares without branches: this runs after every move.
    const uint64_t empty = wordOf(Block());
    uint64_t occupied = 0;
    for (int i = 0; i < Board::kCellCount; ++i) {
        const uint64_t full = wordOf(board.blocks[static_cast<std::size_t>(i)]) != empty ? 1 : 0;
        occupied |= full << i;
    }
    return occupied;
}

uint64_t PieceFootprint::fittingAnchors(int k, uint64_t occupied, bool goldenOnEmptyOnly) const {
    const Rotation& r = rotation(k);
    // Bit i of occupied >> offset tells whether the block lands on an occupied cell from
    // anchor i.
    uint64_t blocked = 0;
    for (int i = 0; i < r.blockCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (goldenOnEmptyOnly || !r.golden[slot]) {
            // An occupied cell (2, 3) is bit 15; for a block at offset 6 it moves to bit 9, so
            // anchor (1, 3) is ruled out.
            blocked |= occupied >> r.bitOffset[slot];
        }
    }
    // The anchor mask also clears the bits above 35 that the inversion sets, and anchors whose
    // blocks would run over into the next column.
    return r.anchors & ~blocked;
}

int PieceFootprint::countPlacements(uint64_t occupied) const {
    int count = 0;
    for (int k = 0; k < kRotations; ++k) {
        count += bitCount(fittingAnchors(k, occupied, false));
    }
    return count;
}

bool PieceFootprint::firstPlacementOnEmptyCells(uint64_t occupied, int& column, int& row,
                                                int& k) const {
    int best = -1;
    for (int candidate = 0; candidate < kRotations; ++candidate) {
        const uint64_t anchors = fittingAnchors(candidate, occupied, true);
        if (anchors == 0) {
            continue;
        }
        // The lowest bit is the first anchor in column-then-row order, so comparing bit indexes
        // across rotations finds the earliest one.
        const int first = lowestBit(anchors);
        // On the same anchor the smaller rotation index comes first.
        if (best < 0 || first < best) {
            best = first;
            k = candidate;
        }
    }
    // On this path none of the three output arguments has been written.
    if (best < 0) {
        return false;
    }
    // Undoes the bit numbering: 15 gives column 2 and row 3.
    column = best / kSide;
    row = best % kSide;
    return true;
}
