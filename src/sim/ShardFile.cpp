// shard.json, the part of a run that the merge reads.
#include "sim/ShardFile.h"

#include "sim/GameSeeds.h"
#include "sim/SimShard.h"

#include <limits>

namespace {

using nlohmann::json;

// nlohmann's get() throws on a wrong kind; every field is looked at before it is taken.
bool readInteger(const json& object, const char* key, long long low, long long high,
                 long long& value) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return false;
    }
    // Numbers stored as unsigned are compared with `high` before the conversion, because one above
    // the signed range would turn negative: 18446744073709551615 would become -1. This relies on
    // `high` not being negative.
    if (found->is_number_unsigned()) {
        const unsigned long long number = found->get<unsigned long long>();
        if (number > static_cast<unsigned long long>(high)) {
            return false;
        }
        value = static_cast<long long>(number);
    } else {
        value = found->get<long long>();
    }
    // `value` has been written by now even when it is out of range, so callers may use it only
    // after a true result.
    return value >= low && value <= high;
}

// Reads through a wider local, so `value` changes only when the number fits an int.
bool readInt(const json& object, const char* key, int& value) {
    long long number = 0;
    if (!readInteger(object, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     number)) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool readText(const json& object, const char* key, std::string& value) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return false;
    }
    value = found->get<std::string>();
    return true;
}

bool readFlag(const json& object, const char* key, bool& value) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean()) {
        return false;
    }
    value = found->get<bool>();
    return true;
}

std::string dumped(const json& value) {
    // With the replace handler, bytes that are not valid UTF-8, which a failure text could hold,
    // become replacement characters where the default handler would throw. The indent of -1 keeps
    // the value on one line.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

// Lays out the outer object by hand so that each game takes one line, while every value still goes
// through the JSON writer for its quoting. Plans and outcomes are matched by position, so there
// must be a plan for each outcome.
std::string ShardFile::encode(const ShardContents& contents) {
    std::string text = "{\n\"format\": " + dumped(kFormat) + ",\n\"shard\": " +
                       dumped({{"index", contents.index}, {"count", contents.count}}) +
                       ",\n\"inputs\": " + dumped(contents.inputs) + ",\n\"games\": [";
    for (std::size_t i = 0; i < contents.outcomes.size(); ++i) {
        text += (i == 0 ? "\n" : ",\n") + dumped(gameJson(contents.plans[i], contents.outcomes[i]));
    }
    return text + "\n]\n}\n";
}

json ShardFile::gameJson(const SimGamePlan& plan, const GameOutcome& outcome) {
    json game = {{"game", plan.index}, {"seed", plan.seed}, {"ok", outcome.ok}};
    // A failed game carries only how it ended, with none of the measures; readGame branches on
    // "ok" in the same way, so a field added to either branch has to be added there too.
    if (!outcome.ok) {
        game["failure"] = outcome.failure;
        game["exitCode"] = outcome.exitCode;
        game["signal"] = outcome.signal;
        return game;
    }
    const BotGameReport& report = outcome.report;
    game["finished"] = report.finished;
    game["endReason"] = report.endReason;
    game["score"] = report.score;
    game["turns"] = report.turns;
    game["highestNumber"] = report.highestNumber;
    game["mBlocks"] = report.mBlocks;
    game["gifts"] = report.gifts;
    game["chances"] = report.chances;
    game["continues"] = report.continues;
    game["frames"] = report.frames;
    game["scoreAfterTurn"] = report.scoreAfterTurn;
    return game;
}

// Checks from the outside in: the format, then the shard and the inputs, then each game against
// the index and seed that the inputs imply. `contents` is filled along the way, so after a false
// result it may be partly written and must not be used.
bool ShardFile::decode(const std::string& text, ShardContents& contents, std::string& error) {
    // The false argument makes the parser return a discarded value for bad text, where it would
    // otherwise throw; a file cut short is caught here too.
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "it is not whole JSON";
        return false;
    }
    std::string format;
    if (!readText(file, "format", format) || format != kFormat) {
        error = "it does not start as a shard file of this version (\"format\": \"" +
                std::string(kFormat) + "\")";
        return false;
    }
    const auto shard = file.find("shard");
    const auto inputs = file.find("inputs");
    const auto games = file.find("games");
    long long runGames = 0;
    long long runSeed = 0;
    if (shard == file.end() || !shard->is_object() || !readInt(*shard, "index", contents.index) ||
        !readInt(*shard, "count", contents.count)) {
        error = "it does not say which shard it is";
        return false;
    }
    if (inputs == file.end() || !inputs->is_object() ||
        !readInteger(*inputs, "games", 1, std::numeric_limits<int>::max(), runGames) ||
        !readInteger(*inputs, "seed", 0, 4294967295LL, runSeed)) {
        error = "its inputs are missing or damaged";
        return false;
    }
    // Shards count from 1, so 2/2 can pass but 0/2 and 3/2 cannot. This has to hold before the
    // values are handed to SimShard::range.
    if (contents.count < 1 || contents.index < 1 || contents.index > contents.count ||
        contents.count > runGames) {
        error = "its shard " + std::to_string(contents.index) + "/" +
                std::to_string(contents.count) + " cannot be one of " + std::to_string(runGames) +
                " games";
        return false;
    }
    contents.inputs = *inputs;
    SimGamePlan common;
    // The results of these three reads are not checked: a field that is missing or not text leaves
    // the plan's default and does not refuse the file.
    readText(*inputs, "strategy", common.strategy);
    readText(*inputs, "generator", common.generator);
    readText(*inputs, "ads", common.ads);
    const GameRange range =
        SimShard::range(static_cast<int>(runGames), contents.index, contents.count);
    // The size must match exactly before the loop below, which indexes the array by the shard's
    // expected count.
    if (games == file.end() || !games->is_array() ||
        games->size() != static_cast<std::size_t>(range.count)) {
        error = "it does not hold the shard's " + std::to_string(range.count) + " games";
        return false;
    }
    // Every plan starts as a copy of the shared inputs, since a game's own record gives only its
    // index and seed.
    contents.plans.assign(static_cast<std::size_t>(range.count), common);
    contents.outcomes.assign(static_cast<std::size_t>(range.count), GameOutcome());
    for (std::size_t i = 0; i < contents.plans.size(); ++i) {
        // Games are stored in run order: in a shard whose first game is 26, the third entry must
        // be game 28.
        const int expected = range.first + static_cast<int>(i);
        SimGamePlan& plan = contents.plans[i];
        if (!readGame((*games)[i], plan, contents.outcomes[i], error)) {
            // readGame has put its own reason in `error`; the right-hand side is built from it
            // before the assignment replaces it.
            error = "game " + std::to_string(expected) + " is damaged: " + error;
            return false;
        }
        // The seed is worked out again from the run's seed and the index, so a game that is
        // repeated, out of place or taken from a run with another seed is refused.
        if (plan.index != expected ||
            plan.seed != GameSeeds::forGame(static_cast<std::uint64_t>(runSeed),
                                            static_cast<std::uint64_t>(expected))) {
            error = "its game " + std::to_string(i + 1) + " is not game " +
                    std::to_string(expected) + " of the run with its seed";
            return false;
        }
    }
    return true;
}

