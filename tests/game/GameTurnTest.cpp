// Turns: a chain of two merges with its combo bonus, the gift counter and the save file's bytes;
// a single merge that is no combo; a landing whose cascade completes twice but ends the turn
// once; the second move scoring the same early or late; the gift that opens at a counter of
// five and not four; a merge on the last free cells that leaves the game going; the screen
// shake of a combo.
#include "common/GameManager.h"
#include "effects/UIEffect.h"
#include "engine/nodes/Label.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "game/HudLayer.h"
#include "state/BlockDataManager.h"
#include "state/SaveFile.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using gametest::Cell;
using gametest::fullBoardWith;
using gametest::gameOf;
using gametest::GameScreenTest;

int32_t int32At(const std::string& bytes, std::size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string labelText(UIEffect* effect, const char* name) {
    auto* label = dynamic_cast<engine::Label*>(effect->getChildByName(name));
    return label != nullptr ? label->getString() : std::string();
}

using GameTurnTest = GameScreenTest;

// A domino of 2 and 3 lands beside two 2s and two 3s: the 2s merge into a 3 first, then the
// four 3s into a 4, all in the landed 2's cell.
TEST_F(GameTurnTest, AChainOfTwoMergesScoresItsComboAndIsSaved) {
    SavedGame game =
        gameOf({"......", "......", "...3..", "...3..", "22....", "......"}, {"23", "1", ""});
    game.currScore = 100;
    game.hiScore = 500;
    game.creatableNum = 3;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 1));
    while (countOf("sound res/Sounds/combo_1.mp3") == 0 && now() < 10.0) {
        step();
    }
    EXPECT_EQ(labelText(layer->getEffect(), "lbcombo2"), "COMBO 2");
    while (layer->isTurnRunning() && now() < 10.0) {
        step();
    }
    EXPECT_EQ(labelText(layer->getEffect(), "lbcombo"), "X2 +9");
    settle();

    EXPECT_EQ(boardRows(), (std::vector<std::string>{"......", "......", "......", "......",
                                                     "..4...", "......"}));
    const BlockDataManager& data = layer->getDataManager();
    // Landing 2, merged 3 + 4, and a combo of two steps doubles the turn's 9 points once.
    EXPECT_EQ(data.getCurrScore(), 100 + 9 + 9);
    EXPECT_EQ(data.getBonusBlockCount(), 1);
    EXPECT_EQ(data.getCreatableNum(), 4);
    EXPECT_EQ(countOf("sound res/Sounds/combo_1.mp3"), 1);
    EXPECT_EQ(layer->getHud()->getShownScore(), 118);

    const std::string bytes = saveBytes();
    ASSERT_EQ(bytes.size(), SaveFile::kSize);
    EXPECT_EQ(bytes[SaveFile::kOffsetGameOver], 0);
    // Cell (2, 1) is storage index 2 * 6 + 1: a normal 4.
    const std::size_t cell = SaveFile::kOffsetBoard + (2 * 6 + 1) * 8;
    EXPECT_EQ(int32At(bytes, cell), eBlockTypeNormal);
    EXPECT_EQ(int32At(bytes, cell + 4), eBlockNum4);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetBoard + (1 * 6 + 1) * 8 + 4), -1);
    // The used hold is an empty piece record; the next one still holds its single 1.
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetWaitingQueue + 16 + 4), -1);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetWaitingQueue + 48 + 16 + 4), eBlockNum1);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetBonusCount), 1);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetCollectedGroup), 1);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetCreatableNum), 4);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetCurrScore), 118);
    EXPECT_EQ(int32At(bytes, SaveFile::kOffsetHiScore), 500);
}

TEST_F(GameTurnTest, ASingleMergeIsNoComboAndLeavesTheGiftCounter) {
    saveGame(gameOf({"......", "......", "......", "......", "22....", "......"}, {"2", "1", ""}));
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 1));
    settle();
    EXPECT_EQ(boardRows()[4], "..3...");
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 1 + 3);
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
    EXPECT_EQ(countOf("sound res/Sounds/combo_1.mp3"), 0);
    EXPECT_EQ(layer->getEffect()->getChildByName("lbcombo"), nullptr);
}

