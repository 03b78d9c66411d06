// Replays of real runs: a scripted game records itself, and `--replay` of that recording ends
// with the same data.sav, also when its idle stretches are ticked several frames at a time.
#include "app/ChildProgram.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using apptests::ChildProgram;
using apptests::kNoDisplay;
using apptests::readWholeFile;
using apptests::runToEnd;

// Must match the number of lines before the first event. Set too low, withLongTicks would take a
// header line for an event and try to read its value as a frame stamp.
constexpr int kHeaderLines = 9;

// Returns an empty string for no recording as well as for several, so callers check for that
// before use. The folder must end in a separator, since the name is appended directly.
std::string onlyRecording(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "replays")) {
        if (entry.path().extension() == ".replay") {
            found.push_back(entry.path().string());
        }
    }
    return found.size() == 1 ? found[0] : std::string();
}

// The same run with every stretch without input ticked up to `chunk` frames at a time, as the
// window loop does after a sleep: each event keeps its place in game time.
std::string withLongTicks(const std::string& recording, int chunk) {
    std::istringstream lines(recording);
    std::string line;
    std::string out;
    std::uint64_t original = 0;
    std::uint64_t ticks = 0;
    // Moves two counters forward together: original in frames, ticks in calls of the loop. With
    // chunk 10 and an event at frame 25 it makes ticks of 10, 10 and 5 frames, writes "tick 1 10",
    // "tick 2 10" and "tick 3 5", and the event gets stamp 3.
    auto runUntil = [&](std::uint64_t stamp) {
        while (original < stamp) {
            const int frames = static_cast<int>(std::min<std::uint64_t>(chunk, stamp - original));
            ++ticks;
            original += static_cast<std::uint64_t>(frames);
            // One-frame ticks are counted but not written; only longer ones need a line.
            if (frames > 1) {
                out += "tick " + std::to_string(ticks) + " " + std::to_string(frames) + "\n";
            }
        }
    };
    for (int number = 0; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string name;
        std::string stamp;
        words >> name >> stamp;
        // The final line carries no frame stamp either, so it is copied unchanged instead of
        // reaching stoull.
        if (number < kHeaderLines || name == "final") {
            out += line + "\n";
            continue;
        }
        // Has to run before the event is written, so that its tick lines come first and ticks is
        // up to date. Events with equal stamps add no ticks and stay together.
        runUntil(std::stoull(stamp));
        std::string rest;
        // The extraction above stopped before the space, so rest still begins with it and needs no
        // separator. An event without further words leaves rest empty.
        std::getline(words, rest);
        out += name + " " + std::to_string(ticks) + rest + "\n";
    }
    return out;
}

class ReplayProcessTest : public ::testing::Test {
protected:
    // Plays a game script (a real game through touches or keys) into folder `a`.
    std::string recordTutorial(const std::string& name = "tutorial.script",
                               const std::string& ads = "ready") {
        const std::string script =
            ChildProgram::repositoryRoot() + "/tests/scenarios/scripts/" + name;
        const int code =
            runToEnd({"--script", script, "--seed", "21", "--ads", ads, "--data-dir", m_a.path()},
                     kNoDisplay, m_b.path() + "script.log");
        EXPECT_EQ(code, 0) << readWholeFile(m_b.path() + "script.log");
        return onlyRecording(m_a.path());
    }

    // Returns what the program printed and hands its exit code back through code, since some tests
    // expect a failure.
    std::string replay(const std::string& file, const std::string& folder, int& code) {
        const std::string log = m_b.path() + "replay.log";
        code = runToEnd({"--replay", file, "--data-dir", folder}, kNoDisplay, log);
        return readWholeFile(log);
    }

    // Plays `recording` into folder `c`: it must say so and leave a's data.sav byte for byte.
    void expectPlaybackLeavesTheSameSave(const std::string& recording) {
        int code = 0;
        const std::string output = replay(recording, m_c.path(), code);
        EXPECT_EQ(code, 0) << output;
        EXPECT_NE(output.find("data.sav matches the recording"), std::string::npos) << output;
        const std::string saved = readWholeFile(m_a.path() + "data.sav");
        // Two empty strings would compare equal, so an empty recorded save is ruled out first.
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(readWholeFile(m_c.path() + "data.sav"), saved);
    }

    testsupport::TempDirectory m_a;
    testsupport::TempDirectory m_b;
    // Kept apart from m_a so that a save found here comes from the playback. Each test gets new
    // folders, because GoogleTest builds a new fixture object for each.
    testsupport::TempDirectory m_c;
};

TEST_F(ReplayProcessTest, AReplayOfAScriptedGameEndsWithItsDataSav) {
    const std::string recording = recordTutorial();
    ASSERT_FALSE(recording.empty());
    const std::string text = readWholeFile(recording);
    // The line breaks on both sides match the whole line, so "seed 210" would not pass.
    EXPECT_NE(text.find("\nseed 21\n"), std::string::npos);
    EXPECT_NE(text.find("\nbegan "), std::string::npos) << "the touches are in it";
    expectPlaybackLeavesTheSameSave(recording);
    EXPECT_FALSE(std::filesystem::exists(m_c.path() + "replays")) << "a playback records nothing";
}

// The keys are recorded and the touches the keyboard makes from them are not: a playback
// makes those again from the keys.
TEST_F(ReplayProcessTest, AGamePlayedWithKeysIsAReplayToo) {
    const std::string recording = recordTutorial("keyboard-game.script", "offline");
    ASSERT_FALSE(recording.empty());
    const std::string text = readWholeFile(recording);
    EXPECT_NE(text.find("\nkey "), std::string::npos) << text;
    EXPECT_EQ(text.find(" unknown"), std::string::npos) << "every key is recorded by its name";
    expectPlaybackLeavesTheSameSave(recording);
}

