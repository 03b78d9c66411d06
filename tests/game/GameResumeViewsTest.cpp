// What a start shows before the first move: a queue piece that fits nowhere is dimmed at once,
// after a start of the program as after a replay, and a game quit while the gift was opening
// resumes with the revealed piece in its hold, a gift in the slot and the gauge it left.
#include "engine/nodes/ProgressTimer.h"
#include "game/GameLayer.h"
#include "game/HudLayer.h"
#include "support/GameScreenTest.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>

namespace {

using gametest::fullBoardWith;
using gametest::gameOf;
using gametest::GameScreenTest;

// A dimmed piece draws its blocks at this opacity, a playable one at full opacity.
constexpr int kDimmedOpacity = 155;

class GameResumeViewsTest : public GameScreenTest {
protected:
    UIGroup* queuePiece(int hold) const { return layer->getWaitingArea()->getGroupAt(hold); }

    // Whether the hold's piece looks and acts like one that fits nowhere.
    void expectDimmed(int hold, bool dimmed) const {
        SCOPED_TRACE(hold);
        UIGroup* piece = queuePiece(hold);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getIsTouchable(), !dimmed);
        ASSERT_NE(piece->getBlock(0), nullptr);
        EXPECT_EQ(piece->getBlock(0)->getOpacity(), dimmed ? kDimmedOpacity : 255);
    }

    // The gauge as drawn: its fill and whether it can be seen.
    float gaugeShown() const { return layer->getHud()->getItemProgress()->getPercentage(); }
    bool gaugeVisible() const {
        const engine::ProgressTimer* gauge = layer->getHud()->getItemProgress();
        return gauge->isVisible() && gauge->getOpacity() > 0;
    }
};

// The same gift: the same blocks, kinds included, and the same lock.
bool sameGift(const Group& a, const Group& b) {
    for (int slot = 0; slot < 4; ++slot) {
        if (a[slot].type != b[slot].type || a[slot].num != b[slot].num) {
            return false;
        }
    }
    return a.isAds == b.isAds;
}

// One free cell: the domino in hold 0 fits nowhere, the single in hold 1 fits.
SavedGame gameWithAStuckDomino() {
    return gameOf(fullBoardWith({{2, 2, '.'}}), {"12", "1", ""});
}

TEST_F(GameResumeViewsTest, APieceThatFitsNowhereIsDimmedAsSoonAsTheGameResumes) {
    saveGame(gameWithAStuckDomino());
    startGame();
    step();
    expectDimmed(0, true);
    expectDimmed(1, false);
    EXPECT_FALSE(layer->getIsGameOver());
}

// A replay builds the areas of the next game again; the saved game it restores (here one
// written while the replay cleared the screen, as a quit and start at that moment would find
// it) is shown with its stuck piece dimmed before any move.
TEST_F(GameResumeViewsTest, APieceThatFitsNowhereIsDimmedAsSoonAsAReplayHasBuiltTheGame) {
    startGame();
    layer->restartGame();
    advance(1.0);
    saveGame(gameWithAStuckDomino());
    advance(1.5);
    ASSERT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 1);
    expectDimmed(0, true);
    expectDimmed(1, false);
}

// The gift opens at the end of a turn (its counter reached five); the program is ended halfway
// through the opening. The next start shows what the opening leaves: the revealed 6 in the
// hold the landing emptied, a new gift in the slot and an empty gauge, and it stays so.
TEST_F(GameResumeViewsTest, AGameQuitDuringTheGiftOpeningResumesWithTheGiftSlotAndGauge) {
    setVideoReady(true);
    SavedGame game = gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}, "6", true);
    game.bonusCount = 5;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
    const double dropped = now();
    while (!layer->getIsAchievingGift() && now() < dropped + 10.0) {
        step();
    }
    ASSERT_TRUE(layer->getIsAchievingGift());
    advance(1.5);
    ASSERT_EQ(countOf("msg gift_rewarded_msg"), 0);

    const SavedGame atQuit = readSave();
    EXPECT_EQ(atQuit.bonusCount, 0);
    EXPECT_TRUE(atQuit.bonusArea.group.isAds);
    EXPECT_GT(atQuit.bonusArea.group.getBlockCount(), 0);

    relaunch();
    step();
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"6...", "2...", "3..."}));
    UIGroup* gift = layer->getBonusArea()->getGroup();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->IsAds());
    EXPECT_TRUE(gift->isVisible());
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
    EXPECT_EQ(gaugeShown(), 0.0f);
    EXPECT_TRUE(gaugeVisible());

    // The next turn neither opens a gift nor replaces the one shown.
    const Group shownGift = gift->getGroupData();
    ASSERT_TRUE(dragTo(holdPoint(1), 5, 5));
    settle();
    EXPECT_EQ(countOf("msg gift_rewarded_msg"), 0);
    ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
    EXPECT_TRUE(sameGift(layer->getBonusArea()->getGroup()->getGroupData(), shownGift));
}

// Quitting during the opening leaves the same game as waiting for its end: the gift that shows
// after the resume is the one the finished opening puts in the slot.
TEST_F(GameResumeViewsTest, TheGiftSavedDuringTheOpeningIsTheOneTheOpeningEndsWith) {
    setVideoReady(true);
    SavedGame game = gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}, "6", true);
    game.bonusCount = 5;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
    const double dropped = now();
    while (!layer->getIsAchievingGift() && now() < dropped + 10.0) {
        step();
    }
    ASSERT_TRUE(layer->getIsAchievingGift());
    const SavedGame duringOpening = readSave();
    while (countOf("msg gift_rewarded_msg") == 0 && now() < dropped + 20.0) {
        step();
    }
    settle();
    const SavedGame afterOpening = readSave();
    EXPECT_TRUE(sameGift(afterOpening.bonusArea.group, duringOpening.bonusArea.group));
    ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
    EXPECT_TRUE(
        sameGift(layer->getBonusArea()->getGroup()->getGroupData(), afterOpening.bonusArea.group));
    EXPECT_EQ(afterOpening.bonusCount, 0);
}

} // namespace
