// The game layer's construction: the screen from the main layout, the four areas, the bus and
// input wiring, and the save point that copies the views back into the game state. Touches,
// the turn flow, the rewards and the popups have their own files beside this one.
#include "game/GameLayer.h"

#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "engine/base/CreateObject.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/services/EventBus.h"
#include "engine/ui/LayoutLoader.h"
#include "game/HudLayer.h"
#include "game/KeyboardCursor.h"
#include "popups/PopupManager.h"
#include "state/GameStatistics.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <utility>

namespace {

// The board decoration's frame and plate are drawn for the standard board of 585 points and
// keep their borders (38 and 18 points) whatever the screen scale.
constexpr float kBoardSide = 585.0f;
constexpr float kFrameBorder = 38.0f;
constexpr float kPlateBorder = 18.0f;
// Distance from the centre hold to each side hold at a screen scale of 1.
constexpr float kHoldSpacing = 215.0f;

engine::Node* find(const engine::RefPtr<engine::Node>& root, const char* name) {
    return CSBHelper::seekNodeByName(root.get(), name);
}

// Kept outside the layer because init() reads it: set it before the layer is created. The balance
// table below follows the same rule.
ERandomType generatorAfterTutorial = eRandomLomir;
BalanceTable& runBalance() {
    // Built on the first call, so it is ready however early a caller sets or reads the table.
    static BalanceTable table;
    return table;
}

} // namespace

// Observing starts before init() has built the screen, so a handler can be called while the views
// are still null.
GameLayer::GameLayer() {
    observeMessages();
}

GameLayer::~GameLayer() {
    // The handlers registered in observeMessages() hold a bare `this`, so none may stay on the bus
    // once the layer is gone.
    engine::EventBus::shared().removeAllObservers(this);
}

GameLayer* GameLayer::create() {
    return engine::createObject<GameLayer>();
}

void GameLayer::observeMessages() {
    using Handler = void (GameLayer::*)();
    // Each message is paired with a member function that takes no arguments, so one loop can
    // register them all. A new message needs only a new row here.
    const std::pair<const char*, Handler> handlers[] = {
        {BusMessages::kShowBonusBlock, &GameLayer::onCreateBonusBlock},
        {BusMessages::kGameOverReplay, &GameLayer::onGameOverBtnReplayMsg},
        {BusMessages::kPlayOnContinue, &GameLayer::onPlayOnContinueMsg},
        {BusMessages::kPlayOnGiveUp, &GameLayer::onPlayOnGiveupMsg},
        {BusMessages::kPauseReplay, &GameLayer::onPauseReplayMsg},
        {BusMessages::kChanceWatch, &GameLayer::onChanceWatchDone},
        {BusMessages::kChanceNo, &GameLayer::onChanceNoDone},
        {BusMessages::kHiScore, &GameLayer::onHiScore},
        {BusMessages::kReset, &GameLayer::onResetGame},
        {BusMessages::kShake, &GameLayer::onShakeScreen},
        {BusMessages::kSaveGame, &GameLayer::onSaveGame},
        {BusMessages::kAdsTutorialCompleted, &GameLayer::onAdsTutorialCompleted},
        {BusMessages::kGiftRewarded, &GameLayer::onGiftAchirveDone},
        {BusMessages::kGiftAchieveStart, &GameLayer::onGiftArchieveMsg},
    };
    engine::EventBus& bus = engine::EventBus::shared();
    for (const auto& [name, handler] : handlers) {
        // `handler = handler` makes a copy of its own for the lambda: a structured binding cannot
        // be captured by name in C++17, and the array is gone when the message arrives.
        bus.addObserver(this, name, [this, handler = handler] { (this->*handler)(); });
    }
}

void GameLayer::setGeneratorAfterTutorial(ERandomType type) {
    generatorAfterTutorial = type;
}

ERandomType GameLayer::getGeneratorAfterTutorial() {
    return generatorAfterTutorial;
}

void GameLayer::setBalanceTable(const BalanceTable& table) {
    runBalance() = table;
}

const BalanceTable& GameLayer::getBalanceTable() {
    return runBalance();
}

