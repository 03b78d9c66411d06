// The pool of game processes and whole runs, mostly on made-up games: results in game order
// whatever the number of jobs, fresh data folders, failed children counted while the run goes on;
// and a few real games of the bot.
#include "sim/GamePool.h"

#include "ScratchFolder.h"
#include "app/Program.h"
#include "engine/services/Log.h"
#include "engine/services/LogOutput.h"
#include "sim/FakeGameRunner.h"
#include "sim/GameReportRecord.h"
#include "sim/RealGameRunner.h"
#include "sim/SimCharts.h"
#include "sim/SimRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using simtests::ScratchFolder;

namespace {

// The seed is fixed, so runs with the same number of games get the same plans. Tests change only
// the folder and the jobs when they compare two runs.
SimOptions fakeRun(const std::string& out, int games, int jobs) {
    SimOptions options;
    options.games = games;
    options.strategy = "greedy";
    options.seed = 20240611;
    options.jobs = jobs;
    options.runner = "fake";
    options.outDirectory = out;
    return options;
}

// Games that take longer or shorter by their seed, so with many jobs they end out of order.
bool unevenFakeGame(const SimGamePlan& plan, BotGameReport& report) {
    ::usleep((plan.seed % 4) * 500);
    // The wait above is 0, 500, 1000 or 1500 microseconds and does not touch the report, so the
    // result is still the plain made-up game.
    return FakeGameRunner::play(plan, report);
}

// Every seventh game dies of a signal and every eleventh reports nothing; the rest play.
bool sometimesFailingGame(const SimGamePlan& plan, BotGameReport& report) {
    // The crash is tested before the silent failure, so a game that matches both rules, such as
    // 38, dies of the signal.
    if (plan.index % 7 == 3) {
        std::printf("game %d is about to crash\n", plan.index);
        // SIGKILL ends the process at once without writing out buffered text. Without the flush
        // the line would be missing from the kept log.
        std::fflush(stdout);
        // The pool plays each game in a child process, so this kills that one game and not the
        // test.
        std::raise(SIGKILL);
    }
    if (plan.index % 11 == 5) {
        return false;
    }
    return FakeGameRunner::play(plan, report);
}

// The plans a run of this many games would use. Nothing is played or written, so the folder name
// and the single job have no effect.
std::vector<SimGamePlan> plansFor(int games) {
    SimOptions options = fakeRun("unused", games, 1);
    return SimRun::gamePlans(options);
}

} // namespace

TEST(GamePoolTest, TheSameSeedWritesTheSameFilesWithOneJobAndWithEight) {
    ScratchFolder folder;
    const std::string one = folder / "one";
    const std::string eight = folder / "eight";
    constexpr int kGames = 240;
    // With one job the games end in order, with eight they overtake each other because of the
    // uneven waits. Equal files then show that the order of ending leaves no mark.
    ASSERT_EQ(SimRun::run(fakeRun(one, kGames, 1), &unevenFakeGame, false), 0);
    ASSERT_EQ(SimRun::run(fakeRun(eight, kGames, 8), &unevenFakeGame, false), 0);
    for (const char* name : {SimRun::kSummaryName, SimRun::kGamesName}) {
        const std::string first = ScratchFolder::readWholeFile(fs::path(one) / name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, ScratchFolder::readWholeFile(fs::path(eight) / name)) << name;
    }
    // The pictures are checked for a plausible size only; the comparison byte by byte covers the
    // summary and the list of games.
    for (const std::string& picture : SimCharts::fileNames()) {
        EXPECT_GT(fs::file_size(fs::path(eight) / picture), 1000u) << picture;
    }
    // The log folder is made for failed games only, and none failed here.
    EXPECT_FALSE(fs::exists(fs::path(eight) / SimRun::kLogsName));
}

