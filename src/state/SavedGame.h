// The checkpoint of a game as the save file holds it: the saved set of the state manager.
#pragma once

#include "state/GameStateSet.h"

// The saved set and the game-over flag, which has no live twin; the save file's field order is
// SaveFile's. The defaults are those of a reset saved set.
struct SavedGame : GameStateSet {
    // Scores and counters stay below this. No game gets near it, and the sums and products the
    // game makes of values below it (a score plus a combo bonus, a combo score times its steps)
    // fit easily in 64 bits, so the state manager can add in 64 bits and saturate at
    // kCounterLimit - 1, and the save loader refuses any value at or above it.
    static constexpr int kCounterLimit = 1000000000;

    // The checkpoint is a finished game: the next start begins a new one.
    bool isGameOver = false;
};
