// shard.json, written beside the results of a --shard run: which shard it is, the whole run's
// inputs and every game of the shard in full (the score after each turn too, which games.csv
// does not hold), so that the merge can rebuild the whole run's results from the shards alone.
#pragma once

#include "sim/GamePool.h"
#include "sim/SimGamePlan.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ShardContents {
    int index = 0;
    int count = 0;
    // The whole run's inputs, as SimSummary::inputs gives them.
    nlohmann::json inputs;
    std::vector<SimGamePlan> plans;
    std::vector<GameOutcome> outcomes;
};

class ShardFile {
public:
    static constexpr const char* kName = "shard.json";
    static constexpr const char* kFormat = "fusecell-sim shard 1";

    // One game a line, so a person can read the file and a cut-short one shows where it ends.
    static std::string encode(const ShardContents& contents);
    // False with `error` saying what is wrong when the text is not a whole shard file: not JSON,
    // a field missing or of the wrong kind, or games that are not exactly shard K/N's games of
    // the run its inputs describe, each with the seed of its index.
    static bool decode(const std::string& text, ShardContents& contents, std::string& error);

private:
    static nlohmann::json gameJson(const SimGamePlan& plan, const GameOutcome& outcome);
    static bool readGame(const nlohmann::json& game, SimGamePlan& plan, GameOutcome& outcome,
                         std::string& error);
};
