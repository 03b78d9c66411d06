// Made-up games decided by the seed alone, with the shape of real ones: to try out and measure
// the simulator's processes and summaries without the bot. Never a balance figure.
#pragma once

#include "bot/BotGameReport.h"
#include "sim/SimGamePlan.h"

class FakeGameRunner {
public:
    // Always true; the same plan always gives the same report.
    static bool play(const SimGamePlan& plan, BotGameReport& report);
};
