// A game started under a balance table other than the built-in one scores its M bonus, shows
// it and opens the gift at its count.
#include "effects/UIEffect.h"
#include "engine/nodes/Label.h"
#include "game/GameLayer.h"
#include "state/BlockDataManager.h"
#include "support/GameScreenTest.h"
#include "views/UIBonusBlockArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::gameOf;

// Runs whole games under a table whose M bonus is 7 and whose gift count is 2. The table is set
// through a static call, so it has to be in place before a test calls startGame().
class GameBalanceTest : public gametest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        BalanceTable table;
        table.scoring.mBonus = 7;
        table.scoring.giftCountToOpen = 2;
        GameLayer::setBalanceTable(table);
    }
    void TearDown() override {
        // The table is set on the class, not on one layer, so without this it would carry over
        // into later tests in the same process.
        GameLayer::setBalanceTable(BalanceTable::builtIn());
        GameScreenTest::TearDown();
    }
};

TEST_F(GameBalanceTest, AnMBlockEarnsAndShowsTheTablesBonus) {
    SavedGame game =
        gameOf({"66....", "......", "......", "......", "......", "....66"}, {"6", "", "6"});
    game.creatableNum = 6;
    saveGame(game);
    startGame();
    ASSERT_EQ(layer->getDataManager().getBalanceTable().scoring.mBonus, 7);
    // Column 2 of the top row, next to the saved "66", makes three 6s in a line.
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 5));
    bool shown = false;
    // Looks after each step, for at most 600, so a label that is gone by the time settle() returns
    // still counts.
    for (int i = 0; i < 600 && !shown; ++i) {
        step();
        auto* label = dynamic_cast<engine::Label*>(layer->getEffect()->getChildByName("lbcombo3"));
        shown = label != nullptr && label->getString() == "+7";
    }
    settle();
    EXPECT_TRUE(shown);
    // Landing 1, three 6s and the M itself cleared: 4, and the table's 7 for the M.
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 1 + 3 + 1 + 7);
}

TEST_F(GameBalanceTest, TheGiftOpensAtTheTablesCount) {
    setVideoReady(true);
    SavedGame game = gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}, "6", true);
    // The count starts at the table's 2, so one lone 1 dropped on an empty board is the only move
    // needed.
    game.bonusCount = 2;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
    bool achieving = false;
    const double end = now() + 10.0;
    while (now() < end && countOf("msg gift_rewarded_msg") == 0) {
        step();
        // Latched, because the layer's flag is down again once the gift is rewarded.
        achieving = achieving || layer->getIsAchievingGift();
    }
    settle();
    EXPECT_TRUE(achieving);
    EXPECT_EQ(countOf("msg gift_rewarded_msg"), 1);
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
}

} // namespace
