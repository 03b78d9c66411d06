// Made-up games decided by the seed alone, with the shape of real ones: to try out and measure
// the simulator's processes and summaries without the bot. Never a balance figure.
#pragma once

#include "bot/BotGameReport.h"
#include "sim/SimGameSpec.h"

class FakeGameRunner {
public:
    // Always true; the same spec always gives the same report.
    static bool play(const SimGameSpec& spec, BotGameReport& report);
};
