// The written results of a run: summary.json (the inputs, figures per measure, end reasons, the
// score turn by turn) and games.csv (one row per game). Both depend on the games alone, never on
// the number of jobs or the time taken.
#pragma once

#include "sim/GamePool.h"
#include "sim/SimGamePlan.h"
#include "sim/SimOptions.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SimSummary {
public:
    // The measures in the order they are written and drawn.
    static const std::vector<std::string>& measureNames();

    // What the whole run was asked to play (not the jobs, nor which shard): every input that
    // changes the games belongs here, for the merge refuses shards whose inputs differ.
    static nlohmann::json inputs(const SimOptions& options);
    // A shard's inputs: the whole run's with "shard": "K/N".
    static nlohmann::json shardInputs(nlohmann::json runInputs, int index, int count);
    // A shard's summary says which shard it is beside the whole run's inputs.
    static nlohmann::json build(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                                const std::vector<GameOutcome>& outcomes);
    static nlohmann::json build(const nlohmann::json& inputs, const std::vector<SimGamePlan>& plans,
                                const std::vector<GameOutcome>& outcomes);
    static std::string gamesCsv(const std::vector<SimGamePlan>& plans,
                                const std::vector<GameOutcome>& outcomes);
    // A field quoted when it holds a comma, a quote or a line break.
    static std::string csvField(const std::string& text);
};