TEST(GamePoolTest, OutcomesComeInGameOrderWithEachGamesOwnSeed) {
    const std::vector<SimGamePlan> plans = plansFor(60);
    GamePool pool(&unevenFakeGame, 8);
    std::vector<int> progress;
    // The callback runs in the test's own process, not in a child, which is why it can add to a
    // local list.
    pool.setProgress([&](int done, int failed) {
        progress.push_back(done);
        EXPECT_EQ(failed, 0);
    });
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    ASSERT_EQ(outcomes.size(), plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ASSERT_TRUE(outcomes[i].ok) << i << ": " << outcomes[i].failure;
        // A made-up game depends only on its plan, so playing it again in this process gives the
        // report the child should have sent. A result stored under the wrong index would differ.
        BotGameReport expected;
        FakeGameRunner::play(plans[i], expected);
        EXPECT_EQ(GameReportRecord::encode(outcomes[i].report), GameReportRecord::encode(expected))
            << "game " << i;
    }
    ASSERT_EQ(progress.size(), plans.size());
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // Progress is reported once for each game that ends, as a running count from 1 to 60,
        // whichever game it was.
        EXPECT_EQ(progress[i], static_cast<int>(i) + 1);
    }
}

TEST(GamePoolTest, EveryGameHasAFreshFolderOfItsOwnRemovedAfterwards) {
    ScratchFolder root;
    const std::vector<SimGamePlan> plans = plansFor(24);
    // The child reports what it found: its folder's path length as the score, whether the folder
    // was empty as `finished`; it leaves a file behind that the next game must not see.
    GamePool pool(
        [](const SimGamePlan& plan, BotGameReport& report) {
            const fs::path folder(plan.dataDirectory);
            int entries = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                // The file game.log may already be in the folder when the game starts, so it does
                // not count as a leftover.
                entries += entry.path().filename() == "game.log" ? 0 : 1;
            }
            report.finished = fs::is_directory(folder) && entries == 0;
            // The child cannot change the test's variables, so the path of its folder travels back
            // inside the report, in a text field that this test does not need otherwise.
            report.endReason = plan.dataDirectory;
            // If a folder were used again, the next game would find this file and report finished
            // as false.
            std::ofstream(folder / "data.sav") << plan.index;
            return true;
        },
        4);
    pool.setTemporaryRoot(root.path().string());
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    std::set<std::string> folders;
    for (const GameOutcome& outcome : outcomes) {
        ASSERT_TRUE(outcome.ok) << outcome.failure;
        EXPECT_TRUE(outcome.report.finished) << outcome.report.endReason;
        // The folders must be created directly under the root that the test set.
        EXPECT_EQ(fs::path(outcome.report.endReason).parent_path(), root.path());
        folders.insert(outcome.report.endReason);
    }
    // With 24 games on 4 jobs, the set reaches 24 only if no folder name is given out twice, even
    // after an earlier folder has been removed.
    EXPECT_EQ(folders.size(), plans.size());
    EXPECT_TRUE(fs::is_empty(root.path()));
}

TEST(GamePoolTest, FailedChildrenAreCountedWithTheirStatusAndTheRunGoesOn) {
    ScratchFolder folder;
    const std::string out = folder / "out";
    constexpr int kGames = 40;
    // The run plays all games and writes its files, and status 1 then tells that some of them
    // failed.
    EXPECT_EQ(SimRun::run(fakeRun(out, kGames, 6), &sometimesFailingGame, false), 1);

    const std::vector<SimGamePlan> plans = plansFor(kGames);
    // The same plans again on a bare pool, because the outcome of a single game cannot be seen
    // through the run's status.
    GamePool pool(&sometimesFailingGame, 6);
    pool.setLogFolder(folder / "logs");
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    int failed = 0;
    for (const GameOutcome& outcome : outcomes) {
        failed += outcome.ok ? 0 : 1;
    }
    const GameOutcome& killed = outcomes[3];
    EXPECT_FALSE(killed.ok);
    // A signal and an exit code exclude each other: a killed game has the signal and -1 as its
    // exit code, a game that returned false has signal 0 and exit code 3.
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_NE(killed.failure.find("killed by signal 9"), std::string::npos) << killed.failure;
    const GameOutcome& silent = outcomes[5];
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.signal, 0);
    EXPECT_EQ(silent.exitCode, 3);
    EXPECT_TRUE(outcomes[4].ok);
    // Games 3, 10, 17, 24, 31, 38 crash; 5, 16, 27, 38 report nothing (38 crashes first).
    EXPECT_EQ(failed, 9);
    // The log holds exactly the printed line, because this game died before it had a log file of
    // its own to append. The index is padded to six digits.
    EXPECT_EQ(ScratchFolder::readWholeFile(folder / "logs/game-000003.log"),
              "game 3 is about to crash\n");
    // Game 4 succeeded, and logs of successful games are not kept.
    EXPECT_FALSE(fs::exists(folder / "logs/game-000004.log"));

    const std::string summary = ScratchFolder::readWholeFile(fs::path(out) / SimRun::kSummaryName);
    EXPECT_NE(summary.find("\"failed\": 9"), std::string::npos);
    EXPECT_NE(summary.find("\"status\": \"killed by signal 9"), std::string::npos);
    // Game 17 is one of the crashing ones, since 17 % 7 is 3. A whole run keeps such logs in a
    // folder inside its output folder.
    EXPECT_TRUE(fs::exists(fs::path(out) / SimRun::kLogsName / "game-000017.log"));
}