bool GameLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The generator and the balance table are handed over before dataManager.init(). The
    // statistics start after it, because they are given the tallies of the game it has set up.
    dataManager.setRandomType(isTutorialDone() ? generatorAfterTutorial : eRandomTutorial);
    dataManager.setBalanceTable(runBalance());
    PopupManager::getInstance()->clearPopup();
    dataManager.init();
    startCountingGame();
    rootNode =
        engine::LayoutLoader::createNode(kLayoutFile, engine::Director::shared().getVisibleSize());
    if (rootNode) {
        addChild(rootNode.get(), kRootZOrder);
    }
    initHud();
    // Must come before initEachArea(): it moves NdoBoard to its final place, and makeBoard() works
    // out the effect layer's position from where the board then stands.
    initBoardBg();
    initEachArea();
    initNextTutorial(false);
    addKeyBoardListener();
    addTouchListener();
    CSBHelper::registerButton(rootNode.get(), "BtnPause",
                              [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                                  btnPauseCallback(sender, type);
                              });
    refreshPauseButton();
    if (isTutorialDone()) {
        restartRotateTimer();
    }
    // With the areas built and touch on, as at the end of a turn.
    checkResumedGameOver();
    return true;
}

bool GameLayer::isTutorialDone() const {
    return game().tutorialDone;
}

bool GameLayer::countsForStatistics() const {
    // Both tests matter: a game still dealt by the tutorial generator stays out of the statistics
    // even when the tutorial flag is already set.
    return isTutorialDone() && dataManager.getRandomType() != eRandomTutorial;
}

void GameLayer::startCountingGame() {
    if (countsForStatistics()) {
        GameStatistics::shared().startGame(dataManager.liveTally(), dataManager.savedTally());
    }
}

bool GameLayer::isAdsTutorialDone() const {
    return game().adsTutorialDone;
}

GameManager& GameLayer::game() {
    return *GameManager::getInstance();
}

std::vector<UIGroup*> GameLayer::queuePieces() const {
    // Gives an empty list while there is no queue view, so callers can loop over the result
    // without a test. The vector is a copy, but the pointers in it still refer to the queue's own
    // groups.
    return waitingArea ? waitingArea->getGroups() : std::vector<UIGroup*>();
}

// ---- Screen ----

void GameLayer::initHud() {
    // The HUD is made before the areas because initEachArea() ends by writing the scores into it.
    hud = HudLayer::create(rootNode.get());
    if (hud) {
        addChild(hud.get(), kHudZOrder);
    }
}

void GameLayer::initBoardBg() {
    const float scale = ResolutionManager::getInstance()->getScaleRatio();
    scaleBoardFrame(scale);
    placeHolds(scale);
    if (engine::Node* top = find(rootNode, "NdoTop")) {
        const engine::Size window = CLDWinSize();
        top->setScale(scale);
        // Pins the top bar to the middle of the upper edge: a window of 640 by 1136 gives (320,
        // 1136).
        top->setPosition(window.width * 0.5f, window.height);
    }
    if (engine::Node* boardNode = find(rootNode, "NdoBoard")) {
        const float notch = ResolutionManager::getInstance()->getNotchHeight();
        // Lowers the board by half the notch, so a notch of 60 moves it down 30. The shift is
        // added to the current position, so a second call on the same layout would move the board
        // again.
        boardNode->setPosition(boardNode->getPositionX(), boardNode->getPositionY() - notch * 0.5f);
    }
    fillCheckerboard(scale);
    tutorialBubble.attach(rootNode.get());
    if (isTutorialDone()) {
        tutorialBubble.hide();
    } else {
        tutorialBubble.showStep(dataManager.getTutStep());
    }
}

void GameLayer::scaleBoardFrame(float scale) {
    if (engine::Node* plate = find(rootNode, "SprBoardBot")) {
        // The picture spans the board plus a fixed border, so the scale is the wanted total over
        // the drawn total. At a screen scale of 0.8 the plate gets (468 + 18) / (585 + 18), about
        // 0.806, and the frame below, with its wider border, about 0.812. Using 0.8 itself would
        // shrink the borders too.
        plate->setScale((scale * kBoardSide + kPlateBorder) / (kBoardSide + kPlateBorder));
    }
    if (engine::Node* frame = find(rootNode, "SprBoardTop")) {
        frame->setScale((scale * kBoardSide + kFrameBorder) / (kBoardSide + kFrameBorder));
    }
}

