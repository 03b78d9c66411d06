// The written results of a run.
#include "sim/SimSummary.h"

#include "sim/SimStatistics.h"
#include "state/BalanceFile.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

using nlohmann::json;

// Three decimals are plenty for a balance figure and keep the file readable.
double rounded(double value) {
    // Scales, rounds to a whole number and scales back: 2.3456 becomes 2345.6, then 2346, then
    // 2.346.
    return std::round(value * 1000.0) / 1000.0;
}

// Turns a name from measureNames() into the report's field. A name without a branch here falls
// through to `frames`, so a measure added to that list needs its own branch as well, or it would
// repeat the frame figures under a new name.
long long measureOf(const BotGameReport& report, const std::string& name) {
    if (name == "score") {
        return report.score;
    }
    if (name == "turns") {
        return report.turns;
    }
    if (name == "highestNumber") {
        return report.highestNumber;
    }
    if (name == "mBlocks") {
        return report.mBlocks;
    }
    if (name == "gifts") {
        return report.gifts;
    }
    if (name == "chances") {
        return report.chances;
    }
    if (name == "continues") {
        return report.continues;
    }
    return report.frames;
}

// Only the mean and the percentiles are rounded; the median, the extremes and the bin edges go out
// as they are. A bin's "to" is exclusive, so it may equal the next bin's "from" without a value
// counting twice.
json figuresJson(const MeasureStatistics& figures) {
    json bins = json::array();
    for (const HistogramBin& bin : figures.histogram) {
        bins.push_back({{"from", bin.low}, {"to", bin.high}, {"count", bin.count}});
    }
    return {{"count", figures.count},
            {"mean", rounded(figures.mean)},
            {"median", figures.median},
            {"p10", rounded(figures.p10)},
            {"p25", rounded(figures.p25)},
            {"p75", rounded(figures.p75)},
            {"p90", rounded(figures.p90)},
            {"p99", rounded(figures.p99)},
            {"min", figures.min},
            {"max", figures.max},
            {"histogram", bins}};
}

// The score after each turn over the games that lasted that long: how many did, their mean and
// the band from the 10th to the 90th percentile.
json scoreByTurn(const std::vector<GameOutcome>& outcomes) {
    // The longest reported game sets how many turns are listed. Games of 3 and 5 turns give five
    // entries whose "games" are 2, 2, 2, 1, 1, so the later means rest on fewer games.
    std::size_t longest = 0;
    for (const GameOutcome& outcome : outcomes) {
        if (outcome.ok) {
            longest = std::max(longest, outcome.report.scoreAfterTurn.size());
        }
    }
    // Five parallel arrays: the same position in each of them belongs to the same turn, so every
    // pass of the loop below must append to all five.
    json turns = json::array();
    json games = json::array();
    json means = json::array();
    json low = json::array();
    json high = json::array();
    for (std::size_t turn = 0; turn < longest; ++turn) {
        std::vector<long long> scores;
        for (const GameOutcome& outcome : outcomes) {
            if (outcome.ok && turn < outcome.report.scoreAfterTurn.size()) {
                scores.push_back(outcome.report.scoreAfterTurn[turn]);
            }
        }
        // `scores` holds at least one value here, because `turn` is below the length of the
        // longest reported game. The histogram is not used, hence the single bin.
        const MeasureStatistics figures = SimStatistics::of(scores, 1);
        // Turns are numbered from 1 in the file, while scoreAfterTurn[0] is the score after the
        // first turn.
        turns.push_back(turn + 1);
        games.push_back(figures.count);
        means.push_back(rounded(figures.mean));
        low.push_back(rounded(figures.p10));
        high.push_back(rounded(figures.p90));
    }
    return {{"turn", turns}, {"games", games}, {"mean", means}, {"p10", low}, {"p90", high}};
}

} // namespace

const std::vector<std::string>& SimSummary::measureNames() {
    static const std::vector<std::string> names = {"score", "turns",   "highestNumber", "mBlocks",
                                                   "gifts", "chances", "continues",     "frames"};
    return names;
}

// The table is written as balance file text and parsed back, so two tables with equal values give
// equal JSON wherever they came from. A field that BalanceFile::toText leaves out would not show
// up as a difference between shards.
nlohmann::json SimSummary::inputs(const SimOptions& options) {
    // The balance values the games played by, whether from a file or built in (keys sorted),
    // are an input like the others: shards of different tables must not merge.
    return {{"games", options.games},
            {"strategy", options.strategy},
            {"seed", options.seed},
            {"generator", options.generator},
            {"ads", options.ads},
            {"runner", options.runner},
            {"balance", json::parse(BalanceFile::toText(options.balance))}};
}

