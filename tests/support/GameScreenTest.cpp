// The whole-game tests' shared fixture.
#include "support/GameScreenTest.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNINatives.h"
#include "popups/PopupManager.h"
#include "state/BlockDataManager.h"
#include "state/GameStatistics.h"
#include "state/SaveFile.h"
#include "support/BoardText.h"
#include "support/VideoReadyFake.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace gametest {

namespace {

// Drives a whole game scene on the harness clock and reads back what it did. A test usually writes
// a save with saveGame(), lets startGame() bring in a scene, then sends touches and keys through
// the director's dispatcher while step() or settle() moves time. The faked Java methods write into
// the harness's event record, where javaCalls() counts them. `layer` and `gameScene` are plain
// pointers into the running scene, so the helpers that use them need a started game.
constexpr int kFinger = 1;
// Far enough from the touch-down point to make the touch a drag.
const engine::Vec2 kLift(0.0f, 40.0f);

engine::EventDispatcher& input() {
    return engine::Director::shared().getEventDispatcher();
}

} // namespace

SavedGame gameOf(const std::vector<std::string>& rows, const std::vector<std::string>& queue,
                 const std::string& bonus, bool bonusIsGift) {
    SavedGame game;
    game.board = testsupport::boardOf(rows);
    // The index in `queue` is the hold number, so an empty string keeps its place and later pieces
    // do not move up.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        game.waitingQueueArea.setGroup(static_cast<int>(i), testsupport::pieceOf(queue[i]));
    }
    // With no bonus piece the slot keeps its default state and bonusIsGift has no effect.
    if (!bonus.empty()) {
        Group piece = testsupport::pieceOf(bonus);
        piece.isAds = bonusIsGift;
        game.bonusArea.setBonusGroup(piece);
    }
    // The save carries this count beside the board, so it is taken from the finished board to keep
    // the two in agreement.
    game.freeBlockCount = game.board.getFreeBlockCount();
    return game;
}

// The base set-up has to come first: it clears the Java bridge and the event bus, which would drop
// the fakes and message watches added here, and it opens the settings store that setProgress()
// writes to.
void GameScreenTest::SetUp() {
    SceneHarness::SetUp();
    PopupManager::destroyInstance();
    AdmobHelper::destroyInstanceForTests();
    ServiceConfig::shared().resetToDefaults();
    for (const char* message :
         {BusMessages::kGameOverReplay, BusMessages::kPlayOnContinue, BusMessages::kPlayOnGiveUp,
          BusMessages::kPauseReplay, BusMessages::kChanceWatch, BusMessages::kChanceNo,
          BusMessages::kBtnEsc}) {
        watchMessage(message);
    }
    fakeJava();
    setProgress(true, true);
}

void GameScreenTest::TearDown() {
    // Both pointers refer to objects that go with the scene, so they are cleared before it does.
    layer = nullptr;
    gameScene = nullptr;
    // The scene goes first: its popups still reach the ad bridge and the stack as they go.
    SceneHarness::TearDown();
    AdmobHelper::destroyInstanceForTests();
    PopupManager::destroyInstance();
    ServiceConfig::shared().resetToDefaults();
}

void GameScreenTest::fakeJava() {
    // The lambda reads the member when it is called, so setVideoReady() also works in the middle
    // of a test.
    testsupport::fakeVideoReady([this] { return videoReady; });
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    const std::pair<const char*, const char*> recorded[] = {
        {"ShowRewardVideo", "()V"},
        {"LoadRewardAd", "(Ljava/lang/String;)V"},
    };
    for (const auto& [name, signature] : recorded) {
        // The name is copied into the callback because the callback outlives this loop; the init
        // capture is needed as C++17 does not let a lambda capture a structured binding directly.
        bridge.registerStaticMethod(
            AdmobHelper::kJavaClassPath, name, signature,
            [this, name = std::string(name)](const std::vector<engine::JavaValue>&) {
                record("java " + name);
                return engine::JavaValue();
            });
    }
    bridge.registerStaticMethod(
        NativeUtils::kJavaClassPath, "googleTracking", "(Ljava/lang/String;Ljava/lang/String;DD)V",
        [this](const std::vector<engine::JavaValue>& args) {
            // Only the two strings are kept, not the two doubles. Arguments "a" and "b" give "java
            // googleTracking a b", so javaCalls("googleTracking a") can count by the first one.
            record("java googleTracking " + args[0].asString() + " " + args[1].asString());
            return engine::JavaValue();
        });
    bridge.registerStaticMethod(NativeUtils::kJavaClassPath, "submitScore",
                                "(Ljava/lang/String;J)V",
                                [this](const std::vector<engine::JavaValue>&) {
                                    record("java submitScore");
                                    return engine::JavaValue();
                                });
}

