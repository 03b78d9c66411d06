// Keyboard play on the game screen: the touches each key sends (the ones a finger would make),
// drops and rotations decided by the touch rules, Escape's three meanings, popup buttons stepped
// and pressed, and the highlight that goes with the mouse.
#include "game/KeyboardCursor.h"

#include "common/GameManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "game/FocusMap.h"
#include "game/GameLayer.h"
#include "popups/PopupManager.h"
#include "support/GameScreenTest.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::KeyCode;
using gametest::gameOf;
using gametest::GameScreenTest;

const std::vector<std::string> kEmpty(6, "......");

engine::EventDispatcher& input() {
    return engine::Director::shared().getEventDispatcher();
}

class KeyboardCursorTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setVideoReady(true);
        SavedGame game = gameOf(kEmpty, {"1", "2", "13"}, "6", true);
        game.bonusCount = 3;
        saveGame(game);
        startGame();
        // The gift shows once the slot's check has seen the video.
        advance(1.0);
        input().setInputObserver([this](const InputEvent& event) {
            if (event.kind != InputEvent::Kind::eKeyPressed &&
                event.kind != InputEvent::Kind::eKeyReleased) {
                touches.push_back(event);
            }
        });
    }
    void TearDown() override {
        input().setInputObserver(nullptr);
        GameScreenTest::TearDown();
    }

    void press(KeyCode key) {
        input().dispatchKey(key, true);
        input().dispatchKey(key, false);
        step();
    }
    void press(const std::vector<KeyCode>& keys) {
        for (KeyCode key : keys) {
            press(key);
        }
    }
    KeyboardCursor& cursor() { return *layer->getKeyboardCursor(); }

    std::vector<InputEvent> touches;
};

// ---- The touches each key sends ----

struct KeyTouches {
    const char* name;
    // Pressed first, their touches not looked at.
    std::vector<KeyCode> before;
    KeyCode key;
    // The touches the key sends: kinds, and for each began or ended with a place, where.
    std::vector<InputEvent::Kind> kinds;
    // -1: not looked at; 0..2 a hold; 3 the gift.
    int at;
};

class KeyTouchTable : public KeyboardCursorTest, public ::testing::WithParamInterface<KeyTouches> {
protected:
    engine::Vec2 placePoint(int at) const { return at == 3 ? bonusPoint() : holdPoint(at); }
};

using K = InputEvent::Kind;

