// One real game: the program built headless with the bot playing, its report read after run().
#pragma once

#include "bot/BotGameReport.h"
#include "sim/SimGamePlan.h"

class RealGameRunner {
public:
    // False when the game could not be played: the program failed to start or the bot made no
    // report.
    static bool play(const SimGamePlan& plan, BotGameReport& report);
};