// Each flag is written twice: the store keeps its value when relaunch() destroys the GameManager,
// while the fields change the instance in use now.
void GameScreenTest::setProgress(bool tutorialDone, bool adsTutorialDone) {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    settings.setBool(GameManager::kTutorialSettingKey, tutorialDone);
    settings.setBool(GameManager::kAdsTutorialSettingKey, adsTutorialDone);
    GameManager::getInstance()->tutorialDone = tutorialDone;
    GameManager::getInstance()->adsTutorialDone = adsTutorialDone;
}

// A failed ASSERT returns from this helper only; the test body goes on unless it checks
// HasFatalFailure().
void GameScreenTest::saveGame(const SavedGame& game) {
    ASSERT_TRUE(SaveFile::write(BlockDataManager::saveFilePath(), game));
}

void GameScreenTest::startGame() {
    auto* next = new GameScene();
    ASSERT_TRUE(next->init());
    engine::Director::shared().replaceScene(next);
    // This gives up the reference from `new`. The director holds the scene by then, which keeps
    // `next` usable below.
    next->release();
    // The switch happens at the start of a tick; time starts after it.
    engine::Director::shared().tick(0.0f);
    gameScene = next;
    layer = next->getGameLayer();
    ASSERT_NE(layer, nullptr);
}

// An empty scene and a zero-length tick let the old scene go while the managers it may still call
// exist; only then are they destroyed. The settings store stays open, and the Java fakes, the
// event record and the clock carry on, so events from before and after the restart share one
// timeline.
void GameScreenTest::relaunch() {
    layer = nullptr;
    gameScene = nullptr;
    engine::Director::shared().replaceScene(engine::Scene::create());
    engine::Director::shared().tick(0.0f);
    GameManager::destroyInstance();
    PopupManager::destroyInstance();
    AdmobHelper::destroyInstanceForTests();
    GameStatistics::shared().close();
    GameStatistics::shared().open(dataDir() + GameStatistics::kFileName);
    startGame();
}

engine::Vec2 GameScreenTest::holdPoint(int hold) const {
    return layer->getWaitingArea()->convertToWorldSpace(UIWaitingCardArea::holdPosition(hold));
}

engine::Vec2 GameScreenTest::cellPoint(int c, int r) const {
    return layer->getBoard()->convertToWorldSpace(UIBoard::getPositionByColRow(c, r));
}

engine::Vec2 GameScreenTest::bonusPoint() const {
    return layer->getBonusArea()->convertToWorldSpace(engine::Vec2());
}

void GameScreenTest::touchDown(const engine::Vec2& point) {
    input().dispatchTouchBegan(kFinger, point);
}

void GameScreenTest::touchMove(const engine::Vec2& point) {
    input().dispatchTouchMoved(kFinger, point);
}

void GameScreenTest::touchUp(const engine::Vec2& point) {
    input().dispatchTouchEnded(kFinger, point);
}

// No tick runs between the two, so the press and the release happen at the same harness time.
void GameScreenTest::tap(const engine::Vec2& point) {
    touchDown(point);
    touchUp(point);
}

