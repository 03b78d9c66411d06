// The game controller: builds the game screen from the main layout, turns touches into moves,
// runs the turn flow (merges, scoring, the end of the game, the continue, restarts), the chance,
// gift and tutorial handlers, and opens every popup.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/RotateIcons.h"
#include "game/ScreenShake.h"
#include "game/TutorialBubble.h"
#include "game/TutorialHand.h"
#include "model/Group.h"
#include "popups/BasePopup.h"
#include "state/BlockDataManager.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
class Touch;
} // namespace engine

class GameManager;
class HudLayer;
class KeyboardCursor;
class UIBoard;
class UIBonusBlockArea;
class UIEffect;
class UIGroup;
class UIWaitingCardArea;

// The only child of the game scene. It owns the game state by value and keeps strong references
// to the views it made (the scene graph owns them as well), so a view taken out of the scene by
// a restart or a clear is never reached through a dangling pointer.
//
// A turn starts with a valid drop (or a continue) and ends when the board reports that its
// cascade has completed, which it does once, when nothing of the landing is still timed. The end
// of the game is decided there, once the
// turn's cascade is over, never on the board as it stood before the merges; and once when a
// saved game is resumed, which may have been saved on a board that nothing fits any more.
class GameLayer : public engine::Layer {
public:
    // Local z-orders on the layer.
    static constexpr int kRootZOrder = 0;
    static constexpr int kEffectZOrder = 10;
    static constexpr int kDragZOrder = 11;
    static constexpr int kHudZOrder = 100;
    static constexpr int kPopupZOrder = 1000;
    // The keyboard highlight is drawn over the popups, whose buttons it frames.
    static constexpr int kKeyboardZOrder = 2000;

    static constexpr float kDragThreshold = 20.0f;
    static constexpr float kDragLift = 150.0f;
    static constexpr float kRotateIdlePeriod = 5.0f;
    static constexpr int kAdsTutorialRefills = 3;
    static constexpr float kRestartDelay = 2.0f;
    static constexpr float kTutorialEndDelay = 1.0f;
    static constexpr float kTutorialEndFade = 1.0f;
    static constexpr int kLastTutorialStep = 2;
    static constexpr float kVibrationTime = 0.25f;
    // The pause button while it works, and dimmed while it cannot open the pause popup.
    static constexpr uint8_t kPauseButtonActiveOpacity = 255;
    static constexpr uint8_t kPauseButtonDimOpacity = 90;

    static constexpr const char* kLayoutFile = "MainScene.csb";
    static constexpr const char* kRotateScheduleKey = "updateRotateBlock";
    static constexpr const char* kRestartScheduleKey = "restartGame";
    static constexpr const char* kTutorialEndScheduleKey = "tutorialEnd";

    // Sounds.
    static constexpr const char* kClickSound = "res/Sounds/ui_click.mp3";
    static constexpr const char* kComboSound = "res/Sounds/combo_1.mp3";
    static constexpr const char* kNewScoreSound = "res/Sounds/new_score_1.mp3";
    static constexpr const char* kLandingSound = "res/Sounds/block_landing.mp3";
    static constexpr const char* kItemAppearSound = "res/Sounds/item_appear.mp3";

    // ---- Construction, screen, wiring and save point (GameLayer.cpp) ----
    // Public for createObject; build through create().
    GameLayer();
    static GameLayer* create();
    // False only when the base layer cannot be initialised.
    bool init() override;
    // The piece generator of games after the tutorial (lomir unless a run asks for varek).
    static void setGeneratorAfterTutorial(ERandomType type);
    static ERandomType getGeneratorAfterTutorial();
    // The balance every game of the run plays by (the built-in one unless a run asks for a
    // balance file); the tutorial plays by it too, though its pieces are fixed.
    static void setBalanceTable(const BalanceTable& table);
    static const BalanceTable& getBalanceTable();
    void initHud();
    void initBoardBg();
    // (Re)creates the effect node, the drag layer and the three views from the game state.
    void initEachArea();
    // Copies the views' board, bonus slot and queue into the game state.
    void bindData();
    void onSaveGame();
    void addTouchListener();
    // The keyboard cursor: it hears the keys and hands the back key on to onKeyPressed.
    void addKeyBoardListener();