TEST_F(ReplayProcessTest, ABotGameIsAReplayToo) {
    // The tutorial and a whole varek game, through the bot's touches and the video popups.
    const int played = runToEnd({"--autoplay", "greedy", "--headless", "--seed", "5", "--generator",
                                 "varek", "--data-dir", m_a.path()},
                                kNoDisplay, m_b.path() + "bot.log");
    ASSERT_EQ(played, 0) << readWholeFile(m_b.path() + "bot.log");
    const std::string recording = onlyRecording(m_a.path());
    ASSERT_FALSE(recording.empty());
    EXPECT_NE(readWholeFile(recording).find("\ngenerator varek\n"), std::string::npos);
    expectPlaybackLeavesTheSameSave(recording);
}

// A bot game under a balance file that deals every number evenly records the table; played
// back it ends with the same data.sav, and the same recording without its balance line (played
// by the built-in table) does not: the recorded table is what the playback plays by.
TEST_F(ReplayProcessTest, ARunUnderABalanceFilePlaysBackByThatFile) {
    std::string table = readWholeFile(ChildProgram::repositoryRoot() + "/res/balance.json");
    // The six rows of the Lomir number weights, from the line after their key to their "]".
    const std::size_t rows = table.find('\n', table.find("\"numberWeights\": [\n")) + 1;
    const std::size_t rowsEnd = table.find("    ],", rows);
    ASSERT_LT(rows, rowsEnd);
    std::string even;
    for (int row = 0; row < 6; ++row) {
        even += std::string("      [1, 1, 1, 1, 1, 1]") + (row < 5 ? ",\n" : "\n");
    }
    table.replace(rows, rowsEnd - rows, even);
    const std::string balance = m_b.path() + "even.json";
    std::ofstream(balance) << table;
    const int played = runToEnd({"--autoplay", "greedy", "--headless", "--seed", "5", "--balance",
                                 balance, "--data-dir", m_a.path()},
                                kNoDisplay, m_b.path() + "bot.log");
    ASSERT_EQ(played, 0) << readWholeFile(m_b.path() + "bot.log");
    const std::string recording = onlyRecording(m_a.path());
    ASSERT_FALSE(recording.empty());
    const std::string text = readWholeFile(recording);
    const std::size_t line = text.find("\nbalance x");
    ASSERT_NE(line, std::string::npos) << "the table is recorded";
    expectPlaybackLeavesTheSameSave(recording);

    const std::size_t lineEnd = text.find('\n', line + 1);
    const std::string file = m_b.path() + "without-balance.replay";
    std::ofstream(file) << text.substr(0, line) + text.substr(lineEnd);
    int code = 0;
    const std::string output = replay(file, m_c.path(), code);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("data.sav differs from the recording"), std::string::npos) << output;
}

// A recorded table that is not a balance file is refused, never played by another table.
TEST_F(ReplayProcessTest, ARecordedBalanceThatIsWrongIsRefused) {
    const std::string recording = recordTutorial();
    ASSERT_FALSE(recording.empty());
    std::string text = readWholeFile(recording);
    const std::size_t generator = text.find("\ngenerator lomir\n");
    ASSERT_NE(generator, std::string::npos);
    text.insert(generator + 17, "balance x7b7d\n");
    const std::string file = m_b.path() + "wrong-balance.replay";
    std::ofstream(file) << text;
    int code = 0;
    const std::string output = replay(file, m_c.path(), code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("its balance: lomir is missing"), std::string::npos) << output;
}

TEST_F(ReplayProcessTest, TicksOfSeveralFramesPlayTheSameGame) {
    const std::string recording = recordTutorial();
    ASSERT_FALSE(recording.empty());
    const std::string longTicks = withLongTicks(readWholeFile(recording), 10);
    // Makes sure the rewrite produced at least one long tick; otherwise the test would only repeat
    // the plain replay.
    ASSERT_NE(longTicks.find("\ntick "), std::string::npos);
    const std::string file = m_b.path() + "long.replay";
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before the child process opens it.
    std::ofstream(file) << longTicks;
    int code = 0;
    const std::string output = replay(file, m_c.path(), code);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("data.sav matches the recording"), std::string::npos) << output;
}

TEST_F(ReplayProcessTest, AnotherEndIsReportedAsADifference) {
    const std::string recording = recordTutorial();
    ASSERT_FALSE(recording.empty());
    std::string text = readWholeFile(recording);
    const std::size_t final = text.rfind("\nfinal ");
    ASSERT_NE(final, std::string::npos);
    // Only the recorded end is replaced, so the game itself plays as before. The cut drops the
    // line break in front of final, which is why the new text begins with one.
    text = text.substr(0, final) + "\nfinal x00\n";
    const std::string file = m_b.path() + "other.replay";
    std::ofstream(file) << text;
    int code = 0;
    const std::string output = replay(file, m_c.path(), code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("data.sav differs from the recording"), std::string::npos) << output;
}

TEST_F(ReplayProcessTest, AMalformedFileIsRefusedWithItsLine) {
    const std::string file = m_b.path() + "bad.replay";
    // The first two lines are acceptable and the third is not, which shows that lines are counted
    // from 1 and the header is included.
    std::ofstream(file) << "fusecell-replay 1\nseed 3\nads nowhere\n";
    int code = 0;
    const std::string output = replay(file, m_c.path(), code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("line 3: ads takes"), std::string::npos) << output;
}

} // namespace
