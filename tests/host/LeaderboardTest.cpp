// The local leaderboard: top-10 order, the file that keeps it between runs, damaged files, and
// the overlay that shows it.
#include "HostTestSupport.h"
#include "host/LeaderboardOverlay.h"
#include "host/LocalLeaderboard.h"
#include "support/LogCapture.h"
#include "support/SpecialFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::LeaderboardOverlay;
using host::LocalLeaderboard;
using Scores = std::vector<int64_t>;

// Drives the local leaderboard through the same NativeUtils calls the game makes, then reads the
// result back from the host's LocalLeaderboard, from the board file and from the overlay in the
// scene. Scores reach the board only while a host is installed, so each test installs before it
// submits, and a test of an existing file writes that file before installing. Uninstalling and
// installing again plays the part of a program restart, with the file as the only link between the
// two. The log is captured in the damaged-file tests because the board explains there what it
// dropped.
class LeaderboardTest : public hosttest::HostTest {
protected:
    // Joined without a separator, so it relies on dataDir() ending in a slash.
    std::string boardPath() const { return dataDir() + LocalLeaderboard::kFileName; }
    static const std::string& boardId() { return ServiceConfig::shared().getLeaderboardId(); }

    static void submit(const std::vector<long>& scores) {
        for (long score : scores) {
            NativeUtils::submitScore(boardId().c_str(), score);
        }
    }

    // Dereferences the host's leaderboard, so it may only be called while the host is installed.
    Scores shownScores() const { return desktop.getLeaderboard()->getScores(boardId()); }
};

TEST_F(LeaderboardTest, KeepsTheTenBestScoresBestFirst) {
    install(AdsMode::eReady);
    // Thirteen scores go in and the lowest three, 5, 1 and 0, fall off the end. The two 200s both
    // stay, so equal scores are not merged, and 3000000000 shows that a score above the 32-bit
    // range comes through whole.
    submit({50, 200, 10, 200, 75, 3000000000L, 0, 5, 120, 60, 40, 1, 199});
    EXPECT_EQ(shownScores(), (Scores{3000000000LL, 200, 200, 199, 120, 75, 60, 50, 40, 10}));
    // Each board id has its own list: the 7 appears alone under its id and leaves the first board
    // at ten entries.
    NativeUtils::submitScore("another-board", 7);
    EXPECT_EQ(desktop.getLeaderboard()->getScores("another-board"), Scores{7});
    EXPECT_EQ(shownScores().size(), LocalLeaderboard::kMaxEntries);
}

TEST_F(LeaderboardTest, TheListSurvivesARestart) {
    install(AdsMode::eReady);
    submit({120, 340});
    // The host is still installed here, so the file has to be written by the submission itself and
    // not on uninstall. The comparison covers every byte, including the final newline.
    EXPECT_EQ(hosttest::readFile(boardPath()), "{\"fusecell-leaderboard-score\":[340,120]}\n");
    desktop.uninstall();
    install(AdsMode::eReady);
    EXPECT_EQ(shownScores(), (Scores{340, 120}));
    // 200 has to land between the two scores read from the file, which shows that a loaded list
    // takes new scores in order.
    submit({200});
    EXPECT_EQ(hosttest::readFile(boardPath()), "{\"fusecell-leaderboard-score\":[340,200,120]}\n");
}

class DamagedBoardFile : public LeaderboardTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedBoardFile, IsIgnoredAndReplacedByTheNextSubmission) {
    hosttest::writeText(boardPath(), GetParam());
    // The capture has to be running before install, or a complaint logged while the file is loaded
    // would be missed.
    testsupport::LogCapture log;
    install(AdsMode::eReady);
    EXPECT_TRUE(shownScores().empty());
    EXPECT_FALSE(log.lines().empty());
    submit({42});
    EXPECT_EQ(hosttest::readFile(boardPath()), "{\"fusecell-leaderboard-score\":[42]}\n");
}

