// One run of the simulator: the games' plans, the pool that plays them, the progress bar and the
// results folder.
#pragma once

#include "sim/GamePool.h"
#include "sim/SimGamePlan.h"
#include "sim/SimOptions.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SimRun {
public:
    // The fixed names of the files written into the results folder.
    static constexpr const char* kSummaryName = "summary.json";
    static constexpr const char* kGamesName = "games.csv";
    static constexpr const char* kLogsName = "logs";

    // One plan per game (of the shard only, with --shard), its seed from the run's seed and its
    // index in the whole run alone.
    static std::vector<SimGamePlan> gamePlans(const SimOptions& options);
    // Plays the games and writes the results; 0 when every game reported, 1 when one failed or
    // the results could not be written.
    static int run(const SimOptions& options, const GameRunner& runner, bool progressOnTerminal);
    // summary.json, games.csv, the pictures and, for a shard, shard.json; false with `error`
    // set when one cannot be written.
    static bool writeResults(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                             const std::vector<GameOutcome>& outcomes, std::string& error);
    // summary.json, games.csv and the pictures drawn from `summary`: what a run and a merge
    // both write.
    static bool writeSummaryFiles(const std::string& folder, const nlohmann::json& summary,
                                  const std::vector<SimGamePlan>& plans,
                                  const std::vector<GameOutcome>& outcomes, std::string& error);
    // Logs of an earlier run in the same folder would pass for failures of this one.
    static void removeOldLogs(const std::string& logs);
    // "F of G games failed; their logs are in OUT/logs".
    static std::string failedNotice(int failed, int games, const std::string& out);
};
