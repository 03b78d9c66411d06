// The part of a game that the state manager keeps twice, live and as the last checkpoint.
#pragma once

#include "model/Board.h"
#include "model/BonusBlockArea.h"
#include "model/WaitingQueueArea.h"

// Board, pieces, scores and counters of one game; the defaults are those of a new game before
// anything is dealt. Assigning a set assigns its pieces with the recomputing assignment, so
// their sizes are always right.
struct GameStateSet {
    Board board;
    BonusBlockArea bonusArea;
    WaitingQueueArea waitingQueueArea;
    // The one continue of this game has been offered and used or refused.
    bool alreadySaved = false;
    int bonusCount = 0;
    int collectedGroup = 0;
    int freeBlockCount = 36;
    int creatableNum = 2;
    int currScore = 0;
    int hiScore = 0;
    // The new-best announcement was made this game, or there is none left to make.
    bool isHiScoreShowed = false;
    int blockMCount = 0;

    // The four counters that steer piece generation always start over together.
    void resetCounters() {
        bonusCount = 0;
        collectedGroup = 0;
        freeBlockCount = 36;
        creatableNum = 2;
    }
};
