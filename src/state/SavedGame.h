// The checkpoint of a game as the save file holds it: the saved set of the state manager.
#pragma once

#include "model/Board.h"
#include "model/BonusBlockArea.h"
#include "model/WaitingQueueArea.h"

// Fields in the order of the save file; the defaults are those of a reset saved set.
struct SavedGame {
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
