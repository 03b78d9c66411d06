// The real program as a user starts it: without a display, stopped by a signal, twice on one
// data folder, and game after game on one folder for the statistics.
#include "app/ChildProgram.h"
#include "state/GameStatistics.h"
#include "state/StatisticsFile.h"
#include "support/TempDirectory.h"

#include <csignal>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;
using apptests::waitUntilFolderIsLocked;

// Width and height from a PNG file's header, or 0 x 0 when it is not one.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path) {
    const std::string bytes = readWholeFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

// True once the child's output holds `text`.
bool waitForOutput(const std::string& log, const std::string& text) {
    return apptests::waitUntil([&] { return readWholeFile(log).find(text) != std::string::npos; });
}

std::size_t positionOf(const std::string& text, const std::string& part) {
    return text.find(part);
}

TEST(ProgramProcessTest, WithoutADisplayItSaysSoRunsHeadlessAndWritesAScreenshot) {
    testsupport::TempDirectory data;
    const std::string log = data.file("out.log");
    ASSERT_EQ(runToEnd({"--data-dir", data.path(), "--resources", ChildProgram::repositoryRoot(),
                        "--seed", "3"},
                       kNoDisplay, log),
              0)
        << readWholeFile(log);
    const std::string output = readWholeFile(log);
    const std::string screenshot = data.file("screenshot.png");
    EXPECT_NE(output.find("fusecell: no display found; running 120 frames headless instead, "
                          "screenshot: " +
                          screenshot + "\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(pngSize(screenshot), std::make_pair(640u, 1136u));
    // Only our own lines: no complaint of the system libraries that looked for a display or a
    // sound device.
    EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << output;
    // The host reports the connection only after the library's entry hook ran; both say so in
    // the log file.
    const std::string logged = readWholeFile(data.file("fusecell.log"));
    const std::size_t entryHook = positionOf(logged, "JNI_OnLoad");
    const std::size_t internet = positionOf(logged, "AdmobHelper setInternetConnected");
    ASSERT_NE(entryHook, std::string::npos) << logged;
    ASSERT_NE(internet, std::string::npos) << logged;
    EXPECT_LT(entryHook, internet);
}

// With a bot at the controls the fallback plays the bot's whole game, and the line says so
// rather than promising the plain run's frame count.
// A balance file that cannot be played by is a mistake on the command line: the one line says
// which file, key and fault, and the game does not start (no save, no recording).
TEST(ProgramProcessTest, AWrongBalanceFileStopsTheStartWithExitTwo) {
    testsupport::TempDirectory data;
    testsupport::TempDirectory files;
    std::string table = readWholeFile(ChildProgram::repositoryRoot() + "/res/balance.json");
    table.replace(table.find("\"mBonus\": 50"), 12, "\"mBonus\": -1");
    std::ofstream(files.file("negative.json")) << table;
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {files.file("negative.json"),
         "fusecell: " + files.file("negative.json") +
             ": scoring.mBonus must be a whole number from 0 to 100000, not -1\n"},
        {files.path(),
         "fusecell: " + files.path() + ": cannot be read: not a regular file (a directory)\n"},
        {files.file("none.json"), "fusecell: " + files.file("none.json") + ": no such file\n"},
    };
    for (const auto& c : cases) {
        const std::string log = files.file("out.log");
        EXPECT_EQ(runToEnd({"--headless", "5", "--balance", c.path, "--data-dir", data.path()},
                           kNoDisplay, log),
                  2);
        EXPECT_EQ(readWholeFile(log), c.line);
        EXPECT_FALSE(std::ifstream(data.file("data.sav")).good()) << "the game never started";
    }
}

TEST(ProgramProcessTest, WithoutADisplayTheBotPlaysItsWholeGameAndTheLineSaysSo) {
    testsupport::TempDirectory data;
    const std::string log = data.file("out.log");
    ASSERT_EQ(runToEnd({"--autoplay", "greedy", "--data-dir", data.path(), "--resources",
                        ChildProgram::repositoryRoot(), "--seed", "3"},
                       kNoDisplay, log),
              0)
        << readWholeFile(log);
    const std::string output = readWholeFile(log);
    EXPECT_NE(output.find("fusecell: no display found; the greedy bot plays one game headless "
                          "instead, screenshot: " +
                          data.file("screenshot.png") + "\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("fusecell: autoplay greedy: no move left"), std::string::npos) << output;
    EXPECT_EQ(output.find("running 120 frames"), std::string::npos) << output;
}

// --music holds for the run (a script sees the music on or off from the start) and leaves the
// player's saved choice as it was.
TEST(ProgramProcessTest, TheMusicOptionHoldsForTheRunAndKeepsTheSavedChoice) {
    struct Case {
        const char* saved; // settings.json, empty for none
        const char* option;
        const char* heard;
    };
    const Case cases[] = {
        {"", "off", "off"},
        {"{\"music_userdef\": false}", "on", "on"},
        {"{\"music_userdef\": false}", nullptr, "off"},
        {"", nullptr, "on"},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(std::string(run.saved) + " --music " + (run.option ? run.option : "(none)"));
        testsupport::TempDirectory data;
        if (*run.saved != '\0') {
            std::ofstream(data.file("settings.json")) << run.saved;
        }
        const std::string script = data.file("music.script");
        std::ofstream(script) << "tick 2\nexpect music " << run.heard << "\n";
        std::vector<std::string> arguments = {"--script",    script,
                                              "--data-dir",  data.path(),
                                              "--resources", ChildProgram::repositoryRoot()};
        if (run.option != nullptr) {
            arguments.insert(arguments.end(), {"--music", run.option});
        }
        const std::string log = data.file("out.log");

        EXPECT_EQ(runToEnd(arguments, kNoDisplay, log), 0) << readWholeFile(log);

        const std::string settings = readWholeFile(data.file("settings.json"));
        const bool savedOff = *run.saved != '\0';
        EXPECT_EQ(settings.find("\"music_userdef\": false") != std::string::npos, savedOff)
            << settings;
    }
}

class StopSignalTest : public ::testing::TestWithParam<int> {};

// A long headless run ends on the signal with exit code 0 and its last frame; meanwhile a
// second program on the same folder is turned away.
TEST_P(StopSignalTest, EndsALongRunCleanlyAndKeepsOneProgramPerFolder) {
    testsupport::TempDirectory data;
    const std::string root = ChildProgram::repositoryRoot();
    ChildProgram first;
    ASSERT_TRUE(first.start({"--headless", "10000000", "--data-dir", data.path(), "--resources",
                             root, "--screenshot", data.file("last.png")},
                            kNoDisplay, data.file("first.log")));
    ASSERT_TRUE(waitUntilFolderIsLocked(data.path())) << readWholeFile(data.file("first.log"));

    const int second = runToEnd({"--headless", "5", "--data-dir", data.path(), "--resources", root},
                                kNoDisplay, data.file("second.log"));
    const std::string secondOutput = readWholeFile(data.file("second.log"));
    EXPECT_EQ(second, 1) << secondOutput;
    EXPECT_NE(secondOutput.find("fusecell: the game is already running with the data folder " +
                                data.path()),
              std::string::npos)
        << secondOutput;

    first.sendSignal(GetParam());
    int exitCode = -99;
    ASSERT_TRUE(first.waitForExit(60.0, exitCode)) << "still running after the signal";
    const std::string output = readWholeFile(data.file("first.log"));
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("fusecell: stopping on"), std::string::npos) << output;
    EXPECT_EQ(pngSize(data.file("last.png")), std::make_pair(640u, 1136u));

    // The folder is free again once the first program is gone.
    EXPECT_EQ(runToEnd({"--headless", "2", "--data-dir", data.path(), "--resources", root},
                       kNoDisplay, data.file("third.log")),
              0)
        << readWholeFile(data.file("third.log"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return std::string(paramInfo.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

class StoppedScriptTest : public ::testing::TestWithParam<int> {};

// A signal during the script's last step cuts its frames short: the script did not run to its
// end, so it did not pass, and the exit code says so.
TEST_P(StoppedScriptTest, ASignalDuringTheLastStepIsNoPass) {
    testsupport::TempDirectory data;
    const std::string script = data.file("long.script");
    { std::ofstream(script) << "tick 1\nshot started\ntick 36000\n"; }
    const std::string log = data.file("out.log");
    ChildProgram child;
    ASSERT_TRUE(child.start({"--script", script, "--data-dir", data.file("game/"), "--resources",
                             ChildProgram::repositoryRoot()},
                            kNoDisplay, log));
    // The picture of line 2 is written: the last step's frames are running.
    ASSERT_TRUE(waitForOutput(log, "screenshot written to")) << readWholeFile(log);
    child.sendSignal(GetParam());
    int exitCode = -99;
    ASSERT_TRUE(child.waitForExit(60.0, exitCode)) << "still running after the signal";
    const std::string output = readWholeFile(log);
    EXPECT_EQ(exitCode, 1) << output;
    EXPECT_EQ(output.find("passed"), std::string::npos) << output;
    EXPECT_NE(output.find("fusecell: script " + script +
                          " did not pass: line 3: stopped during this step\n"),
              std::string::npos)
        << output;
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedScriptTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return std::string(paramInfo.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace

TEST(ProgramProcessTest, AutoplayPlaysOneGameFromTheTutorialToItsEnd) {
    testsupport::TempDirectory data;
    const std::string log = data.file("out.log");
    ASSERT_EQ(runToEnd({"--autoplay", "greedy", "--headless", "--data-dir", data.path(),
                        "--resources", ChildProgram::repositoryRoot(), "--seed", "9"},
                       kNoDisplay, log),
              0)
        << readWholeFile(log);
    const std::string output = readWholeFile(log);
    const std::size_t line = output.find("fusecell: autoplay greedy: no move left, score ");
    ASSERT_NE(line, std::string::npos) << output;
    EXPECT_NE(output.find(" turns, ", line), std::string::npos);
    // The tutorial was played through: the next run starts a normal game.
    EXPECT_NE(readWholeFile(data.file("settings.json")).find("tut_userdef"), std::string::npos);
}

namespace {

// One headless bot game (or FRAMES of it) on `data`; the score and turns its last line reports.
struct BotRun {
    std::string output;
    std::string end;
    long long score = -1;
    long long turns = -1;
};

BotRun playBot(const testsupport::TempDirectory& data, const std::string& seed,
               const std::string& frames = std::string()) {
    const std::string log = data.file("out-" + seed + ".log");
    std::vector<std::string> arguments{"--autoplay", "greedy", "--headless"};
    if (!frames.empty()) {
        arguments.push_back(frames);
    }
    for (const std::string& more :
         {std::string("--data-dir"), data.path(), std::string("--resources"),
          ChildProgram::repositoryRoot(), std::string("--seed"), seed}) {
        arguments.push_back(more);
    }
    BotRun run;
    EXPECT_EQ(runToEnd(arguments, kNoDisplay, log), 0) << readWholeFile(log);
    std::smatch match;
    const std::string output = readWholeFile(log);
    run.output = output;
    if (std::regex_search(output, match,
                          std::regex("autoplay greedy: ([a-z ]+), score ([0-9]+) in ([0-9]+) "
                                     "turns"))) {
        run.end = match[1];
        run.score = std::stoll(match[2]);
        run.turns = std::stoll(match[3]);
    }
    return run;
}

StatisticsFile::Reading statisticsOf(const testsupport::TempDirectory& data) {
    return StatisticsFile::read(readWholeFile(data.file(GameStatistics::kFileName)));
}

} // namespace

// A game stopped at its frame limit is resumed by the next start and counted once, when it ends,
// with the pieces of both runs; the next game adds to the same totals.
TEST(ProgramProcessTest, StatisticsCountEveryGameAcrossRunsAndAResumedGameOnce) {
    testsupport::TempDirectory data;
    const BotRun stopped = playBot(data, "10", "4000");
    ASSERT_EQ(stopped.end, "frame limit");
    const StatisticsFile::Reading afterStop = statisticsOf(data);
    EXPECT_EQ(afterStop.unusable, "");
    EXPECT_EQ(afterStop.totals.gamesPlayed, 0);
    ASSERT_TRUE(afterStop.currentGame.isOpen());

    const BotRun resumed = playBot(data, "11");
    ASSERT_EQ(resumed.end, "no move left");
    const StatisticsFile::Reading afterResumed = statisticsOf(data);
    EXPECT_EQ(afterResumed.totals.gamesPlayed, 1);
    EXPECT_EQ(afterResumed.totals.totalScore, resumed.score);
    EXPECT_EQ(afterResumed.totals.bestScore, resumed.score);
    EXPECT_EQ(afterResumed.totals.longestGamePieces,
              afterStop.currentGame.piecesPlaced + resumed.turns);
    EXPECT_FALSE(afterResumed.currentGame.isOpen());

    const BotRun next = playBot(data, "12");
    ASSERT_EQ(next.end, "no move left");
    const StatisticsFile::Reading afterNext = statisticsOf(data);
    EXPECT_EQ(afterNext.totals.gamesPlayed, 2);
    EXPECT_EQ(afterNext.totals.totalScore, resumed.score + next.score);
    EXPECT_EQ(afterNext.totals.bestScore, std::max(resumed.score, next.score));
    EXPECT_GE(afterNext.totals.longestGamePieces, next.turns);
    EXPECT_EQ(afterNext.droppedCount, 0u);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A damaged file is kept aside with its bytes and the count starts over; a folder in its place
// is left alone and never written over (either said once on the terminal); a link is read, and
// replaced by a file of the folder's own, its target untouched.
TEST(ProgramProcessTest, AStatisticsFileDamagedAFolderOrALinkIsNeverWrittenThrough) {
    testsupport::TempDirectory data;
    const std::string path = data.file(GameStatistics::kFileName);
    const std::string damaged = "{\"gamesPlayed\": 3,";
    std::ofstream(path, std::ios::binary) << damaged;
    const BotRun run = playBot(data, "9");
    EXPECT_EQ(occurrences(run.output, "fusecell: could not read the statistics " + path +
                                          " (not valid JSON at byte 19); kept it as " + path +
                                          ".damaged; counting starts over\n"),
              1u)
        << run.output;
    EXPECT_EQ(readWholeFile(path + ".damaged"), damaged);
    EXPECT_EQ(statisticsOf(data).totals.gamesPlayed, 1);

    testsupport::TempDirectory other;
    const std::string folder = other.file(GameStatistics::kFileName);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const BotRun beside = playBot(other, "9");
    EXPECT_EQ(occurrences(beside.output, "fusecell: could not read the statistics " + folder +
                                             " (not a regular file (a directory)); left it in "
                                             "place; the statistics are not saved this run\n"),
              1u)
        << beside.output;
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(::lstat((folder + ".damaged").c_str(), &info), -1);

    testsupport::TempDirectory linked;
    testsupport::TempDirectory outside;
    const std::string target = outside.file("kept-elsewhere.json");
    const std::string elsewhere = "{\"gamesPlayed\": 4, \"totalScore\": 800}\n";
    std::ofstream(target, std::ios::binary) << elsewhere;
    const std::string link = linked.file(GameStatistics::kFileName);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    playBot(linked, "9");
    EXPECT_EQ(readWholeFile(target), elsewhere);
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(statisticsOf(linked).totals.gamesPlayed, 5);
}
