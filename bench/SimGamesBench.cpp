// Games per minute per core of the simulator: real games of the greedy bot; made-up games,
// which measure only the pool's own cost (a fork, a pipe and a data folder per game); and the
// floor, the greedy bot's moves played on the game core alone, in this process.
#include "bot/BotStrategy.h"
#include "bot/TurnPredictor.h"
#include "engine/services/Random.h"
#include "model/Board.h"
#include "model/Group.h"
#include "model/MVec2.h"
#include "sim/FakeGameRunner.h"
#include "sim/GamePool.h"
#include "sim/GameSeeds.h"
#include "sim/RealGameRunner.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"
#include "state/LomirStrategy.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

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
    long long turns = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const GameOutcome& outcome : pool.run(plans)) {
            failed += outcome.ok ? 0 : 1;
            turns += outcome.report.turns;
        }
    }
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    const double played = static_cast<double>(state.iterations()) * games;
    state.counters["games_per_min"] = played / minutes;
    state.counters["games_per_min_per_core"] = played / minutes / jobs;
    state.counters["turns_per_min_per_core"] = static_cast<double>(turns) / minutes / jobs;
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

// The cells a piece at its rotation covers with its matrix index 0 over (column, row), with
// what lands there; false when a cell is off the board or taken.
bool landing(const Board& board, const Group& piece, int column, int row,
             std::vector<std::pair<int, int>>& cells) {
    cells.clear();
    const EGroupType type = piece.getGroupType();
    const int width = static_cast<int>(Group::calculateSize(piece.rotation, type).first);
    for (int slot = 0; slot < 4; ++slot) {
        const Block block = piece[slot];
        if (block.isInvalidBlock()) {
            continue;
        }
        const int m = Group::matrixIndexOfSlot(slot, piece.rotation, type);
        const int c = column + Group::getColIdOf(m, width);
        const int r = row + Group::getRowIdOf(m, width);
        if (!board.isEmptyAt(c, r)) {
            return false;
        }
        cells.emplace_back(c * Board::kSide + r,
                           static_cast<int>(block.type) * 100 + static_cast<int>(block.num));
    }
    std::sort(cells.begin(), cells.end());
    return true;
}

// Every distinct drop of the offered pieces, each rotation reachable by taps, with what the
// turn would do: the same list the bot chooses from, made on the model alone.
std::vector<BotPlacement> modelPlacements(const Board& board, const std::vector<Group>& queue) {
    std::vector<BotPlacement> placements;
    std::vector<std::pair<int, int>> cells;
    for (std::size_t source = 0; source < queue.size(); ++source) {
        std::set<std::vector<std::pair<int, int>>> seen;
        Group piece = queue[source];
        for (int taps = 0; taps < 4; ++taps, piece.rotate()) {
            for (int column = 0; column < Board::kSide; ++column) {
                for (int row = 0; row < Board::kSide; ++row) {
                    if (!landing(board, piece, column, row, cells) || !seen.insert(cells).second) {
                        continue;
                    }
                    BotPlacement placement;
                    placement.source = static_cast<int>(source);
                    placement.taps = taps;
                    placement.column = column;
                    placement.row = row;
                    placement.piece = piece;
                    placement.outcome = TurnPredictor::predict(board, piece, column, row);
                    placements.push_back(placement);
                }
            }
        }
    }
    return placements;
}

// One game of the greedy bot on the model: three Lomir pieces dealt at a time, the chosen drop's
// predicted board taken as the next, until no offered piece fits even after the one continue.
// The turns it lasted.
int playModelGame(std::uint32_t seed) {
    engine::Random::shared().seed(seed);
    std::mt19937 botRandom(seed);
    Board board;
    std::vector<Group> queue;
    int creatable = 2;
    int mBlocks = 0;
    long long score = 0;
    int turns = 0;
    bool playedOn = false;
    for (;;) {
        if (queue.empty()) {
            for (int i = 0; i < 3; ++i) {
                queue.push_back(LomirStrategy::makeGroup(
                    LomirStrategy::drawGroupType(creatable, mBlocks), creatable, mBlocks));
            }
        }
        const std::vector<BotPlacement> placements = modelPlacements(board, queue);
        const int choice = BotStrategy::choose(BotStrategy::Kind::eGreedy, placements, botRandom);
        if (choice < 0 && !playedOn) {
            // The one continue a game offers: the fullest 3 x 3 window is cleared.
            playedOn = true;
            for (const MVec2& cell : board.searchPlayOnList()) {
                board.removeBlockAt(cell.x, cell.y);
            }
            continue;
        }
        if (choice < 0) {
            break;
        }
        const BotPlacement& chosen = placements[static_cast<std::size_t>(choice)];
        board = chosen.outcome.boardAfter;
        score += chosen.outcome.score;
        mBlocks += chosen.outcome.mBlocks;
        creatable = std::max(creatable, std::min(chosen.outcome.highestNumber, 6));
        queue.erase(queue.begin() + chosen.source);
        ++turns;
    }
    benchmark::DoNotOptimize(score);
    return turns;
}

// The floor under the real games: the same bot's move search and choice, played on the model
// and state classes alone in this process (no program, no engine, no process per game), on one
// core. Gifts and chances are left out, so its games are shorter: compare turns per minute too.
void greedyGamesFloor(benchmark::State& state) {
    constexpr int kGames = 200;
    long long turns = 0;
    long long played = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kGames; ++i) {
            turns += playModelGame(GameSeeds::forGame(1, static_cast<std::uint64_t>(i)));
        }
        played += kGames;
    }
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    state.counters["games_per_min_per_core"] = static_cast<double>(played) / minutes;
    state.counters["turns_per_min_per_core"] = static_cast<double>(turns) / minutes;
    state.counters["turns_per_game"] = static_cast<double>(turns) / static_cast<double>(played);
    state.SetLabel("floor: greedy bot on the game core alone, lomir pieces, in-process");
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
BENCHMARK(greedyGamesFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
