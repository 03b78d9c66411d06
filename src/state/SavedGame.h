// The checkpoint of a game as the save file holds it: the saved set of the state manager.
#pragma once

#include "model/Board.h"
#include "model/BonusBlockArea.h"
#include "model/WaitingQueueArea.h"

// Fields in the order of the save file; the defaults are those of a reset saved set.
struct SavedGame {
    // Scores and counters stay below this. No game gets near it, and the sums and products the
    // game makes of values below it (a score plus a combo bonus, a combo score times its steps)
    // fit easily in 64 bits, so the state manager can add in 64 bits and saturate at
    // kCounterLimit - 1, and the save loader refuses any value at or above it.
    static constexpr int kCounterLimit = 1000000000;

    bool isGameOver = false;
    Board board;
    BonusBlockArea bonusArea;
    WaitingQueueArea waitingQueueArea;
    bool alreadySaved = false;
    int bonusCount = 0;
    int collectedGroup = 0;
    int freeBlockCount = 36;
    int creatableNum = 2;
    int currScore = 0;
    int hiScore = 0;
    bool isHiScoreShowed = false;
    int blockMCount = 0;
};