void GameLayer::placeHolds(float scale) {
    const std::pair<const char*, float> holds[] = {
        {"SprHoldLeft", -kHoldSpacing}, {"SprHoldCenter", 0.0f}, {"SprHoldRight", kHoldSpacing}};
    for (const auto& [name, offset] : holds) {
        engine::Node* hold = find(rootNode, name);
        // A hold that the layout lacks is skipped, and the others are still placed.
        if (hold == nullptr) {
            continue;
        }
        // The centre hold keeps the layout's place; the side holds follow the screen scale.
        if (offset != 0.0f) {
            // At a scale of 0.8 the side holds stand at -172 and 172.
            hold->setPosition(scale * offset, 0.0f);
        }
        hold->setScale(scale);
        rotateIcons.addOver(hold);
    }
}

void GameLayer::fillCheckerboard(float scale) {
    engine::Node* middle = find(rootNode, "NdoBoardMiddle");
    if (middle == nullptr) {
        return;
    }
    // The cells take their size from the blocks, so that a block covers its cell whatever the size
    // of the cell pictures.
    const float blockWidth = UIBlock::getBlockSize().width;
    for (int c = 0; c < Board::kSide; ++c) {
        for (int r = 0; r < Board::kSide; ++r) {
            // Neighbours differ by one in c + r, so the two pictures alternate along both columns
            // and rows.
            engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(
                (c + r) % 2 == 0 ? "board1.png" : "board 2.png");
            // A missing frame leaves a gap in the pattern. The width test also guards the division
            // below.
            if (cell == nullptr || cell->getContentSize().width <= 0.0f) {
                continue;
            }
            // For example, a picture 90 wide under blocks 81 wide at a screen scale of 0.8 gets 81
            // / 90 * 0.8 = 0.72.
            cell->setScale(blockWidth / cell->getContentSize().width * scale);
            cell->setPosition(UIBoard::getPositionByColRow(c, r));
            middle->addChild(cell);
        }
    }
}

// Builds fresh views over the data manager's current areas and clears the state of any turn or
// drag, so the data must be in place before the call. Old views are replaced, which lets it run
// again on the same layer.
void GameLayer::initEachArea() {
    touchEnabled = true;
    isDragging = false;
    isAchievingGift = false;
    isGameOver = false;
    turnRunning = false;
    nextGiftDealt = false;
    touchedGroup.reset();
    // First, because the queue, the board and the bonus slot are each given the effect layer as
    // they are made.
    makeEffectAndDragLayers();
    // Each area needs the one before it: a failed view leaves the rest as they were.
    if (makeQueue() && makeBoard() && makeBonusSlot()) {
        refreshHud();
    }
}

void GameLayer::makeEffectAndDragLayers() {
    if (effect) {
        // Dropping the pointer alone would not be enough: the parent would still hold the old
        // layer and draw it beside the new one.
        effect->removeFromParent();
    }
    effect = UIEffect::create();
    if (effect) {
        addChild(effect.get(), kEffectZOrder);
    }
    if (dragLayer) {
        dragLayer->removeFromParent();
    }
    dragLayer = engine::Node::create();
    addChild(dragLayer.get(), kDragZOrder);
}

bool GameLayer::makeQueue() {
    if (waitingArea) {
        waitingArea->removeFromParent();
    }
    waitingArea = UIWaitingCardArea::create(dataManager.getWaitingQueueArea());
    if (!waitingArea) {
        return false;
    }
    // Given at once, before anything else can ask the queue for an effect.
    waitingArea->setEffectNode(effect.get());
    // Without this node the queue is still made and kept by its member, but it is not in the tree
    // and so is not drawn. The board and the bonus slot behave the same way.
    if (engine::Node* queueNode = find(rootNode, "NdoQueue")) {
        queueNode->addChild(waitingArea.get());
    }
    return true;
}