bool GameScreenTest::dragTo(const engine::Vec2& from, int c, int r) {
    touchDown(from);
    UIGroup* piece = layer->getTouchedGroup();
    // A pick-up counts only when the layer has a touched group and has switched its touch off.
    // Otherwise the finger is lifted again, so that no touch stays open for the next call.
    if (piece == nullptr || layer->getTouchEnabled()) {
        touchUp(from);
        return false;
    }
    engine::Vec2 finger = from + kLift;
    touchMove(finger);
    // The piece grows to its drag size under the finger first.
    advance(0.55);
    // Moves the finger by the distance index 0 still has to travel. With index 0 at (100, 300) and
    // the cell at (180, 260), that is (80, -40). It is measured after the 33 ticks of growth,
    // because index 0 shifts against the finger as the piece changes size.
    finger += cellPoint(c, r) - piece->getWorldOriginalPositionById(0);
    touchMove(finger);
    touchUp(finger);
    return true;
}

void GameScreenTest::pressBack() {
    input().dispatchKey(engine::KeyCode::eBack, true);
    input().dispatchKey(engine::KeyCode::eBack, false);
}

void GameScreenTest::tapInTopPopup(const std::string& name) {
    BasePopup* popup = topPopup();
    ASSERT_NE(popup, nullptr) << name;
    tapNamed(popup, name);
}

void GameScreenTest::tapInLayout(const std::string& name) {
    tapNamed(layer->getRootNode(), name);
}

// The node only supplies the point. The touch goes through the dispatcher like any other, so it
// tests what really answers at that place on screen.
void GameScreenTest::tapNamed(engine::Node* tree, const std::string& name) {
    engine::Node* node = engine::LayoutLoader::findNodeByName(tree, name);
    ASSERT_NE(node, nullptr) << name;
    tap(node->convertToWorldSpaceAR(engine::Vec2()));
}

// The reward is reported before the close, and a video without a reward reports the close alone.
void GameScreenTest::finishVideo(bool rewarded) {
    if (rewarded) {
        AdmobRewardedVideoListenerNatives::nativeRewarded();
    }
    AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdClosed();
}

void GameScreenTest::settle() {
    const double end = now() + 30.0;
    std::size_t seen = log.lines().size();
    double quietSince = now();
    // Quiet means no new log line for 2 s; sounds and bus messages do not count. If the last line
    // comes 1.5 s in, the loop ends at about 3.5 s, or later while a turn is running. After 30 s
    // it gives up without a failure.
    while (now() < end && (layer->isTurnRunning() || now() - quietSince < 2.0)) {
        step();
        if (log.lines().size() != seen) {
            seen = log.lines().size();
            quietSince = now();
        }
    }
}

// The type is checked before each step, so no time passes if the popup is already on top. Reaching
// the limit is not reported, so the caller has to check the popup itself.
void GameScreenTest::runUntilPopup(int type, double limit) {
    const double end = now() + limit;
    while (now() < end && PopupManager::getInstance()->getTheLastPopupType() != type) {
        step();
    }
}

BasePopup* GameScreenTest::topPopup() const {
    return layer->getTopPopup();
}

std::vector<std::string> GameScreenTest::boardRows() const {
    return testsupport::rowsOf(layer->getBoard()->getBoardData());
}

std::vector<std::string> GameScreenTest::queueSlots() const {
    std::vector<std::string> slots;
    // One entry is added per hold, empty or not, so the index in the result is the hold number.
    for (int i = 0; i < UIWaitingCardArea::kHoldCount; ++i) {
        const UIGroup* piece = layer->getWaitingArea()->getGroupAt(i);
        slots.push_back(piece != nullptr ? testsupport::slotsOf(piece->getGroupData()) : "");
    }
    return slots;
}

SavedGame GameScreenTest::readSave() const {
    SavedGame game;
    // ASSERT needs a void function, so this is an EXPECT: after a failed read the test continues
    // with whatever `game` then holds.
    EXPECT_EQ(SaveFile::read(BlockDataManager::saveFilePath(), game), SaveFile::ReadResult::eOk);
    return game;
}

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string GameScreenTest::saveBytes() const {
    std::ifstream file(BlockDataManager::saveFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The prefix starts after "java ", so "Load" counts "java LoadRewardAd" and an empty prefix counts
// every recorded Java call.
int GameScreenTest::javaCalls(const std::string& prefix) {
    return static_cast<int>(eventNames("java " + prefix).size());
}

} // namespace gametest
