// What one game played by the bot came to, for the balancing simulator and the program's line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// endReason is one of:
//   "no move left"  the game-over popup appeared (finished is true);
//   "frame limit"   the frame budget ran out first;
//   "stopped"       the run was asked to stop (window closed, signal) before the end.
struct BotGameReport {
    std::uint32_t seed = 0;
    bool finished = false;
    std::string endReason;
    int score = 0;
    int turns = 0;
    // 1..6, or 7 once an M block was made.
    int highestNumber = 0;
    int mBlocks = 0;
    int gifts = 0;
    int chances = 0;
    int continues = 0;
    std::vector<int> scoreAfterTurn;
    long long frames = 0;
};
