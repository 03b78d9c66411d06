// One real game: the program built headless with the bot playing, its report read after run().
#pragma once

#include "app/AppOptions.h"
#include "bot/BotGameReport.h"
#include "sim/SimGamePlan.h"

class RealGameRunner {
public:
    // The program's options for the plan's game: headless, the bot at the controls, and marked
    // as a simulation (nothing drawn, no replay recorded, the throwaway folder written in place).
    static AppOptions optionsFor(const SimGamePlan& plan);
    // False when the game could not be played: the program failed to start or the bot made no
    // report.
    static bool play(const SimGamePlan& plan, BotGameReport& report);
};
