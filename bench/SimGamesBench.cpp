// Games per minute per core of the simulator's process pool: the real bot's games when this build
// has the bot player, otherwise made-up games, which measure only the pool's own cost (a fork,
// a pipe and a data folder per game) and say so in the label.
#include "sim/FakeGameRunner.h"
#include "sim/GamePool.h"
#include "sim/RealGameRunner.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

constexpr int kGamesPerRound = 60;

void gamesPerMinutePerCore(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const bool real = RealGameRunner::available();
    SimOptions options;
    options.games = kGamesPerRound;
    options.strategy = "greedy";
    options.seed = 1;
    const std::vector<SimGameSpec> specs = SimRun::gameSpecs(options);
    GamePool pool(real ? GameRunner(&RealGameRunner::play) : &FakeGameRunner::play, jobs);
    int failed = 0;
    // Wall time: the games' work is done in the children, not on this thread.
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const GameOutcome& outcome : pool.run(specs)) {
            failed += outcome.ok ? 0 : 1;
        }
    }
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    const double games = static_cast<double>(state.iterations()) * kGamesPerRound;
    state.counters["games_per_min"] = games / minutes;
    state.counters["games_per_min_per_core"] = games / minutes / jobs;
    state.counters["failed"] = failed;
    state.SetLabel(real ? "real games, greedy bot"
                        : "FAKE RUNNER: made-up games, the pool's own cost only");
}

int allCores() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

BENCHMARK(gamesPerMinutePerCore)->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gamesPerMinutePerCore)
    ->Apply([](benchmark::internal::Benchmark* bench) { bench->Arg(allCores()); })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
