// One real game.
#include "sim/RealGameRunner.h"

#include "app/Program.h"

#include <cstdio>

AppOptions RealGameRunner::optionsFor(const SimGamePlan& plan) {
    AppOptions options;
    // Headless without a frame count: one game to its end or the bot's own frame limit.
    options.headless = true;
    options.seed = plan.seed;
    options.dataDirectory = plan.dataDirectory;
    options.autoplay = plan.strategy;
    options.generator = plan.generator;
    options.adsBehaviour = plan.ads;
    options.balancePath = plan.balancePath;
    options.soundOn = false;
    options.musicOn = false;
    options.simulation = true;
    return options;
}

bool RealGameRunner::play(const SimGamePlan& plan, BotGameReport& report) {
    Program program(optionsFor(plan));
    const int status = program.run();
    // A zero status alone is not enough: a run that left no end reason has no report to count, so
    // it is refused as well.
    if (status != 0 || program.botReport().endReason.empty()) {
        std::fprintf(stderr, "fusecell-sim: game %d (seed %u) ended with status %d and %s\n",
                     plan.index, plan.seed, status,
                     program.botReport().endReason.empty() ? "no report" : "a report");
        return false;
    }
    // Copied out while `program` still exists, since it is destroyed on return. On failure the
    // caller's report is left as it was.
    report = program.botReport();
    return true;
}