bool ShardFile::readGame(const json& game, SimGamePlan& plan, GameOutcome& outcome,
                         std::string& error) {
    long long seed = 0;
    if (!game.is_object() || !readInt(game, "game", plan.index) ||
        !readInteger(game, "seed", 0, 4294967295LL, seed) || !readFlag(game, "ok", outcome.ok)) {
        error = "no game number, seed or ok";
        return false;
    }
    plan.seed = static_cast<std::uint32_t>(seed);
    // For a failed game the report keeps its defaults, so `ok` has to be looked at before any
    // measure is used.
    if (!outcome.ok) {
        if (!readText(game, "failure", outcome.failure) ||
            !readInt(game, "exitCode", outcome.exitCode) ||
            !readInt(game, "signal", outcome.signal)) {
            error = "a failed game without its failure, exit code or signal";
            return false;
        }
        return true;
    }
    BotGameReport& report = outcome.report;
    // The report's seed is not stored among the measures; it is taken from the plan so that the
    // two agree.
    report.seed = plan.seed;
    const auto turns = game.find("scoreAfterTurn");
    // One missing or mistyped measure refuses the game, so a default zero cannot pass for a played
    // result. The test for a missing "scoreAfterTurn" comes before its iterator is followed.
    if (!readFlag(game, "finished", report.finished) ||
        !readText(game, "endReason", report.endReason) || !readInt(game, "score", report.score) ||
        !readInt(game, "turns", report.turns) ||
        !readInt(game, "highestNumber", report.highestNumber) ||
        !readInt(game, "mBlocks", report.mBlocks) || !readInt(game, "gifts", report.gifts) ||
        !readInt(game, "chances", report.chances) ||
        !readInt(game, "continues", report.continues) ||
        !readInteger(game, "frames", 0, std::numeric_limits<long long>::max(), report.frames) ||
        turns == game.end() || !turns->is_array()) {
        error = "a measure is missing or not a number";
        return false;
    }
    report.scoreAfterTurn.clear();
    for (const json& score : *turns) {
        if (!score.is_number_integer()) {
            error = "a score after a turn is not a number";
            return false;
        }
        report.scoreAfterTurn.push_back(score.get<int>());
    }
    return true;
}
