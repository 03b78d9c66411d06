// The scripted tutorial: each step's board, middle queue piece and hint cells.
#pragma once

#include "model/Board.h"
#include "model/Group.h"
#include "model/MVec2.h"

#include <vector>

class TutorialScript {
public:
    // Steps 0 to 2 are played; step 3 exists but the game flow never reaches it.
    static constexpr int kStepCount = 4;

    // The cells to highlight, each MVec2(x, y, 0, eBlockNumHint); empty for unknown steps.
    // The first one is where the pointing hand goes.
    static std::vector<MVec2> hintCells(int step);

    // Writes the step's blocks into an already cleared board; nothing for unknown steps.
    // Step 3 is random: each cell holds a 1..4 two times in three.
    static void fillBoard(int step, Board& board);

    // The piece for the middle queue slot; an empty piece for unknown steps.
    static Group middleGroup(int step);
};