// A diagonal of two 4s completes two separate sets of three 4s: one pass makes two 5s, so the
// cascade completes twice, but the board ends the turn once; the gift, full after this turn's
// combo, opens once, and touch stays off until it has been handed over.
TEST_F(GameTurnTest, TwoCompletionsEndTheTurnOnceAndTheGiftOpensOnce) {
    setVideoReady(true);
    SavedGame game = gameOf({"......", "..4...", "...4..", "4.....", ".4....", "......"},
                            {"4.4", "1", "2"}, "6", true);
    game.bonusCount = 4;
    game.creatableNum = 5;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 1, 2));
    const double dropped = now();
    while (!layer->getIsAchievingGift() && now() < dropped + 10.0) {
        step();
    }
    ASSERT_TRUE(layer->getIsAchievingGift());
    // The combo filled the counter from four; the opening it started empties it at once, with
    // the next gift dealt, so that a save point during the opening holds the game it leaves.
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
    // While the gift is handed over nothing can be picked up and no popup opens.
    touchDown(holdPoint(1));
    EXPECT_EQ(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(1));
    pressBack();
    EXPECT_EQ(topPopup(), nullptr);
    settle();
    while (countOf("msg gift_rewarded_msg") == 0 && now() < dropped + 20.0) {
        step();
    }
    settle();

    EXPECT_GE(log.count("=== total combo 2"), 2);
    EXPECT_EQ(log.count("onMergeCompletd"), 1);
    EXPECT_EQ(countOf("msg gift_rewarded_msg"), 1);
    EXPECT_FALSE(layer->getIsAchievingGift());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), 0);
    // The revealed 6 took the hold the diagonal left, and a new gift waits in the slot.
    EXPECT_EQ(queueSlots(), (std::vector<std::string>{"6...", "1...", "2..."}));
    ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
    EXPECT_TRUE(layer->getBonusArea()->getGroup()->IsAds());
    EXPECT_EQ(readSave().bonusCount, 0);
    EXPECT_TRUE(readSave().bonusArea.group.isAds);
}

// The end of a turn opens the gift once its counter has reached five, and not one step before:
// a landing that merges nothing leaves the counter as it was saved.
TEST_F(GameTurnTest, TheEndOfATurnOpensTheGiftAtACounterOfFiveAndNotAtFour) {
    setVideoReady(true);
    struct Case {
        int counter;
        bool opens;
    };
    for (const Case& c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.counter);
        clearEvents();
        SavedGame game = gameOf(std::vector<std::string>(6, "......"), {"1", "2", "3"}, "6", true);
        game.bonusCount = c.counter;
        saveGame(game);
        startGame();
        ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
        bool achieving = false;
        const double end = now() + 10.0;
        while (now() < end && countOf("msg gift_rewarded_msg") == 0) {
            step();
            achieving = achieving || layer->getIsAchievingGift();
        }
        settle();

        EXPECT_EQ(achieving, c.opens);
        EXPECT_EQ(countOf("msg gift_rewarded_msg"), c.opens ? 1 : 0);
        const int counterAfter = c.opens ? 0 : c.counter;
        EXPECT_EQ(layer->getDataManager().getBonusBlockCount(), counterAfter);
        EXPECT_EQ(readSave().bonusCount, counterAfter);
        // An opened gift hands its 6 to the hold the landing emptied.
        EXPECT_EQ(queueSlots()[0], c.opens ? "6..." : "");
        ASSERT_NE(layer->getBonusArea()->getGroup(), nullptr);
        EXPECT_TRUE(layer->getBonusArea()->getGroup()->IsAds());
        EXPECT_TRUE(layer->getTouchEnabled());
    }
}

// What two turns leave behind, for comparing two ways of playing them.
struct TwoTurns {
    int score = 0;
    int giftCounter = 0;
    std::string save;
    // "clear block" lines logged when the second move was made.
    int clearsBeforeSecondMove = 0;
};

// A diagonal of two 6s closes two sets of three 6s: one pass makes two M blocks, which explode
// each with its own wait, so the first turn's cascade completes more than once. The second
// move is a 2 -> 3 -> 4 chain on the bottom row, out of the explosions' reach, dropped either
// on the first tick touch is back or two seconds later.
TEST_F(GameTurnTest, TheSecondMoveScoresTheSameWhenMadeAsSoonAsTouchIsBack) {
    SavedGame game =
        gameOf({"......", "..6...", "...6..", "6.....", ".6....", "22..33"}, {"6.6", "23", "1"});
    game.currScore = 100;
    game.creatableNum = 6;
    auto play = [&](bool dropAtOnce) {
        SCOPED_TRACE(dropAtOnce);
        TwoTurns turns;
        // Both plays start from the same best: the first one records its new best in the
        // settings.
        engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, game.hiScore);
        saveGame(game);
        startGame();
        EXPECT_TRUE(dragTo(holdPoint(0), 1, 2));
        const double dropped = now();
        while (!layer->getTouchEnabled() && now() < dropped + 10.0) {
            step();
        }
        // Touch comes back only once nothing of the landing is still timed on the board.
        EXPECT_EQ(layer->getBoard()->getScheduledCascadeCalls(), 0);
        if (!dropAtOnce) {
            advance(2.0);
        }
        turns.clearsBeforeSecondMove = log.count("clear block");
        EXPECT_TRUE(dragTo(holdPoint(1), 2, 0));
        settle();
        EXPECT_EQ(boardRows(), (std::vector<std::string>{"......", "......", "......", "......",
                                                         "......", "..4..."}));
        turns.score = layer->getDataManager().getCurrScore();
        turns.giftCounter = layer->getDataManager().getBonusBlockCount();
        turns.save = saveBytes();
        log.clear();
        return turns;
    };
    const TwoTurns early = play(true);
    const TwoTurns late = play(false);
    // Every block of the first turn had been reported gone before touch came back.
    EXPECT_EQ(early.clearsBeforeSecondMove, late.clearsBeforeSecondMove);
    EXPECT_EQ(early.score, late.score);
    EXPECT_EQ(early.giftCounter, late.giftCounter);
    EXPECT_TRUE(early.save == late.save) << "the save files differ";
    // First turn: 2 landed, 6 merged and the 2 M blocks exploded, 100 for the M blocks, doubled
    // by its combo of two steps; second turn: 2 landed and 7 merged, doubled as well.
    EXPECT_EQ(late.score, 100 + 2 * (2 + 8 + 100) + 2 * (2 + 7));
    // Each turn's combo advanced the gift once.
    EXPECT_EQ(late.giftCounter, 2);
}

