// One run of the simulator.
#include "sim/SimRun.h"

#include "app/StopSignals.h"
#include "engine/services/TerminalText.h"
#include "sim/GameSeeds.h"
#include "sim/ProgressBar.h"
#include "sim/ResultsFolder.h"
#include "sim/ShardFile.h"
#include "sim/SimCharts.h"
#include "sim/SimShard.h"
#include "sim/SimSummary.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The sim's own lines quote folder names from the command line.
void complain(const std::string& text) {
    std::fprintf(stderr, "fusecell-sim: %s\n", engine::TerminalText::escape(text).c_str());
}

} // namespace

// Also used by SimMerge::run on its output folder. A folder that does not exist sets `error` and
// gives an empty iteration, so a first run needs no check before the call.
void SimRun::removeOldLogs(const std::string& logs) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(logs, error)) {
        const std::string name = entry.path().filename().string();
        // Both ends of the name must fit, so game-000042.log goes while game-notes.txt stays.
        if (name.rfind("game-", 0) == 0 && entry.path().extension() == ".log") {
            fs::remove(entry.path(), error);
        }
    }
}

// A plan's index and seed come from the game's place in the whole run, not in the shard: when the
// range starts at 4, plans[0] is game 4 with the seed of game 4. That is what lets the shards
// together play the same games as one whole run. dataDirectory is left empty here.
std::vector<SimGamePlan> SimRun::gamePlans(const SimOptions& options) {
    // A negative count becomes 0; cast to size_t for the vector, it would turn into a huge size.
    const int games = std::max(0, options.games);
    const GameRange range = options.shardCount > 0
                                ? SimShard::range(games, options.shardIndex, options.shardCount)
                                : GameRange{0, games};
    std::vector<SimGamePlan> plans(static_cast<std::size_t>(range.count));
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const int index = range.first + static_cast<int>(i);
        plans[i].index = index;
        plans[i].seed = GameSeeds::forGame(options.seed, static_cast<std::uint64_t>(index));
        plans[i].strategy = options.strategy;
        plans[i].generator = options.generator;
        plans[i].ads = options.ads;
        plans[i].balancePath = options.balancePath;
    }
    return plans;
}

// Returns 1 when the folder cannot be prepared, the run is stopped, a file cannot be written or a
// game failed. In the last case the results are written all the same.
int SimRun::run(const SimOptions& options, const GameRunner& runner, bool progressOnTerminal) {
    const fs::path out(options.outDirectory);
    std::string folderError;
    if (!ResultsFolder::prepare(out.string(), folderError)) {
        complain(folderError);
        return 1;
    }
    // Must come before the pool plays, since the new logs go into this same folder.
    removeOldLogs((out / kLogsName).string());
    const std::vector<SimGamePlan> plans = gamePlans(options);
    GamePool pool(runner, options.jobs);
    pool.setLogFolder((out / kLogsName).string());
    const int games = static_cast<int>(plans.size());
    ProgressBar bar(games, progressOnTerminal, stderr);
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    int done = 0;
    // The callback holds references to `done`, `bar` and the clock, so these must live until
    // pool.run returns. `done` is kept for the message of a stopped run.
    pool.setProgress([&](int ended, int failed) {
        done = ended;
        bar.update(ended, failed, seconds());
    });
    // Ctrl+C or a SIGTERM: the running games are killed and their folders removed; a part of
    // a run would not be the run the summary describes, so nothing is written.
    const StopSignals stopSignals;
    pool.setStopRequest([] { return StopSignals::stopRequested(); });
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    // Has to be asked before the outcomes are used, because after a stop they do not stand for a
    // whole run. Old logs are already gone by then.
    if (pool.wasStopped()) {
        std::fprintf(stderr,
                     "\nfusecell-sim: stopped on %s after %d of %d games; nothing written\n",
                     strsignal(StopSignals::receivedSignal()), done, games);
        return 1;
    }
    int failed = 0;
    for (const GameOutcome& outcome : outcomes) {
        failed += outcome.ok ? 0 : 1;
    }
    bar.finish(static_cast<int>(outcomes.size()), failed, seconds());
    std::string writeError;
    // Comes before the check for failures, so a run with failed games still leaves its summary and
    // games.csv behind.
    if (!writeResults(options, plans, outcomes, writeError)) {
        complain(writeError);
        return 1;
    }
    if (failed > 0) {
        complain(failedNotice(failed, games, out.string()));
        return 1;
    }
    return 0;
}

// Shared with SimMerge::run, so a merged run reports its failures in the same words as a whole
// one.
std::string SimRun::failedNotice(int failed, int games, const std::string& out) {
    return std::to_string(failed) + " of " + std::to_string(games) +
           " games failed; their logs are in " + (fs::path(out) / kLogsName).string();
}

// shard.json is written last and only after the other files succeeded, as a merge checks those
// files against it.
bool SimRun::writeResults(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                          const std::vector<GameOutcome>& outcomes, std::string& error) {
    const fs::path out(options.outDirectory);
    const fs::path shardFile = out / ShardFile::kName;
    if (!writeSummaryFiles(out.string(), SimSummary::build(options, plans, outcomes), plans,
                           outcomes, error)) {
        return false;
    }
    if (options.shardCount == 0) {
        // An earlier shard's file would let this whole run pass for a shard in a merge.
        std::error_code ignored;
        fs::remove(shardFile, ignored);
        return true;
    }
    // The inputs are the whole run's, with the index and count kept beside them. SimMerge compares
    // the inputs between shards, so nothing that differs from shard to shard may go into them.
    const ShardContents shard{options.shardIndex, options.shardCount, SimSummary::inputs(options),
                              plans, outcomes};
    return ResultsFolder::writeFile(shardFile.string(), ShardFile::encode(shard), error);
}

// Whole runs, shards and merges write through here, which keeps their files alike.
// SimMerge::matchesItsResults builds the same two texts again and must follow a change made here.
bool SimRun::writeSummaryFiles(const std::string& folder, const nlohmann::json& summary,
                               const std::vector<SimGamePlan>& plans,
                               const std::vector<GameOutcome>& outcomes, std::string& error) {
    const fs::path out(folder);
    // && stops at the first failure, so `error` tells of that file; those written before it stay.
    return ResultsFolder::writeFile((out / kSummaryName).string(), summary.dump(2) + "\n", error) &&
           ResultsFolder::writeFile((out / kGamesName).string(),
                                    SimSummary::gamesCsv(plans, outcomes), error) &&
           SimCharts::drawAll(summary, out.string(), error);
}