// A failed game's kept log holds what it printed and, after it, its own log file: the game's
// log lines go into its data folder, not to the captured terminal.
TEST(GamePoolTest, AFailedGamesKeptLogEndsWithTheGamesOwnLogFile) {
    ScratchFolder folder;
    GamePool pool(
        [](const SimGamePlan& plan, BotGameReport&) {
            // This line contains the path of the data folder, which is not known beforehand, so
            // the test cuts off the first line before it compares.
            std::printf("fusecell: the last save was written to %s\n", plan.dataDirectory.c_str());
            std::string reason;
            // Joining an empty name adds the closing separator to the folder's path.
            engine::LogOutput::shared().openFileIn((fs::path(plan.dataDirectory) / "").string(),
                                                   reason);
            engine::Log::print("--- log matrix ---");
            // Closing the file writes its text out before the child ends and the log is put
            // together.
            engine::LogOutput::shared().closeFile();
            // Reporting failure is what makes the pool keep the log.
            return false;
        },
        1);
    pool.setLogFolder(folder / "logs");
    const std::vector<GameOutcome> outcomes = pool.run(plansFor(1));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].ok);
    const std::string kept = ScratchFolder::readWholeFile(folder / "logs/game-000000.log");
    // Should there be no line break, find() gives npos, adding 1 wraps to 0, and the whole text is
    // compared.
    EXPECT_EQ(kept.substr(kept.find('\n') + 1),
              "fusecell-sim: the game's log, fusecell.log:\n--- log matrix ---\n")
        << kept;
}

TEST(GamePoolTest, AGameThatHangsIsKilledAtTheTimeLimit) {
    ScratchFolder root;
    const std::vector<SimGamePlan> plans = plansFor(3);
    GamePool pool(
        [](const SimGamePlan& plan, BotGameReport& report) {
            // pause() returns after a handled signal, so the loop puts the game back to sleep and
            // only a kill ends it.
            while (plan.index == 1) {
                ::pause();
            }
            return FakeGameRunner::play(plan, report);
        },
        3);
    pool.setTemporaryRoot(root.path().string());
    // The limit is one second for each game. With three jobs the hanging game has its own place
    // and does not hold up the other two.
    pool.setGameTimeLimit(1.0);
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    EXPECT_TRUE(outcomes[0].ok);
    EXPECT_TRUE(outcomes[2].ok);
    EXPECT_FALSE(outcomes[1].ok);
    EXPECT_EQ(outcomes[1].signal, SIGKILL);
    // The signal is the same as for a game that crashed with SIGKILL, so only this text tells that
    // the time limit was the cause.
    EXPECT_EQ(outcomes[1].failure, "still running after 1 s, killed");
    // Running into the time limit ends one game and does not count as stopping the pool.
    EXPECT_FALSE(pool.wasStopped());
    // A killed game cannot tidy up after itself, so the pool has to remove its folder.
    EXPECT_TRUE(fs::is_empty(root.path()));
}

TEST(GamePoolTest, AStopRequestKillsTheRunningGamesAndPlaysNoMore) {
    ScratchFolder root;
    const std::vector<SimGamePlan> plans = plansFor(12);
    GamePool pool(
        [](const SimGamePlan& plan, BotGameReport& report) {
            while (plan.index > 0) {
                ::pause();
            }
            return FakeGameRunner::play(plan, report);
        },
        2);
    pool.setTemporaryRoot(root.path().string());
    // The log folder lies inside the temporary root, so the final check for an empty root also
    // proves that no log was kept for the killed game.
    pool.setLogFolder((root.path() / "logs").string());
    int ended = 0;
    // Progress and stop request share this counter: the first game to end sets it to 1, and the
    // next question about stopping then gets a yes.
    pool.setProgress([&](int done, int) { ended = done; });
    // The first game ends at once; the second hangs until the stop.
    pool.setStopRequest([&] { return ended >= 1; });
    const std::vector<GameOutcome> outcomes = pool.run(plans);
    EXPECT_TRUE(pool.wasStopped());
    EXPECT_TRUE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[1].ok);
    EXPECT_EQ(outcomes[1].signal, SIGKILL);
    // Game 0 leaves a free place when it ends. The stop has to be seen before that place is
    // filled, or game 2 would be started and killed instead of being listed as not played.
    for (std::size_t i = 2; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].failure, "not played") << i;
    }
    EXPECT_TRUE(fs::is_empty(root.path())) << "the killed games' folders are removed, no log kept";
}