// The last piece of the queue fills the last free cell; its merges free an L of three cells.
// The new queue is dealt on the full board, but the game goes on: its end is decided once the
// cascade is over.
TEST_F(GameTurnTest, AMergeOnTheLastFreeCellsDoesNotEndTheGame) {
    setVideoReady(true);
    saveGame(
        gameOf(fullBoardWith({{2, 2, '.'}, {1, 2, '1'}, {3, 2, '1'}, {2, 3, '2'}, {3, 3, '2'}}),
               {"", "1", ""}));
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(1), 2, 2));
    EXPECT_EQ(layer->getWaitingArea()->getGroups().size(), 3u);
    settle();

    EXPECT_EQ(layer->getBoard()->getBoardData().getFreeBlockCount(), 4);
    EXPECT_FALSE(layer->getIsGameOver());
    EXPECT_TRUE(layer->getTouchEnabled());
    EXPECT_EQ(topPopup(), nullptr);
    EXPECT_FALSE(layer->getDataManager().getSaveIsGameOver());
    EXPECT_EQ(readSave().isGameOver, false);
    EXPECT_EQ(countOf("sound res/Sounds/no_more_move.mp3"), 0);
    // The game goes on: the next piece can be picked up.
    touchDown(holdPoint(0));
    EXPECT_NE(layer->getTouchedGroup(), nullptr);
    touchUp(holdPoint(0));
}

// Each M block made earns 50 and counts; only the first of a game is reported to analytics.
TEST_F(GameTurnTest, EveryMBlockScoresFiftyAndTheFirstIsReported) {
    SavedGame game =
        gameOf({"66....", "......", "......", "......", "......", "....66"}, {"6", "", "6"});
    game.creatableNum = 6;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 2, 5));
    settle();
    const BlockDataManager& data = layer->getDataManager();
    EXPECT_EQ(data.getBlockMCount(), 1);
    EXPECT_EQ(data.getCreatableNum(), eBlockNumM);
    EXPECT_EQ(javaCalls("googleTracking merge_m_stepcount"), 1);
    const int afterFirst = data.getCurrScore();
    // Landing 1, three 6s and the M itself cleared: 4, and the M's 50.
    EXPECT_EQ(afterFirst, 1 + 3 + 1 + 50);

    ASSERT_TRUE(dragTo(holdPoint(2), 3, 0));
    settle();
    EXPECT_EQ(data.getBlockMCount(), 2);
    EXPECT_EQ(javaCalls("googleTracking merge_m_stepcount"), 1);
    EXPECT_EQ(data.getCurrScore(), afterFirst + 55);
    EXPECT_EQ(readSave().blockMCount, 2);
}

TEST_F(GameTurnTest, PassingTheBestScoreIsCelebratedOnce) {
    SavedGame game = gameOf(std::vector<std::string>(6, "......"), {"12", "3", ""});
    game.currScore = 99;
    game.hiScore = 100;
    saveGame(game);
    startGame();
    ASSERT_TRUE(dragTo(holdPoint(0), 0, 0));
    settle();
    ASSERT_TRUE(dragTo(holdPoint(1), 5, 5));
    settle();
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 102);
    EXPECT_EQ(countOf("msg hiscore_msg"), 1);
    EXPECT_EQ(countOf("sound res/Sounds/new_score_1.mp3"), 1);
    EXPECT_TRUE(layer->getHud()->getSprNewBest()->isVisible());
    // The settings record the new best at the turn's save point; the game's own best, which
    // the end of the game compares with, stays the one it started with.
    EXPECT_EQ(engine::SettingsStore::shared().getInt(BlockDataManager::kHiScoreKey, 0), 102);
    EXPECT_EQ(layer->getDataManager().getHiScore(), 100);
}

TEST_F(GameTurnTest, AComboShakesTheScreenUnlessVibrationIsOff) {
    for (bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate);
        saveGame(
            gameOf({"......", "......", "...3..", "...3..", "22....", "......"}, {"23", "", ""}));
        startGame();
        GameManager::getInstance()->vibrateOn = vibrate;
        ASSERT_TRUE(dragTo(holdPoint(0), 2, 1));
        bool shook = false;
        const double end = now() + 5.0;
        while (now() < end) {
            step();
            shook = shook || layer->getPosition() != engine::Vec2();
        }
        EXPECT_EQ(shook, vibrate);
        EXPECT_EQ(layer->getPosition(), engine::Vec2());
        EXPECT_FALSE(layer->getScreenShake().isRunning(layer));
    }
}

} // namespace
