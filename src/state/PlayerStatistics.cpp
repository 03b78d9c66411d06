// The totals over every finished game and how one more game adds to them.
#include "state/PlayerStatistics.h"

#include <algorithm>

namespace {

// Folds each finished game into capped totals; the cap is tested by subtracting from kLimit, so
// the sum itself cannot overflow.
int64_t addCapped(int64_t total, int64_t more) {
    return total >= PlayerStatistics::kLimit - more ? PlayerStatistics::kLimit : total + more;
}

} // namespace

void PlayerStatistics::add(const GameTally& game) {
    gamesPlayed = addCapped(gamesPlayed, 1);
    totalScore = addCapped(totalScore, std::max<int64_t>(game.score, 0));
    bestScore = std::max(bestScore, game.score);
    longestGamePieces = std::max(longestGamePieces, game.piecesPlaced);
    highestNumber = std::max(highestNumber, game.highestNumber);
    mBlocksMade = addCapped(mBlocksMade, std::max<int64_t>(game.mBlocks, 0));
}

int64_t PlayerStatistics::averageScore() const {
    if (gamesPlayed <= 0) {
        return 0;
    }
    // Adding half the divisor first rounds to nearest: 7 points over 2 games give (7 + 1) / 2 = 4,
    // where plain division gives 3.
    return (totalScore + gamesPlayed / 2) / gamesPlayed;
}