// A shardCount of 0 means the whole run is played here, and then the inputs carry no "shard" key.
nlohmann::json SimSummary::build(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                                 const std::vector<GameOutcome>& outcomes) {
    if (options.shardCount > 0) {
        return build(shardInputs(inputs(options), options.shardIndex, options.shardCount), plans,
                     outcomes);
    }
    return build(inputs(options), plans, outcomes);
}

// `runInputs` is taken by value, so the key is added to a copy and the caller's object stays as it
// was. Index 2 of 8 is written as "2/8".
nlohmann::json SimSummary::shardInputs(nlohmann::json runInputs, int index, int count) {
    runInputs["shard"] = std::to_string(index) + "/" + std::to_string(count);
    return runInputs;
}

// Outcomes and plans are matched by position: outcomes[i] is the result of plans[i], so `plans`
// must be at least as long as `outcomes`. For a shard the position differs from the game's number,
// which is why failures are written with plans[i].index.
nlohmann::json SimSummary::build(const nlohmann::json& inputs,
                                 const std::vector<SimGamePlan>& plans,
                                 const std::vector<GameOutcome>& outcomes) {
    json summary;
    summary["inputs"] = inputs;
    int reported = 0;
    int finished = 0;
    std::map<std::string, int> reasons;
    json failures = json::array();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const GameOutcome& outcome = outcomes[i];
        // A game without a report is listed with its seed and the way it ended, and takes no part
        // in the finished count or the end reasons.
        if (!outcome.ok) {
            failures.push_back({{"game", plans[i].index},
                                {"seed", plans[i].seed},
                                {"exitCode", outcome.exitCode},
                                {"signal", outcome.signal},
                                {"status", outcome.failure}});
            continue;
        }
        ++reported;
        finished += outcome.report.finished ? 1 : 0;
        ++reasons[outcome.report.endReason];
    }
    // "played" is the sum of "reported" and "failed", and "finished" is a part of "reported": 100
    // outcomes with 3 failures and 90 finished games give 100, 97, 90 and 3.
    summary["games"] = {{"played", outcomes.size()},
                        {"reported", reported},
                        {"finished", finished},
                        {"failed", failures.size()}};
    json measures;
    for (const std::string& name : measureNames()) {
        std::vector<long long> values;
        for (const GameOutcome& outcome : outcomes) {
            // Failed games are skipped here too, so all measures are taken over the same set of
            // games. When no game reported, `values` stays empty and the figures are zeros without
            // bins.
            if (outcome.ok) {
                values.push_back(measureOf(outcome.report, name));
            }
        }
        measures[name] = figuresJson(SimStatistics::of(values));
    }
    summary["measures"] = measures;
    summary["endReasons"] = reasons;
    summary["failures"] = failures;
    summary["scoreByTurn"] = scoreByTurn(outcomes);
    return summary;
}

std::string SimSummary::gamesCsv(const std::vector<SimGamePlan>& plans,
                                 const std::vector<GameOutcome>& outcomes) {
    std::ostringstream out;
    out << "game,seed,ok,finished,endReason,score,turns,highestNumber,mBlocks,gifts,chances,"
           "continues,frames,failure\n";
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const GameOutcome& outcome = outcomes[i];
        // These three columns are filled for both kinds of row; the branches below must each add
        // the remaining eleven so that every row matches the header's fourteen.
        out << plans[i].index << ',' << plans[i].seed << ',' << (outcome.ok ? 1 : 0) << ',';
        if (outcome.ok) {
            const BotGameReport& report = outcome.report;
            out << (report.finished ? 1 : 0) << ',' << csvField(report.endReason) << ','
                << report.score << ',' << report.turns << ',' << report.highestNumber << ','
                << report.mBlocks << ',' << report.gifts << ',' << report.chances << ','
                << report.continues << ',' << report.frames << ",\n";
        } else {
            // Ten commas pass over the ten report columns, finished to frames, leaving them empty
            // instead of 0, and the failure text lands in the last column.
            out << ",,,,,,,,,," << csvField(outcome.failure) << '\n';
        }
    }
    return out.str();
}

std::string SimSummary::csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    // Inside the quotes each quote is doubled, as CSV readers expect: the text 5" wide, red
    // becomes "5"" wide, red".
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}
