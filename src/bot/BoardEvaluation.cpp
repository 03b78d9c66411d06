// Board evaluation: cell counts on the board's occupancy mask, pairs from the turn predictor.
#include "bot/BoardEvaluation.h"

#include "bot/TurnPredictor.h"
#include "views/PieceFootprint.h"

namespace {

// The weights are in points, so they add to the score a line of drops makes. A free cell is
// worth about one point: a block placed there scores one. A pair of equal numbers is a merge
// waiting for its third block (three or more points and two cells freed), but only when the
// third comes, so it is worth a little more than a cell. The "no fit" penalties grow with how
// common the shape is in the queue: when no domino fits, most refills end the game.
constexpr double kFreeCellValue = 1.0;
constexpr double kPairValue = 1.5;
constexpr double kIsolatedCellPenalty = 1.5;
constexpr double kSquareWindowValue = 0.25;
constexpr double kNoSquarePenalty = 6.0;
constexpr double kNoDiagonalPenalty = 4.0;
constexpr double kNoTriplePenalty = 12.0;
constexpr double kNoDominoPenalty = 25.0;
constexpr double kNoCellPenalty = 40.0;

constexpr int kSide = Board::kSide;

int bitCount(uint64_t bits) {
    int count = 0;
    for (; bits != 0; bits &= bits - 1) {
        ++count;
    }
    return count;
}

// Anchors (x, y) with x <= lastColumn and y <= lastRow, bit x * 6 + y.
uint64_t anchors(int lastColumn, int lastRow) {
    uint64_t mask = 0;
    for (int x = 0; x <= lastColumn; ++x) {
        for (int y = 0; y <= lastRow; ++y) {
            mask |= PieceFootprint::cellBit(x, y);
        }
    }
    return mask;
}

} // namespace

BoardEvaluation::Fits BoardEvaluation::fitsOn(uint64_t occupied) {
    static const uint64_t kWideAnchors = anchors(kSide - 2, kSide - 1);
    static const uint64_t kTallAnchors = anchors(kSide - 1, kSide - 2);
    static const uint64_t kBoxAnchors = anchors(kSide - 2, kSide - 2);
    const uint64_t free = ~occupied & PieceFootprint::kAllCells;
    // The four cells of the 2 x 2 box whose bottom-left corner is the anchor.
    const uint64_t bottomLeft = free;
    const uint64_t bottomRight = free >> kSide;
    const uint64_t topLeft = free >> 1;
    const uint64_t topRight = free >> (kSide + 1);
    Fits fits;
    fits.freeCells = bitCount(free);
    fits.dominoes = bitCount(bottomLeft & bottomRight & kWideAnchors) +
                    bitCount(bottomLeft & topLeft & kTallAnchors);
    fits.squares = bitCount(bottomLeft & bottomRight & topLeft & topRight & kBoxAnchors);
    fits.triples =
        bitCount(((bottomLeft & bottomRight & topLeft) | (bottomLeft & bottomRight & topRight) |
                  (bottomLeft & topLeft & topRight) | (bottomRight & topLeft & topRight)) &
                 kBoxAnchors);
    fits.diagonals = bitCount(((bottomLeft & topRight) | (bottomRight & topLeft)) & kBoxAnchors);
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if ((free & PieceFootprint::cellBit(x, y)) == 0) {
                continue;
            }
            const bool left = x > 0 && (free & PieceFootprint::cellBit(x - 1, y)) != 0;
            const bool right = x + 1 < kSide && (free & PieceFootprint::cellBit(x + 1, y)) != 0;
            const bool below = y > 0 && (free & PieceFootprint::cellBit(x, y - 1)) != 0;
            const bool above = y + 1 < kSide && (free & PieceFootprint::cellBit(x, y + 1)) != 0;
            if (!left && !right && !below && !above) {
                ++fits.isolatedCells;
            }
        }
    }
    return fits;
}

double BoardEvaluation::value(const Board& board) {
    const Fits fits = fitsOn(PieceFootprint::occupiedCells(board));
    double value = kFreeCellValue * fits.freeCells +
                   kPairValue * TurnPredictor::mergeChances(board) -
                   kIsolatedCellPenalty * fits.isolatedCells + kSquareWindowValue * fits.squares;
    value -= fits.squares == 0 ? kNoSquarePenalty : 0.0;
    value -= fits.diagonals == 0 ? kNoDiagonalPenalty : 0.0;
    value -= fits.triples == 0 ? kNoTriplePenalty : 0.0;
    value -= fits.dominoes == 0 ? kNoDominoPenalty : 0.0;
    value -= fits.freeCells == 0 ? kNoCellPenalty : 0.0;
    return value;
}
