// One run of the simulator.
#include "sim/SimRun.h"

#include "app/StopSignals.h"
#include "sim/GameSeeds.h"
#include "sim/ProgressBar.h"
#include "sim/SimCharts.h"
#include "sim/SimSummary.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Carries out a run from options to exit status. The options become one plan per game, the pool
// plays the plans through the given runner while the progress bar follows, and the outcomes are
// turned into the summary, the table and the pictures. Plans and outcomes are matched by position
// from there on, so their order must not change. Old logs are cleared before the pool starts, and
// a stopped run returns before anything is written.
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is tested after close, because buffered text may reach the disk only then and a
    // full disk would otherwise go unnoticed.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Logs of an earlier run in the same folder would pass for failures of this one.
void removeOldLogs(const fs::path& logs) {
    std::error_code error;
    // With the error code overload a missing logs folder gives an empty loop instead of an
    // exception, which is the normal case in a new results folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(logs, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("game-", 0) == 0 && entry.path().extension() == ".log") {
            fs::remove(entry.path(), error);
        }
    }
}

} // namespace

std::vector<SimGamePlan> SimRun::gamePlans(const SimOptions& options) {
    // A negative count becomes an empty list; cast directly to size_t it would ask for an enormous
    // one.
    std::vector<SimGamePlan> plans(static_cast<std::size_t>(std::max(0, options.games)));
    for (std::size_t i = 0; i < plans.size(); ++i) {
        plans[i].index = static_cast<int>(i);
        // The seed depends on the run's seed and the index and on nothing about scheduling, so a
        // game can be repeated whatever the number of jobs. The data folder is left empty in the
        // plan.
        plans[i].seed = GameSeeds::forGame(options.seed, i);
        plans[i].strategy = options.strategy;
        plans[i].generator = options.generator;
        plans[i].ads = options.ads;
    }
    return plans;
}

int SimRun::run(const SimOptions& options, const GameRunner& runner, bool progressOnTerminal) {
    const fs::path out(options.outDirectory);
    std::error_code error;
    fs::create_directories(out, error);
    // An existing folder is not an error for create_directories, so a second run into the same
    // place passes. The second test makes sure that the path really is a folder.
    if (error || !fs::is_directory(out)) {
        std::fprintf(stderr, "fusecell-sim: cannot make the results folder %s: %s\n",
                     out.string().c_str(), error.message().c_str());
        return 1;
    }
    removeOldLogs(out / kLogsName);
    const std::vector<SimGamePlan> plans = gamePlans(options);
    GamePool pool(runner, options.jobs);
    pool.setLogFolder((out / kLogsName).string());
    ProgressBar bar(options.games, progressOnTerminal, stderr);
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // Kept outside the callback so that the message about a stopped run can still say how many
    // games had ended. The callbacks hold references to locals of this function, so they are valid
    // only while it runs.
    int done = 0;
    pool.setProgress([&](int ended, int failed) {
        done = ended;
        bar.update(ended, failed, seconds());
    });
    // Ctrl+C or a SIGTERM: the running games are killed and their folders removed; a part of
    // a run would not be the run the summary describes, so nothing is written.
    const StopSignals stopSignals;
    pool.setStopRequest([] { return StopSignals::stopRequested(); });
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    if (pool.wasStopped()) {
        std::fprintf(stderr,
                     "\nfusecell-sim: stopped on %s after %d of %d games; nothing written\n",
                     strsignal(StopSignals::receivedSignal()), done, options.games);
        return 1;
    }
    int failed = 0;
    // Failures are counted again from the outcomes, which gives the final line and the exit status
    // the same figure as the results.
    for (const GameOutcome& outcome : outcomes) {
        failed += outcome.ok ? 0 : 1;
    }
    bar.finish(static_cast<int>(outcomes.size()), failed, seconds());
    std::string writeError;
    // Results are written even when some games failed: the summary lists those failures, and the
    // exit status of 1 follows afterwards.
    if (!writeResults(options, plans, outcomes, writeError)) {
        std::fprintf(stderr, "fusecell-sim: %s\n", writeError.c_str());
        return 1;
    }
    if (failed > 0) {
        std::fprintf(stderr, "fusecell-sim: %d of %d games failed; their logs are in %s\n", failed,
                     options.games, (out / kLogsName).string().c_str());
        return 1;
    }
    return 0;
}

bool SimRun::writeResults(const SimOptions& options, const std::vector<SimGamePlan>& plans,
                          const std::vector<GameOutcome>& outcomes, std::string& error) {
    const fs::path out(options.outDirectory);
    const nlohmann::json summary = SimSummary::build(options, plans, outcomes);
    // The steps run in order and stop at the first that fails, leaving its message in `error` and
    // the files already written in place. The pictures are drawn from the same summary object that
    // was saved, so the two agree.
    return writeText(out / kSummaryName, summary.dump(2) + "\n", error) &&
           writeText(out / kGamesName, SimSummary::gamesCsv(plans, outcomes), error) &&
           SimCharts::drawAll(summary, out.string(), error);
}
