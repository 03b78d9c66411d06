// The real program as a user starts it: without a display, stopped by a signal, and twice on
// one data folder.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <csignal>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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