bool GameLayer::makeBoard() {
    if (board) {
        board->removeFromParent();
    }
    board = UIBoard::create(dataManager.getBoard());
    if (!board) {
        return false;
    }
    // The callbacks belong to this one board object, so each rebuild has to install them again.
    // They are set before the board enters the tree.
    board->setOnMergeNewNumber([this](int number) { onMergeNewNumber(number); });
    board->setOnMergeCompleted([this] { onMergeCompletd(); });
    board->setOnCollectBlocks([this](int count) { onCollectBlocks(count); });
    board->setOnClearBlocks([this](int count) { onClearBlocks(count); });
    board->setOnMergeStart([this] { onMergeStart(); });
    board->setOnComboCount(
        [this](int count, const engine::Vec2& position) { onComboCount(count, position); });
    board->setOnMake7([this](const engine::Vec2& position) { onMade7(position); });
    board->setEffectNode(effect.get());
    if (engine::Node* boardNode = find(rootNode, "NdoBoard")) {
        boardNode->addChild(board.get());
        // Effects are placed relative to the board's centre.
        if (effect) {
            // Takes the board's origin to world space and back into this layer's space, since the
            // effect layer is a child of this layer and not of the board. It has to follow
            // addChild(): before that the board's world position leaves out the layout nodes above
            // it.
            effect->setPosition(convertToNodeSpace(board->convertToWorldSpace(engine::Vec2())));
        }
        board->resetZOrder();
    }
    return true;
}

bool GameLayer::makeBonusSlot() {
    if (bonusArea) {
        bonusArea->removeFromParent();
    }
    bonusArea = UIBonusBlockArea::create(dataManager.getBonusBlockArea());
    if (!bonusArea) {
        return false;
    }
    bonusArea->setOnAddBonusGroup([this](const Group& group, const engine::Vec2& position) {
        // The handler's result goes back to the bonus area, which asked for the group to be added.
        return onAddBonusBlock(group, position);
    });
    bonusArea->setEffectNode(effect.get());
    if (engine::Node* bonusNode = find(rootNode, "NdoBonus")) {
        bonusNode->addChild(bonusArea.get());
    }
    return true;
}

void GameLayer::refreshHud() {
    if (!hud) {
        return;
    }
    // The reset comes first so that the values written after it are the ones that stay.
    hud->reset();
    hud->setHiScore(dataManager.getHiScore());
    hud->setCurrentScore(dataManager.getCurrScore(), false);
    hud->setItemPercentage(dataManager.getGiftProgress(), false);
}

// ---- Data binding and save point ----

void GameLayer::bindData() {
    // A view that was not built is skipped, and the data manager keeps what it already has for
    // that area.
    if (board) {
        dataManager.setBoard(board->getBoardData());
    }
    // While the gift opens the slot is empty for the show; the next gift is already dealt.
    if (bonusArea && !nextGiftDealt) {
        dataManager.setBonusBlockArea(bonusArea->getAreaData());
    }
    if (waitingArea) {
        dataManager.setWaitingQueueArea(waitingArea->getAreaData());
    }
}

void GameLayer::savePoint() {
    // The views hold the latest state during play, so they are copied back before the backup; in
    // the other order the save would miss the last changes. The statistics are noted last, from
    // the tally as it stands after the backup.
    bindData();
    dataManager.backup();
    if (countsForStatistics()) {
        GameStatistics::shared().noteProgress(dataManager.liveTally());
    }
}

void GameLayer::onSaveGame() {
    savePoint();
}

// ---- Listeners ----

void GameLayer::addTouchListener() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Touches the layer handles still reach the listeners behind it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](const engine::Touch& touch) { onTouchCancelled(touch); };
    // Tied to this node, so the listener's turn follows the layer's place in the drawing order and
    // not a fixed number.
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           this);
}

void GameLayer::addKeyBoardListener() {
    // The cursor is made once and kept: a second call must not add another one that would answer
    // the same keys.
    if (keyboardCursor) {
        return;
    }
    keyboardCursor = KeyboardCursor::create(this);
    if (keyboardCursor) {
        addChild(keyboardCursor.get(), kKeyboardZOrder);
    }
}
