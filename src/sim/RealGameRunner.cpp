// One real game.
#include "sim/RealGameRunner.h"

#include <cstdio>

#ifdef FUSECELL_SIM_WITH_BOT
#include "app/AppOptions.h"
#include "app/Program.h"
#endif

bool RealGameRunner::available() {
#ifdef FUSECELL_SIM_WITH_BOT
    return true;
#else
    return false;
#endif
}

bool RealGameRunner::play(const SimGameSpec& spec, BotGameReport& report) {
#ifdef FUSECELL_SIM_WITH_BOT
    // Written against the bot player's announced interface (the autoplay and generator options,
    // the report after run()); the names are to be checked when the bot lands. The game ends on
    // its own or at the bot's frame limit.
    AppOptions options;
    options.headless = true;
    options.seed = spec.seed;
    options.dataDirectory = spec.dataDirectory;
    options.autoplay = spec.strategy;
    options.generator = spec.generator;
    options.soundOn = false;
    options.musicOn = false;
    Program program(options);
    program.run();
    const BotGameReport* played = program.botReport();
    if (played == nullptr) {
        std::fprintf(stderr, "fusecell-sim: game %d gave no report\n", spec.index);
        return false;
    }
    report = *played;
    return true;
#else
    (void)report;
    std::fprintf(stderr, "fusecell-sim: game %d: this build has no bot player\n", spec.index);
    return false;
#endif
}
