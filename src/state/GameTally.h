// The figures of one game that the player statistics count: score, pieces placed, highest number
// made and M blocks made.
#pragma once

#include <cstdint>

// A game counts for the statistics once a piece of it has been placed; a tally without one is
// no game (a board dealt and left at once).
struct GameTally {
    int64_t score = 0;
    int64_t piecesPlaced = 0;
    // The highest number a merge made, 1..6, or 7 for an M block; 0 when no merge made one yet.
    int64_t highestNumber = 0;
    int64_t mBlocks = 0;

    bool isOpen() const { return piecesPlaced > 0; }
    bool operator==(const GameTally& other) const {
        return score == other.score && piecesPlaced == other.piecesPlaced &&
               highestNumber == other.highestNumber && mBlocks == other.mBlocks;
    }
    bool operator!=(const GameTally& other) const { return !(*this == other); }
};