// In turn: an empty file, text that isn't JSON, valid JSON with an array at the top, a board whose
// value is a string instead of a list, and a list cut off before its end.
INSTANTIATE_TEST_SUITE_P(Files, DamagedBoardFile,
                         ::testing::Values("", "not json", "[340, 120]",
                                           R"({"fusecell-leaderboard-score": "340"})",
                                           R"({"fusecell-leaderboard-score": [340)"));

// In a file that is a JSON object, only what is wrong is dropped, each with a line saying what
// and why; the next submission writes what was kept.
TEST_F(LeaderboardTest, BadEntriesAndBoardsAreDroppedAndTheRestIsKept) {
    const std::string prefix = "LocalLeaderboard " + boardPath() + ": board ";
    const std::string entry = prefix + "fusecell-leaderboard-score: dropping entry ";
    struct Case {
        const char* file;
        Scores kept;
        std::vector<std::string> lines;
    };
    // The large numbers sit at the edges of the integer types. 9223372036854775808 is one above
    // the largest signed 64-bit value and 18446744073709551615 is the largest unsigned one. One
    // more than that fits no 64-bit integer, so it is logged in floating-point form, yet still as
    // out of range and not as a non-integer. Both signed limits themselves are kept.
    const Case cases[] = {
        {R"({"fusecell-leaderboard-score": [340, "120"]})",
         {340},
         {entry + "\"120\": not an integer"}},
        {R"({"fusecell-leaderboard-score": [340, 1.5]})", {340}, {entry + "1.5: not an integer"}},
        {R"({"fusecell-leaderboard-score": [340, null, {"a": 1}]})",
         {340},
         {entry + "null: not an integer", entry + "{\"a\":1}: not an integer"}},
        {R"({"fusecell-leaderboard-score": [340, 9223372036854775808]})",
         {340},
         {entry + "9223372036854775808: beyond the 64-bit range"}},
        {R"({"fusecell-leaderboard-score": [340, 18446744073709551615]})",
         {340},
         {entry + "18446744073709551615: beyond the 64-bit range"}},
        {R"({"fusecell-leaderboard-score": [340, 18446744073709551616, -1e19]})",
         {340},
         {entry + "1.8446744073709552e+19: beyond the 64-bit range",
          entry + "-1e+19: beyond the 64-bit range"}},
        {R"({"fusecell-leaderboard-score": [9223372036854775807, -9223372036854775808]})",
         {INT64_MAX, INT64_MIN},
         {}},
        {R"({"other": "340", "fusecell-leaderboard-score": [340]})",
         {340},
         {prefix + "other is not a list of scores; dropping it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        hosttest::writeText(boardPath(), c.file);
        testsupport::LogCapture log;

        install(AdsMode::eReady);

        EXPECT_EQ(shownScores(), c.kept);
        // The log is compared as a whole, so a case with no expected lines also proves that the
        // board stayed silent.
        EXPECT_EQ(log.lines(), c.lines);
        submit({42});
        Scores expected = c.kept;
        // Index 1 is right for every case because the first kept score is above 42 and a second
        // one, where there is one, is below it: {340} becomes {340, 42}, and the two 64-bit limits
        // end up on either side of 42.
        expected.insert(expected.begin() + 1, 42);
        EXPECT_EQ(desktop.getLeaderboard()->getScores(boardId()), expected);
        EXPECT_EQ(hosttest::readFile(boardPath()).find("other"), std::string::npos);
        // The next case writes its own file, and only a fresh install reads it.
        desktop.uninstall();
    }
}

TEST_F(LeaderboardTest, SpecialFilesInPlaceOfTheBoardFileGiveAnEmptyBoard) {
    using testsupport::SpecialFile;
    const std::string unreadable = "LocalLeaderboard cannot read " + boardPath() + ": ";
    // The first three are turned away with a reason that names the file's type or size; opening a
    // FIFO for reading can block until a writer appears. The empty file is regular and under the
    // limit, so it gets as far as parsing and is rejected there with a different message.
    const std::pair<SpecialFile::Kind, std::string> cases[] = {
        {SpecialFile::Kind::eFifo, unreadable + "not a regular file (a FIFO); starting empty"},
        {SpecialFile::Kind::eDirectory,
         unreadable + "not a regular file (a directory); starting empty"},
        {SpecialFile::Kind::eOversized,
         unreadable + "too large: 2147483648 bytes, the limit is 1048576; starting empty"},
        {SpecialFile::Kind::eEmpty,
         "LocalLeaderboard " + boardPath() + " is not a JSON object; starting empty"},
    };
    for (const auto& [kind, line] : cases) {
        SCOPED_TRACE(SpecialFile::nameOf(kind));
        // The previous case may have left a directory or a FIFO at this path, and remove_all
        // clears either; it also accepts a path where nothing exists.
        std::filesystem::remove_all(boardPath());
        ASSERT_TRUE(SpecialFile::make(kind, boardPath()));
        testsupport::LogCapture log;

        install(AdsMode::eReady);

        EXPECT_TRUE(shownScores().empty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
        desktop.uninstall();
    }
}

TEST_F(LeaderboardTest, AHandWrittenFileIsPutInOrder) {
    // Twelve scores out of order: loading sorts them and applies the limit of ten, so 2 and 1 are
    // dropped.
    hosttest::writeText(boardPath(),
                        R"({"fusecell-leaderboard-score":[5,90,1,2,3,4,6,7,8,9,10,11]})");
    install(AdsMode::eReady);
    EXPECT_EQ(shownScores(), (Scores{90, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}

TEST_F(LeaderboardTest, ShowingPutsThePanelOverTheGameUntilATap) {
    // The catcher counts touches that get past the panel, so gameTouches tells whether the overlay
    // kept a tap to itself.
    addGameTouchCatcher();
    install(AdsMode::eReady);
    submit({100, 300, 200});
    NativeUtils::showLeaderboard(boardId().c_str());
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Leaderboard fusecell-leaderboard-score: 1. 300, 2. 200, 3. 100"});
    LeaderboardOverlay* overlay = desktop.getLeaderboard()->getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene);
    // Takes the overlay's last child as the panel, so this depends on the order in which the
    // overlay holds its children.
    engine::Node* panel = overlay->getChildren().back();
    for (const char* row : {"1", "2", "3"}) {
        EXPECT_NE(panel->getChildByName(std::string(LeaderboardOverlay::kRowNamePrefix) + row),
                  nullptr)
            << row;
    }
    // Three scores make three rows; no empty row is added for a missing fourth.
    EXPECT_EQ(panel->getChildByName(std::string(LeaderboardOverlay::kRowNamePrefix) + "4"),
              nullptr);

    tap(screenCentre());
    EXPECT_EQ(gameTouches, 0);
    // The overlay is gone one frame after the tap. The second tap at the same spot then reaches
    // the catcher, so the panel's touch listener must have gone with it.
    run(hosttest::kFrame);
    EXPECT_EQ(scene->getChildByName(LeaderboardOverlay::kName), nullptr);
    EXPECT_EQ(desktop.getLeaderboard()->getOverlay(), nullptr);
    tap(screenCentre());
    EXPECT_EQ(gameTouches, 1);
}

TEST_F(LeaderboardTest, ShowingAllBoardsShowsTheConfiguredOneAndReplacesAnOpenPanel) {
    install(AdsMode::eReady);
    NativeUtils::showLeaderboards();
    NativeUtils::showLeaderboards();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Leaderboard fusecell-leaderboard-score: no scores yet",
                                        "Leaderboard fusecell-leaderboard-score: no scores yet"}));
    // Counting by name is needed because getChildByName returns a single node and would not reveal
    // a second panel left underneath.
    int panels = 0;
    for (engine::Node* child : scene->getChildren()) {
        panels += child->getName() == LeaderboardOverlay::kName ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
}

} // namespace
