// The back key with the host's screens over the game: the leaderboard over the pause popup
// closes first, the pause popup under it second.
#include "engine/nodes/Label.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "host/LeaderboardOverlay.h"
#include "host/LocalLeaderboard.h"
#include "host/NoteOverlay.h"
#include "host/StoreAndShare.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gametest::gameOf;

// Runs a game screen with the desktop host installed over it and checks which layer the back key
// closes when a host screen covers the pause popup. SetUp saves a game, starts it and then
// installs the host. The first two tests open the pause popup with the back key, open a host
// screen through one of its buttons and press back again. The leaderboard is asked for anew at
// each check, because the lookup gives null once it has closed.
class OverlayKeysTest : public gametest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        saveGame(gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}));
        startGame();
        host::HostOptions options;
        options.dataDirectory = dataDir();
        options.output = [](const std::string&) {};
        desktop.install(options);
    }
    // Undoes SetUp in reverse: the host goes first, while the game screen it was installed over is
    // still there.
    void TearDown() override {
        desktop.uninstall();
        GameScreenTest::TearDown();
    }

    host::LeaderboardOverlay* leaderboard() const { return desktop.getLeaderboard()->getOverlay(); }

    host::DesktopHost desktop;
};

TEST_F(OverlayKeysTest, TheBackKeyClosesTheLeaderboardBeforeThePausePopupUnderIt) {
    pressBack();
    advance(0.6);
    ASSERT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    tapInTopPopup("BtnGooglePlay");
    ASSERT_NE(leaderboard(), nullptr);

    pressBack();
    advance(0.6);
    EXPECT_EQ(leaderboard(), nullptr);
    // One press may close one layer only, so the pause popup must still be on top here.
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    EXPECT_EQ(countOf("msg btn_esc_msg"), 0);

    pressBack();
    advance(0.6);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_EQ(leaderboard(), nullptr);
}

TEST_F(OverlayKeysTest, TheBackKeyClosesTheRateNoteBeforeThePausePopupUnderIt) {
    pressBack();
    advance(0.6);
    tapInTopPopup("BtnRate");
    ASSERT_NE(desktop.getStoreAndShare()->getRateNote(), nullptr);

    pressBack();
    advance(0.6);
    EXPECT_EQ(desktop.getStoreAndShare()->getRateNote(), nullptr);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    EXPECT_EQ(countOf("msg btn_esc_msg"), 0);
}

TEST_F(OverlayKeysTest, TheLeaderboardSaysHowToCloseIt) {
    desktop.getLeaderboard()->showLeaderboard("board");
    ASSERT_NE(leaderboard(), nullptr);
    EXPECT_STREQ(host::LeaderboardOverlay::kCloseHint, "Esc, Enter or click to close");
    // The hint is drawn in the game's font, which this world has.
    bool found = false;
    // Walks the whole tree with an explicit stack, so the hint is found however deep its label
    // sits under the leaderboard.
    std::vector<engine::Node*> open{leaderboard()};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            found = found || label->getString() == host::LeaderboardOverlay::kCloseHint;
        }
        for (engine::Node* child : node->getChildren()) {
            open.push_back(child);
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
