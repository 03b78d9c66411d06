// One run of the simulator: the games' plans, the pool that plays them, the progress bar and the
// results folder.
#pragma once

#include "sim/GamePool.h"
#include "sim/SimGamePlan.h"
#include "sim/SimOptions.h"

#include <string>
#include <vector>

class SimRun {
public:
    // The fixed names of the files written into the results folder.
    static constexpr const char* kSummaryName = "summary.json";
    static constexpr const char* kGamesName = "games.csv";
    static constexpr const char* kLogsName = "logs";

    // One plan per game, its seed from the run's seed and its index alone.
    static std::vector<SimGamePlan> gamePlans(const SimOptions& options);
    // Plays the games and writes the results; 0 when every game reported, 1 when one failed or
    // the results could not be written.
    static int run(const SimOptions& options, const GameRunner& runner, bool progressOnTerminal);
    // summary.json, games.csv and the pictures; false with `error` set when one cannot be
    // written.
    static bool writeResults(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                             const std::vector<GameOutcome>& outcomes, std::string& error);
};