TEST_P(KeyTouchTable, SendsTheTouchesAFingerWould) {
    const KeyTouches& c = GetParam();
    press(c.before);
    touches.clear();
    press(c.key);
    ASSERT_EQ(touches.size(), c.kinds.size()) << c.name;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].kind, c.kinds[i]) << c.name << ", touch " << i;
        EXPECT_EQ(touches[i].finger, engine::EventDispatcher::kMouseTouchId);
        EXPECT_TRUE(touches[i].derived) << c.name << ", touch " << i << ": a recording keeps it";
    }
    if (c.at >= 0) {
        EXPECT_EQ(touches.front().location, placePoint(c.at)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTouchTable,
    ::testing::Values(
        // The highlight starts on the centre hold.
        KeyTouches{"R taps the centre hold", {}, KeyCode::eR, {K::eTouchBegan, K::eTouchEnded}, 1},
        KeyTouches{"Tab taps the hold to the right",
                   {KeyCode::eRight},
                   KeyCode::eTab,
                   {K::eTouchBegan, K::eTouchEnded},
                   2},
        // A lift: down on the hold, a move past the drag threshold, then the aim at the cell.
        KeyTouches{"Enter lifts the left hold's piece",
                   {KeyCode::eA},
                   KeyCode::eEnter,
                   {K::eTouchBegan, K::eTouchMoved, K::eTouchMoved},
                   0},
        KeyTouches{"Space lifts as Enter does",
                   {},
                   KeyCode::eSpace,
                   {K::eTouchBegan, K::eTouchMoved, K::eTouchMoved},
                   1},
        KeyTouches{"an arrow carries a lifted piece",
                   {KeyCode::eEnter},
                   KeyCode::eUp,
                   {K::eTouchMoved},
                   -1},
        KeyTouches{
            "Enter drops a lifted piece", {KeyCode::eEnter}, KeyCode::eEnter, {K::eTouchEnded}, -1},
        KeyTouches{"Escape lets go of a lifted piece below the board",
                   {KeyCode::eEnter},
                   KeyCode::eBack,
                   {K::eTouchMoved, K::eTouchEnded},
                   -1},
        KeyTouches{"R turns a lifted piece: home, a tap, lifted again",
                   {KeyCode::eEnter},
                   KeyCode::eR,
                   {K::eTouchMoved, K::eTouchEnded, K::eTouchBegan, K::eTouchEnded, K::eTouchBegan,
                    K::eTouchMoved, K::eTouchMoved},
                   -1},
        // Up from the board's top row reaches the gift, where Enter is a click.
        KeyTouches{"Enter on the gift clicks it",
                   {KeyCode::eW, KeyCode::eW, KeyCode::eW, KeyCode::eW, KeyCode::eW, KeyCode::eW,
                    KeyCode::eW},
                   KeyCode::eEnter,
                   {K::eTouchBegan, K::eTouchEnded},
                   3},
        KeyTouches{"an arrow on the game screen touches nothing", {}, KeyCode::eS, {}, -1},
        KeyTouches{"Enter on a cell with nothing lifted touches nothing",
                   {KeyCode::eUp},
                   KeyCode::eEnter,
                   {},
                   -1}),
    [](const ::testing::TestParamInfo<KeyTouches>& paramInfo) {
        return std::to_string(paramInfo.index);
    });

// ---- What the touches do: the touch rules decide ----

TEST_F(KeyboardCursorTest, APieceCarriedToACellLandsThereAsADragDoes) {
    // The centre hold's 2 is lifted over the bottom row's cell (2, 0); two steps right, one up.
    press({KeyCode::eEnter});
    ASSERT_TRUE(cursor().isCarrying());
    EXPECT_EQ(cursor().getPlace(), KeyboardCursor::cellPlace(2, 0));
    EXPECT_EQ(layer->getTouchedGroup()->getParent(), layer->getDragLayer());
    press({KeyCode::eRight, KeyCode::eRight, KeyCode::eUp});
    // Let the piece grow to its drag size; the aim follows it.
    advance(0.6);
    press(KeyCode::eEnter);
    EXPECT_FALSE(cursor().isCarrying());
    EXPECT_EQ(boardRows()[4], "....2.");
    EXPECT_EQ(queueSlots()[1], "");
    settle();
    EXPECT_EQ(layer->getDataManager().getCurrScore(), 1);
    // The highlight went back to the hold it lifted from.
    EXPECT_EQ(cursor().getPlace(), 1);
}

TEST_F(KeyboardCursorTest, APieceThatDoesNotFitGoesHomeAsAMouseDropDoes) {
    // The domino "13" lies flat: with its first block on the right column it sticks out.
    press({KeyCode::eRight, KeyCode::eEnter, KeyCode::eRight, KeyCode::eRight, KeyCode::eRight});
    advance(0.6);
    press(KeyCode::eEnter);
    EXPECT_EQ(boardRows(), kEmpty);
    EXPECT_EQ(queueSlots()[2], "13..");
    EXPECT_TRUE(layer->getTouchEnabled());
}

TEST_F(KeyboardCursorTest, RTurnsAHeldPieceAsATapDoes) {
    UIGroup* domino = layer->getWaitingArea()->getGroupAt(2);
    press({KeyCode::eRight, KeyCode::eR});
    // A tap turns the piece a quarter (rotation runs 0, 3, 2, 1).
    EXPECT_EQ(domino->getGroupData().rotation, 3);
    press({KeyCode::eEnter, KeyCode::eR});
    EXPECT_EQ(domino->getGroupData().rotation, 2);
    EXPECT_TRUE(cursor().isCarrying());
    EXPECT_EQ(layer->getTouchedGroup(), domino);
}

// ---- Escape ----

TEST_F(KeyboardCursorTest, EscapePutsALiftedPieceBackAndOpensNothing) {
    press({KeyCode::eEnter, KeyCode::eUp});
    ASSERT_TRUE(cursor().isCarrying());
    press(KeyCode::eBack);
    EXPECT_FALSE(cursor().isCarrying());
    EXPECT_EQ(layer->getWaitingArea()->getGroupAt(1)->getParent(), layer->getWaitingArea());
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
    EXPECT_TRUE(layer->getTouchEnabled());
    advance(1.0);
    EXPECT_EQ(boardRows(), kEmpty);
    EXPECT_EQ(queueSlots()[1], "2...");
}

TEST_F(KeyboardCursorTest, EscapeOtherwiseOpensAndClosesThePausePopup) {
    press(KeyCode::eBack);
    EXPECT_EQ(PopupManager::getInstance()->getTheLastPopupType(), ePopupPause);
    advance(1.0);
    press(KeyCode::eBack);
    advance(1.0);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
}

// ---- Popups ----

TEST_F(KeyboardCursorTest, ArrowsStepThroughThePauseButtonsAndEnterPressesThem) {
    press(KeyCode::eBack);
    advance(1.0);
    ASSERT_NE(cursor().getFocusedButton(), nullptr);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "BtnResume");
    // Nothing lies above Resume: the focus stays.
    press(KeyCode::eUp);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "BtnResume");
    press(KeyCode::eDown);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "BtnReplay");
    press(KeyCode::eDown);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "CBoxSound");
    press(KeyCode::eRight);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "CBoxVibrate");
    press(KeyCode::eLeft);
    ASSERT_TRUE(GameManager::getInstance()->soundOn);
    press(KeyCode::eEnter);
    EXPECT_FALSE(GameManager::getInstance()->soundOn);
    // Tab walks on in reading order, round to the top.
    press(KeyCode::eTab);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "CBoxVibrate");
    press(KeyCode::eTab);
    EXPECT_EQ(cursor().getFocusedButton()->getName(), "BtnResume");
    press(KeyCode::eEnter);
    advance(1.0);
    EXPECT_EQ(PopupManager::getInstance()->size(), 0u);
}

