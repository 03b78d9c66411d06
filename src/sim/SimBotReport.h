// The bot's report of one game, as the simulator reads it: the bot's own header when the bot
// player is in the tree, otherwise an identical copy so the simulator builds and is tested alone.
#pragma once

#if __has_include("bot/BotGameReport.h")
#include "bot/BotGameReport.h"
#else
#include <cstdint>
#include <string>
#include <vector>

// Keep identical to src/bot/BotGameReport.h; this copy goes away once the bot has landed.
struct BotGameReport {
    std::uint32_t seed = 0;
    bool finished = false;
    std::string endReason;
    int score = 0;
    int turns = 0;
    int highestNumber = 0;
    int mBlocks = 0;
    int gifts = 0;
    int chances = 0;
    int continues = 0;
    std::vector<int> scoreAfterTurn;
    long long frames = 0;
};
#endif