    // ---- Popups, the back key and the pause button (GameLayerPopups.cpp) ----
    void onKeyPressed(engine::KeyCode key);
    // The window lost the player's attention: the pause popup opens when the game is in play.
    void pauseWhenPlaying();
    void btnPauseCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The only way a popup opens; true when it did.
    bool showPopup(ePopupType type);
    // Dims the pause button and takes its touch away while it can open nothing (the tutorial).
    void refreshPauseButton();

    // ---- Touches and the tutorial hand (GameLayerTouch.cpp) ----
    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);
    bool canTouch() const { return touchEnabled && !isAchievingGift; }
    // Move a piece into the drag layer, or back home into its area; null is ignored.
    void startDragGroup(UIGroup* group);
    void stopDragGroup(UIGroup* group);
    // The drop decision for the piece under the finger, where it is drawn; the point is not used.
    void dragEndWithPos(const engine::Vec2& point);
    void updateRotateBlock(float dt);
    void hideRotateBlock();
    // The tutorial hand from `from` to `to` (world points).
    void initHandTutorial(const engine::Vec2& from, const engine::Vec2& to, float scaleA,
                          float scaleB);
    void initNextTutorial(bool tapHint);
    void checkShowSubTut();

    // ---- Turn flow, in the order a turn runs (GameLayerTurn.cpp) ----
    void onMergeStart();
    void onCollectBlocks(int count);
    void onUpdateCurrScore();
    void onHiScore();
    void onMergeNewNumber(int number);
    void onClearBlocks(int count);
    void onComboCount(int count, const engine::Vec2& worldPosition);
    void onShakeScreen();
    void onMade7(const engine::Vec2& worldPosition);
    void onMergeCompletd();
    // Decides the end of the game on the board as it is now; always false in the tutorial.
    bool checkGameOver();
    void onGameOver();
    void onPlayOnContinueMsg();
    void playOn();
    void onPlayOnGiveupMsg();
    void onGameOverBtnReplayMsg();
    void onPauseReplayMsg();
    void restartGame();
    void onResetGame();
    void testUndo();

    // ---- Chance, gift and ads tutorial (GameLayerRewards.cpp) ----
    void onChanceWatchDone();
    void onChanceNoDone();
    void onAdsTutorialCompleted();
    void onCreateBonusBlock();
    void onGiftArchieveMsg();
    void onGiftAchirveDone();
    void onUpdateGift();
    UIGroup* onAddBonusBlock(const Group& group, const engine::Vec2& position);

    // ---- Read-only views of the game, for tests and scripted runs ----
    engine::Node* getRootNode() const { return rootNode.get(); }
    HudLayer* getHud() const { return hud.get(); }
    UIBoard* getBoard() const { return board.get(); }
    UIWaitingCardArea* getWaitingArea() const { return waitingArea.get(); }
    UIBonusBlockArea* getBonusArea() const { return bonusArea.get(); }
    UIEffect* getEffect() const { return effect.get(); }
    engine::Node* getDragLayer() const { return dragLayer.get(); }
    KeyboardCursor* getKeyboardCursor() const { return keyboardCursor.get(); }
    const BlockDataManager& getDataManager() const { return dataManager; }
    UIGroup* getTouchedGroup() const { return touchedGroup.get(); }
    engine::Sprite* getHandTutorial() const { return handTutorial.getSprite(); }
    const TutorialBubble& getTutorialBubble() const { return tutorialBubble; }
    std::vector<engine::Sprite*> getRotateIcons() const { return rotateIcons.getIcons(); }
    bool getTouchEnabled() const { return touchEnabled; }
    bool getIsDragging() const { return isDragging; }
    // Where the finger dragging the touched piece must go, from `finger`, so that the piece's
    // first block (matrix index 0, its bottom-left cell) lies over board cell (column, row): what
    // a player's eye does before letting go. False when no piece is being dragged. The bot and
    // the game scripts aim their drops with it.
    bool fingerForDrop(int column, int row, const engine::Vec2& finger,
                       engine::Vec2& corrected) const;
    bool getIsAchievingGift() const { return isAchievingGift; }
    bool getIsGameOver() const { return isGameOver; }
    // A turn has started and its cascade has not completed yet.
    bool isTurnRunning() const { return turnRunning; }
    // A restart is waiting for the old areas to clear.
    bool isRestartPending() const { return restartPending; }
    // The popup on top of the popup stack, or null.
    BasePopup* getTopPopup() const;
    const ScreenShake& getScreenShake() const { return shake; }

