// One real game: the program built headless with the bot playing, its report read after run().
#pragma once

#include "sim/SimBotReport.h"
#include "sim/SimGameSpec.h"

class RealGameRunner {
public:
    // Whether this build has the bot player; without it play() refuses.
    static bool available();
    // False when the game could not be played (no bot in this build, no report).
    static bool play(const SimGameSpec& spec, BotGameReport& report);
};
