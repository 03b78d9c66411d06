// Games per minute per core of the simulator: real games of the greedy bot, and made-up games,
// which measure only the pool's own cost (a fork, a pipe and a data folder per game).
#include "sim/FakeGameRunner.h"
#include "sim/GamePool.h"
#include "sim/RealGameRunner.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

// Plays `games` games per round with `jobs` at once and reports games per minute, in all and per
// core, over wall time: the games' work is done in the children, not on this thread.
void playRounds(benchmark::State& state, const GameRunner& runner, int games, const char* label) {
    const int jobs = static_cast<int>(state.range(0));
    SimOptions options;
    options.games = games;
    options.strategy = "greedy";
    options.seed = 1;
    const std::vector<SimGamePlan> plans = SimRun::gamePlans(options);
    GamePool pool(runner, jobs);
    int failed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const GameOutcome& outcome : pool.run(plans)) {
            failed += outcome.ok ? 0 : 1;
        }
    }
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    const double played = static_cast<double>(state.iterations()) * games;
    state.counters["games_per_min"] = played / minutes;
    state.counters["games_per_min_per_core"] = played / minutes / jobs;
    state.counters["failed"] = failed;
    state.SetLabel(label);
}

void realGames(benchmark::State& state) {
    // A few games per job: enough to keep every job busy, short enough to wait for.
    playRounds(state, &RealGameRunner::play, 10 * static_cast<int>(state.range(0)),
               "real games, greedy bot, lomir");
}

void fakeGames(benchmark::State& state) {
    playRounds(state, &FakeGameRunner::play, 60,
               "FAKE RUNNER: made-up games, the pool's own cost only");
}

int allCores() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void jobCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1)->Arg(3)->Arg(allCores())->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(realGames)->Apply(jobCounts)->Iterations(1);
BENCHMARK(fakeGames)->Apply(jobCounts);

BENCHMARK_MAIN();
