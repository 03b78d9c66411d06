// The totals over every finished game: games played, scores, the longest game, the highest
// number and the M blocks made.
#pragma once

#include "state/GameTally.h"

#include <cstdint>

// Each figure stays within kLimit: a sum that would pass it stops there instead of wrapping.
struct PlayerStatistics {
    static constexpr int64_t kLimit = INT64_C(1) << 53;

    int64_t gamesPlayed = 0;
    // The sum of the final scores, from which the average is taken.
    int64_t totalScore = 0;
    int64_t bestScore = 0;
    // The longest game in pieces placed.
    int64_t longestGamePieces = 0;
    // 1..6, 7 for an M block, 0 before any merge.
    int64_t highestNumber = 0;
    int64_t mBlocksMade = 0;

    // Counts `game` as one more finished game.
    void add(const GameTally& game);
    // The mean final score, rounded to the nearest point; 0 before the first game.
    int64_t averageScore() const;
};
