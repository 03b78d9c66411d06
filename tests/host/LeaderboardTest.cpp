// The local leaderboard: top-10 order, the file that keeps it between runs, and the overlay that
// shows it. Damaged and special files are in LeaderboardFilesTest.
#include "HostTestSupport.h"
#include "host/LeaderboardOverlay.h"
#include "host/LocalLeaderboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::LeaderboardOverlay;
using host::LocalLeaderboard;
using Scores = std::vector<int64_t>;

// Drives the local leaderboard through the same NativeUtils calls the game makes, then checks the
// result in three places: the scores the host holds, the exact text of the saved file, and the
// nodes and messages of the overlay. The host must be installed before a test submits or reads
// scores. The base fixture gives each test its own scene and default configuration, which is why
// the expected texts can spell out the default board's id.
class LeaderboardTest : public hosttest::HostTest {
protected:
    // Built on the directory that optionsFor() hands to the host, so a test reads and writes the
    // very file the host uses.
    std::string boardPath() const { return dataDir() + LocalLeaderboard::kFileName; }
    static const std::string& boardId() { return ServiceConfig::shared().getLeaderboardId(); }

    static void submit(const std::vector<long>& scores) {
        for (long score : scores) {
            NativeUtils::submitScore(boardId().c_str(), score);
        }
    }

    Scores shownScores() const { return desktop.getLeaderboard()->getScores(boardId()); }
};

TEST_F(LeaderboardTest, KeepsTheTenBestScoresBestFirst) {
    install(AdsMode::eReady);
    // Thirteen scores go in, so 5, 1 and 0 fall off the end. The two 200s both stay, as equal
    // scores are separate entries, and 3000000000 would not fit in 32 bits.
    submit({50, 200, 10, 200, 75, 3000000000L, 0, 5, 120, 60, 40, 1, 199});
    EXPECT_EQ(shownScores(), (Scores{3000000000LL, 200, 200, 199, 120, 75, 60, 50, 40, 10}));
    // Each board id has its own list: the 7 neither joins the full board nor pushes a score out of
    // it.
    NativeUtils::submitScore("another-board", 7);
    EXPECT_EQ(desktop.getLeaderboard()->getScores("another-board"), Scores{7});
    EXPECT_EQ(shownScores().size(), LocalLeaderboard::kMaxEntries);
}

TEST_F(LeaderboardTest, TheListSurvivesARestart) {
    install(AdsMode::eReady);
    submit({120, 340});
    EXPECT_EQ(hosttest::readFile(boardPath()), "{\"fusecell-leaderboard-score\":[340,120]}\n");
    // The same host object is installed again on the same directory, so the scores it shows next
    // have to come from the file.
    desktop.uninstall();
    install(AdsMode::eReady);
    EXPECT_EQ(shownScores(), (Scores{340, 120}));
    submit({200});
    EXPECT_EQ(hosttest::readFile(boardPath()), "{\"fusecell-leaderboard-score\":[340,200,120]}\n");
}

TEST_F(LeaderboardTest, AHandWrittenFileIsPutInOrder) {
    // Twelve scores out of order: loading has to sort them and cut the list to ten, which drops 2
    // and 1.
    hosttest::writeText(boardPath(),
                        R"({"fusecell-leaderboard-score":[5,90,1,2,3,4,6,7,8,9,10,11]})");
    install(AdsMode::eReady);
    EXPECT_EQ(shownScores(), (Scores{90, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}

TEST_F(LeaderboardTest, ShowingPutsThePanelOverTheGameUntilATap) {
    // Claims any touch that gets past the overlay, so gameTouches tells whether a tap reached the
    // game.
    addGameTouchCatcher();
    install(AdsMode::eReady);
    submit({100, 300, 200});
    NativeUtils::showLeaderboard(boardId().c_str());
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Leaderboard fusecell-leaderboard-score: 1. 300, 2. 200, 3. 100"});
    LeaderboardOverlay* overlay = desktop.getLeaderboard()->getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene);
    // The panel is the overlay's last child, and its score rows are named by rank from 1. Three
    // scores therefore give rows 1 to 3 and no row 4.
    engine::Node* panel = overlay->getChildren().back();
    for (const char* row : {"1", "2", "3"}) {
        EXPECT_NE(panel->getChildByName(std::string(LeaderboardOverlay::kRowNamePrefix) + row),
                  nullptr)
            << row;
    }
    EXPECT_EQ(panel->getChildByName(std::string(LeaderboardOverlay::kRowNamePrefix) + "4"),
              nullptr);

    // The first tap closes the panel and must not reach the game as well. The overlay is checked
    // after one frame has run; only then does the second tap get through to the catcher.
    tap(screenCentre());
    EXPECT_EQ(gameTouches, 0);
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
    // Counted with no frame run since the second call, so the replaced panel must already be out
    // of the scene by then.
    int panels = 0;
    for (engine::Node* child : scene->getChildren()) {
        panels += child->getName() == LeaderboardOverlay::kName ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
}

TEST_F(LeaderboardTest, TheStatisticsFollowTheScoresAndTheFullPanelFitsTheScreen) {
    host::HostOptions options = optionsFor(AdsMode::eReady);
    options.statistics = [] {
        return host::HostOptions::StatisticsRows{
            {"Games played", "12"}, {"Best score", "340"}, {"Highest number", "M"}};
    };
    desktop.install(options);
    // Ten scores fill the list, which makes the panel as tall as its score rows can make it before
    // the statistics are added below.
    submit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    NativeUtils::showLeaderboard(boardId().c_str());
    EXPECT_EQ(messages.back(), "Statistics: games played 12, best score 340, highest number M");
    LeaderboardOverlay* overlay = desktop.getLeaderboard()->getOverlay();
    ASSERT_NE(overlay, nullptr);
    engine::Node* panel = overlay->getChildren().back();
    const engine::Node* lastScore =
        panel->getChildByName(std::string(LeaderboardOverlay::kRowNamePrefix) + "10");
    ASSERT_NE(lastScore, nullptr);
    // Walks down the panel from the tenth score. Since y grows upwards, each statistic must have a
    // smaller y than the row before it and still lie above the panel's bottom edge at 0.
    float above = lastScore->getPosition().y;
    for (const char* row : {"1", "2", "3"}) {
        const engine::Node* statistic =
            panel->getChildByName(std::string(LeaderboardOverlay::kStatisticRowNamePrefix) + row);
        ASSERT_NE(statistic, nullptr) << row;
        EXPECT_LT(statistic->getPosition().y, above) << row;
        EXPECT_GT(statistic->getPosition().y, 0.0f) << row;
        above = statistic->getPosition().y;
    }
    EXPECT_EQ(panel->getChildByName(std::string(LeaderboardOverlay::kStatisticRowNamePrefix) + "4"),
              nullptr);
    EXPECT_GE(panel->getPosition().y, 0.0f);
    EXPECT_LE(panel->getPosition().y + panel->getContentSize().height,
              overlay->getContentSize().height);
}

TEST_F(LeaderboardTest, WithoutStatisticsThePanelHasScoresOnly) {
    install(AdsMode::eReady);
    NativeUtils::showLeaderboard(boardId().c_str());
    // Only the line with the scores is written: without a statistics function there is no second
    // message and no first statistics row.
    EXPECT_EQ(messages.size(), 1u);
    engine::Node* panel = desktop.getLeaderboard()->getOverlay()->getChildren().back();
    EXPECT_EQ(panel->getChildByName(std::string(LeaderboardOverlay::kStatisticRowNamePrefix) + "1"),
              nullptr);
}

} // namespace