TEST(GamePoolTest, RealGamesOfTheBotGiveTheSameFilesWithOneJobAndWithEight) {
    ScratchFolder folder;
    SimOptions options = fakeRun(folder / "one", 8, 1);
    // Random moves are the harder case: to repeat, they must be drawn from the seed in the game's
    // plan and not from a source shared between games.
    options.strategy = "random";
    options.runner = "real";
    ASSERT_EQ(SimRun::run(options, &RealGameRunner::play, false), 0);
    options.outDirectory = folder / "eight";
    options.jobs = 8;
    ASSERT_EQ(SimRun::run(options, &RealGameRunner::play, false), 0);
    for (const char* name : {SimRun::kSummaryName, SimRun::kGamesName}) {
        const std::string one = ScratchFolder::readWholeFile(fs::path(folder / "one") / name);
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, ScratchFolder::readWholeFile(fs::path(folder / "eight") / name)) << name;
    }

    // The same plans once more on a bare pool, to look at single reports instead of the written
    // files.
    GamePool pool(&RealGameRunner::play, 2);
    const std::vector<SimGamePlan> plans = SimRun::gamePlans(options);
    for (const GameOutcome& outcome : pool.run(plans)) {
        ASSERT_TRUE(outcome.ok) << outcome.failure;
        const BotGameReport& report = outcome.report;
        EXPECT_TRUE(report.finished);
        EXPECT_EQ(report.endReason, "no move left");
        EXPECT_GT(report.turns, 0);
        // One running score for each turn, the last of which is the final score.
        EXPECT_EQ(report.scoreAfterTurn.size(), static_cast<std::size_t>(report.turns));
        EXPECT_EQ(report.scoreAfterTurn.back(), report.score);
        EXPECT_GT(report.frames, 0);
    }
}
namespace {

// The same game as a player's program plays it: drawn pictures, a recorded replay and
// crash-safe saves, all of which a simulated game leaves out.
bool playAsAPlayersProgram(const SimGamePlan& plan, BotGameReport& report) {
    // Starts from the options of the simulated game and switches off only the simulation, so the
    // seed and everything else the plan sets stay the same.
    AppOptions options = RealGameRunner::optionsFor(plan);
    options.simulation = false;
    Program program(options);
    if (program.run() != 0) {
        return false;
    }
    // Read only after run() has returned without an error, so the report covers the complete game.
    report = program.botReport();
    return true;
}

} // namespace

TEST(GamePoolTest, ASimulatedGameIsTheGameAPlayersProgramPlays) {
    // The folder can stay empty because only the plans are taken from these options and no run
    // writes files.
    SimOptions options = fakeRun("", 6, 3);
    options.runner = "real";
    const std::vector<SimGamePlan> plans = SimRun::gamePlans(options);
    // Both pools get the same plans, and each game has its own process, so nothing that one game
    // leaves in memory can reach another or make the two kinds look alike.
    const std::vector<GameOutcome> simulated = GamePool(&RealGameRunner::play, 3).run(plans);
    const std::vector<GameOutcome> played = GamePool(&playAsAPlayersProgram, 3).run(plans);
    ASSERT_EQ(simulated.size(), played.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(simulated[i].ok) << simulated[i].failure;
        ASSERT_TRUE(played[i].ok) << played[i].failure;
        // Two reports of games that never started would be equal too, so at least one turn is
        // required.
        EXPECT_GT(played[i].report.turns, 0);
        // The whole report: every turn's score, the counts, the frames and the end.
        EXPECT_EQ(GameReportRecord::encode(simulated[i].report),
                  GameReportRecord::encode(played[i].report));
    }
}