// ---- The highlight and the mouse ----

TEST_F(KeyboardCursorTest, TheHighlightGoesWithTheMouseAndComesBackWithAKey) {
    EXPECT_FALSE(cursor().isHighlightShown());
    press(KeyCode::eLeft);
    EXPECT_TRUE(cursor().isHighlightShown());
    engine::Rect framed;
    ASSERT_TRUE(cursor().highlightTarget(framed));
    EXPECT_TRUE(framed.containsPoint(holdPoint(0)));
    input().dispatchMouseUsed();
    EXPECT_FALSE(cursor().isHighlightShown());
    EXPECT_FALSE(cursor().highlightTarget(framed));
    // The next key shows it again and acts as it would have: the mouse changes only what shows.
    press(KeyCode::eRight);
    EXPECT_TRUE(cursor().isHighlightShown());
    EXPECT_EQ(cursor().getPlace(), 1);
}

// The cursor's every-tick follow must not keep a still window drawing.
TEST_F(KeyboardCursorTest, TheCursorLetsAStillScreenSleepExceptWhileItCarries) {
    settle();
    EXPECT_TRUE(cursor().isIdle()) << "nothing lifted, nothing to follow";
    press(KeyCode::eLeft);
    settle();
    EXPECT_TRUE(cursor().isIdle()) << "a shown highlight on a still hold";
    press(KeyCode::eEnter);
    ASSERT_TRUE(cursor().isCarrying());
    EXPECT_FALSE(cursor().isIdle()) << "the finger is aimed every tick";
    press(KeyCode::eBack);
    settle();
    EXPECT_TRUE(cursor().isIdle());
}

// ---- Steps between places ----

TEST(FocusMapTest, StepsToTheNearestPlaceThatWayAndStopsAtTheEdge) {
    // A row of three over a wider row of three, and one place far to the upper right.
    const std::vector<engine::Vec2> places = {{0, 0},     {100, 0},   {200, 0},  {10, 100},
                                              {110, 100}, {210, 100}, {400, 300}};
    using D = FocusMap::Direction;
    EXPECT_EQ(FocusMap::step(places, 0, D::eRight), 1);
    EXPECT_EQ(FocusMap::step(places, 0, D::eLeft), 0);
    EXPECT_EQ(FocusMap::step(places, 1, D::eUp), 4);
    EXPECT_EQ(FocusMap::step(places, 4, D::eDown), 1);
    EXPECT_EQ(FocusMap::step(places, 3, D::eUp), 6);
    EXPECT_EQ(FocusMap::step(places, 6, D::eUp), 6);
    EXPECT_EQ(FocusMap::step(places, 6, D::eDown), 5);
    EXPECT_EQ(FocusMap::readingOrder(places, 5.0f), (std::vector<int>{6, 3, 4, 5, 0, 1, 2}));
}

} // namespace
