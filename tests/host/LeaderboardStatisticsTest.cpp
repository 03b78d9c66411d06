// The player's statistics on the leaderboard screen of the running game: opened from the result
// screen of a game just ended, they show and say that game's figures.
#include "engine/nodes/Label.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "host/LeaderboardOverlay.h"
#include "host/LocalLeaderboard.h"
#include "popups/PopupManager.h"
#include "state/GameStatistics.h"
#include "support/GameScreenTest.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using gametest::fullBoardWith;
using gametest::gameOf;
using Rows = host::HostOptions::StatisticsRows;

// Plays on a real game screen with the desktop host installed, then reads the statistics back from
// the nodes of the open leaderboard panel. One test finishes a prepared game and opens the panel
// from the result popup; the other opens it directly, before any game. The host must be installed
// first, because the panel is reached through it.
class LeaderboardStatisticsTest : public gametest::GameScreenTest {
protected:
    void TearDown() override {
        desktop.uninstall();
        GameScreenTest::TearDown();
    }

    // The host as the program installs it: the statistics come from the game's own figures.
    void installHost() {
        host::HostOptions options;
        options.dataDirectory = dataDir();
        options.output = [this](const std::string& text) { messages.push_back(text); };
        // Given as a function, not as ready rows: the first test installs the host before its game
        // ends, so figures taken here would miss that game.
        options.statistics = [] { return GameStatistics::shared().describe(); };
        desktop.install(options);
    }

    // The label and the value each statistics row of the open leaderboard shows.
    Rows shownStatistics() const {
        Rows rows;
        host::LeaderboardOverlay* overlay = desktop.getLeaderboard()->getOverlay();
        if (overlay == nullptr) {
            return rows;
        }
        engine::Node* panel = overlay->getChildren().back();
        // Rows are named from 1 upwards, so the first missing name ends the list. A row without
        // exactly two labels fails the check below but still adds an entry, with empty strings for
        // what is missing.
        for (int index = 1;; ++index) {
            engine::Node* row = panel->getChildByName(
                host::LeaderboardOverlay::kStatisticRowNamePrefix + std::to_string(index));
            if (row == nullptr) {
                return rows;
            }
            std::vector<std::string> texts;
            for (engine::Node* child : row->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    texts.push_back(label->getString());
                }
            }
            EXPECT_EQ(texts.size(), 2u) << "row " << index;
            rows.emplace_back(texts.empty() ? "" : texts.front(), texts.size() < 2 ? "" : texts[1]);
        }
    }

    host::DesktopHost desktop;
    std::vector<std::string> messages;
};

TEST_F(LeaderboardStatisticsTest, TheResultScreensLeaderboardShowsTheGameJustEnded) {
    setVideoReady(false);
    // Only cell (2, 2) is empty, so dropping the middle piece there ends the game. That one
    // placement turns the score of 300 into 301 and the 40 pieces into 41.
    SavedGame game = gameOf(fullBoardWith({{2, 2, '.'}}), {"", "6", ""});
    game.currScore = 300;
    game.collectedGroup = 40;
    game.creatableNum = 6;
    game.blockMCount = 2;
    saveGame(game);
    relaunch();
    installHost();
    ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
    runUntilPopup(ePopupGameover);
    advance(0.6);
    tapInTopPopup("BtnLeaderBoard");

    const Rows expected{{"Games played", "1"},   {"Average score", "301"},
                        {"Best score", "301"},   {"Longest game", "41 pieces"},
                        {"Highest number", "6"}, {"M blocks made", "2"}};
    EXPECT_EQ(shownStatistics(), expected);
    ASSERT_FALSE(messages.empty());
    // The message starts each label in lower case, except that "M blocks made" keeps its capital.
    EXPECT_EQ(messages.back(), "Statistics: games played 1, average score 301, best score 301, "
                               "longest game 41 pieces, highest number 6, M blocks made 2");
}

TEST_F(LeaderboardStatisticsTest, BeforeAnyGameTheFiguresAreZeroAndTheHighestNumberIsADash) {
    installHost();
    desktop.getLeaderboard()->showLeaderboard("board");
    const Rows shown = shownStatistics();
    // Stops the test here if rows are missing, since the checks below index up to row 4.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"Games played", "0"}));
    EXPECT_EQ(shown[3], (std::pair<std::string, std::string>{"Longest game", "0 pieces"}));
    EXPECT_EQ(shown[4], (std::pair<std::string, std::string>{"Highest number", "-"}));
}

} // namespace