protected:
    ~GameLayer() override;

private:
    // ---- Construction and screen ----
    static GameManager& game();
    void observeMessages();
    // A save point: the views' data into the game state, then the checkpoint and its file.
    void savePoint();
    bool isTutorialDone() const;
    bool isAdsTutorialDone() const;
    // This layer plays a game the statistics count: one after the tutorial.
    bool countsForStatistics() const;
    // Tells the statistics which game the state manager has just dealt or resumed.
    void startCountingGame();
    std::vector<UIGroup*> queuePieces() const;
    // Area steps; each false when its view cannot be made.
    void makeEffectAndDragLayers();
    bool makeQueue();
    bool makeBoard();
    bool makeBonusSlot();
    void refreshHud();
    // Board decoration steps.
    void scaleBoardFrame(float scale);
    void placeHolds(float scale);
    void fillCheckerboard(float scale);

    // ---- Touch steps ----
    void restartRotateTimer();
    bool beginNormalTouch(const engine::Vec2& worldPoint);
    void beginAdsTutorialTouch(const engine::Vec2& worldPoint);
    // The ads-tutorial piece lost its lock (its video went away): the mark is dropped so that
    // the queue plays normally again; the ads tutorial itself stays pending.
    void dropStaleAdsTutorial();
    bool holdsLockedAdsTutorialPiece() const;
    // The piece is still in the hold or slot it was taken from (dragged or not).
    bool isStillInItsArea(const UIGroup* group) const;
    bool isValidDrop(UIGroup* group);

    // ---- Turn-flow steps ----
    void landPiece(UIGroup* group);
    void refillQueue();
    void awardMBonus();
    void endGameTurn();
    void endTutorialTurn();
    void finishTutorial();
    // The end-of-turn check of the end of the game, once, when a start or a replay has built
    // the areas of the game it restored (or dealt).
    void checkResumedGameOver();
    void announceFinalEnd();
    void restartAfterClear();

    // ---- Reward steps ----
    void openGiftForChance();
    // Starts the gift's reward sequence, with the gift that follows it dealt at once.
    void openGift();
    // The ads tutorial is over for good: no piece carries its mark any more.
    void finishAdsTutorial();

    // The hand sprite of the tutorial hints (shown in the drag layer).
    TutorialHand handTutorial;
    // What the tutorial step asks for, over the board.
    TutorialBubble tutorialBubble;
    engine::RefPtr<engine::Node> rootNode;
    engine::RefPtr<HudLayer> hud;
    engine::RefPtr<UIBoard> board;
    engine::RefPtr<UIBonusBlockArea> bonusArea;
    engine::RefPtr<UIWaitingCardArea> waitingArea;
    engine::RefPtr<engine::Node> dragLayer;
    engine::RefPtr<UIEffect> effect;
    engine::RefPtr<KeyboardCursor> keyboardCursor;
    // The piece under the current touch, or the piece a chance popup was opened for.
    engine::RefPtr<UIGroup> touchedGroup;
    RotateIcons rotateIcons;
    BlockDataManager dataManager;
    bool touchEnabled = true;
    bool isDragging = false;
    bool isAchievingGift = false;
    bool isGameOver = false;
    engine::Vec2 touchStartPos;
    engine::Vec2 touchLastPos;
    bool turnRunning = false;
    bool restartPending = false;
    // While the gift opens, the state manager already holds the gift that replaces it: a save
    // point then writes the game as the opening leaves it, not the slot emptied for the show.
    bool nextGiftDealt = false;
    ScreenShake shake;
};
