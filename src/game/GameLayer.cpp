// The game controller.
#include "game/GameLayer.h"

#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "engine/base/CreateObject.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/services/Device.h"
#include "engine/services/EventBus.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameOverCheck.h"
#include "game/GameScene.h"
#include "game/HudLayer.h"
#include "model/ScoringRules.h"
#include "platform/AdmobHelper.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupChance.h"
#include "popups/PopupGameover.h"
#include "popups/PopupManager.h"
#include "popups/PopupPause.h"
#include "popups/PopupPlayOn.h"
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
constexpr float kHoldSpacing = 215.0f;

GameManager& game() {
    return *GameManager::getInstance();
}

engine::Node* find(const engine::RefPtr<engine::Node>& root, const char* name) {
    return CSBHelper::seekNodeByName(root.get(), name);
}

// A fresh game scene, autoreleased; null when it cannot be built.
GameScene* buildGameScene() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

} // namespace

GameLayer::GameLayer() {
    observeMessages();
}

GameLayer::~GameLayer() {
    engine::EventBus::shared().removeAllObservers(this);
}

GameLayer* GameLayer::create() {
    return engine::createObject<GameLayer>();
}

void GameLayer::observeMessages() {
    using Handler = void (GameLayer::*)();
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
        bus.addObserver(this, name, [this, handler = handler] { (this->*handler)(); });
    }
}

namespace {
ERandomType generatorAfterTutorial = eRandomLomir;
} // namespace

void GameLayer::setGeneratorAfterTutorial(ERandomType type) {
    generatorAfterTutorial = type;
}

ERandomType GameLayer::getGeneratorAfterTutorial() {
    return generatorAfterTutorial;
}

bool GameLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    dataManager.setRandomType(isTutorialDone() ? generatorAfterTutorial : eRandomTutorial);
    PopupManager::getInstance()->clearPopup();
    dataManager.init();
    rootNode =
        engine::LayoutLoader::createNode(kLayoutFile, engine::Director::shared().getVisibleSize());
    if (rootNode) {
        addChild(rootNode.get(), kRootZOrder);
    }
    initHud();
    initBoardBg();
    initEachArea();
    initNextTutorial(false);
    addKeyBoardListener();
    addTouchListener();
    CSBHelper::registerButton(rootNode.get(), "BtnPause",
                              [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                                  btnPauseCallback(sender, type);
                              });
    if (isTutorialDone()) {
        restartRotateTimer();
    }
    return true;
}

bool GameLayer::isTutorialDone() const {
    return game().tutorialDone;
}

bool GameLayer::isAdsTutorialDone() const {
    return game().adsTutorialDone;
}

BasePopup* GameLayer::getTopPopup() const {
    return PopupManager::getInstance()->getTheLastPopup();
}

bool GameLayer::fingerForDrop(int column, int row, const engine::Vec2& finger,
                              engine::Vec2& corrected) const {
    UIGroup* piece = touchedGroup.get();
    if (piece == nullptr || board.get() == nullptr || !isDragging) {
        return false;
    }
    const engine::Vec2 cell = board->convertToWorldSpace(UIBoard::getPositionByColRow(column, row));
    corrected = finger + (cell - piece->getWorldOriginalPositionById(0));
    return true;
}

// ---- Screen ----

void GameLayer::initHud() {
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
        top->setPosition(window.width * 0.5f, window.height);
    }
    if (engine::Node* boardNode = find(rootNode, "NdoBoard")) {
        const float notch = ResolutionManager::getInstance()->getNotchHeight();
        boardNode->setPosition(boardNode->getPositionX(), boardNode->getPositionY() - notch * 0.5f);
    }
    fillCheckerboard(scale);
    if (engine::Node* tutorialBanner = find(rootNode, "SprBgTutorial")) {
        tutorialBanner->setVisible(!isTutorialDone());
    }
}

void GameLayer::scaleBoardFrame(float scale) {
    if (engine::Node* plate = find(rootNode, "SprBoardBot")) {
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
        if (hold == nullptr) {
            continue;
        }
        // The centre hold keeps the layout's place; the side holds follow the screen scale.
        if (offset != 0.0f) {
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
    const float blockWidth = UIBlock::getBlockSize().width;
    for (int c = 0; c < Board::kSide; ++c) {
        for (int r = 0; r < Board::kSide; ++r) {
            engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(
                (c + r) % 2 == 0 ? "board1.png" : "board 2.png");
            if (cell == nullptr || cell->getContentSize().width <= 0.0f) {
                continue;
            }
            cell->setScale(blockWidth / cell->getContentSize().width * scale);
            cell->setPosition(UIBoard::getPositionByColRow(c, r));
            middle->addChild(cell);
        }
    }
}

void GameLayer::initEachArea() {
    touchEnabled = true;
    isDragging = false;
    isAchievingGift = false;
    isGameOver = false;
    turnRunning = false;
    touchedGroup.reset();
    makeEffectAndDragLayers();
    // Each area needs the one before it: a failed view leaves the rest as they were.
    if (makeQueue() && makeBoard() && makeBonusSlot()) {
        refreshHud();
    }
}

void GameLayer::makeEffectAndDragLayers() {
    if (effect) {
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
    hud->reset();
    hud->setHiScore(dataManager.getHiScore());
    hud->setCurrentScore(dataManager.getCurrScore(), false);
    hud->setItemPercentage(dataManager.getGiftProgress(), false);
}

void GameLayer::bindData() {
    if (board) {
        dataManager.setBoard(board->getBoardData());
    }
    if (bonusArea) {
        dataManager.setBonusBlockArea(bonusArea->getAreaData());
    }
    if (waitingArea) {
        dataManager.setWaitingQueueArea(waitingArea->getAreaData());
    }
}

void GameLayer::savePoint() {
    bindData();
    dataManager.backup();
}

void GameLayer::addTouchListener() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](const engine::Touch& touch) { onTouchCancelled(touch); };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           this);
}

void GameLayer::addKeyBoardListener() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                           this);
}

void GameLayer::onKeyPressed(engine::KeyCode key) {
    if (key != engine::KeyCode::eBack) {
        return;
    }
    PopupManager* popups = PopupManager::getInstance();
    if (touchEnabled && !isAchievingGift && !dataManager.getSaveIsGameOver() &&
        popups->size() == 0) {
        showPopup(ePopupPause);
    } else if (popups->size() > 0) {
        engine::EventBus::shared().post(BusMessages::kBtnEsc);
    }
}

void GameLayer::btnPauseCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::eEnded) {
        return;
    }
    game().playEffect(kClickSound);
    showPopup(ePopupPause);
}

bool GameLayer::showPopup(ePopupType type) {
    if (!touchEnabled || isAchievingGift) {
        return false;
    }
    PopupManager* popups = PopupManager::getInstance();
    if (popups->getTheLastPopupType() == type) {
        return false;
    }
    BasePopup* popup = nullptr;
    switch (type) {
    case ePopupPause:
        if (!isTutorialDone() || isGameOver) {
            return false;
        }
        popup = PopupPause::create();
        break;
    case ePopupPlayOn:
        popup = PopupPlayOn::create();
        break;
    case ePopupGameover:
        popup = PopupGameover::create();
        break;
    case ePopupChance:
        if (isGameOver) {
            return false;
        }
        game().playEffect(kLandingSound);
        popup = PopupChance::create();
        if (!isAdsTutorialDone()) {
            handTutorial.setVisible(false);
        }
        break;
    default:
        return false;
    }
    // A popup that cannot be initialised is not shown.
    if (popup == nullptr) {
        return false;
    }
    popups->pushback(popup);
    const engine::Size window = CLDWinSize();
    popup->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(popup, kPopupZOrder);
    return true;
}

// ---- Touches ----

void GameLayer::restartRotateTimer() {
    unschedule(kRotateScheduleKey);
    schedule([this](float dt) { updateRotateBlock(dt); }, kRotateIdlePeriod, kRotateScheduleKey);
}

bool GameLayer::onTouchBegan(const engine::Touch& touch) {
    if (!touchEnabled || isAchievingGift || isGameOver) {
        return false;
    }
    rotateIcons.fadeOut();
    restartRotateTimer();
    touchStartPos = touch.getLocation();
    isDragging = false;
    const engine::Vec2 point = touch.getLocation();
    if (waitingArea && waitingArea->getHasTutAds() && !holdsLockedAdsTutorialPiece()) {
        dropStaleAdsTutorial();
    }
    if (waitingArea && waitingArea->getHasTutAds()) {
        beginAdsTutorialTouch(point);
        return false;
    }
    return beginNormalTouch(point);
}

bool GameLayer::beginNormalTouch(const engine::Vec2& worldPoint) {
    UIGroup* found = waitingArea ? waitingArea->search(worldPoint) : nullptr;
    if (found == nullptr) {
        found = bonusArea ? bonusArea->search(worldPoint) : nullptr;
        if (found == nullptr) {
            return false;
        }
    }
    touchedGroup = found;
    if (!isTutorialDone()) {
        handTutorial.setVisible(false);
    }
    if (found->getSourceArea() == eSourceWaitingQueue && found->IsAds()) {
        PopupChance::m_blockType = eBlockTypeGolden;
        showPopup(ePopupChance);
        return false;
    }
    if (found->getSourceArea() == eSourceBonusArea && found->IsAds()) {
        bonusArea->setIsShowingPopup(true);
        const UIBlock* first = found->getBlock(0);
        PopupChance::m_blockType = first != nullptr ? first->getBlockInfo().type : -1;
        showPopup(ePopupChance);
        return false;
    }
    if (found->getIsTouchable()) {
        touchEnabled = false;
        return true;
    }
    // A dimmed piece: nothing to remember.
    touchedGroup.reset();
    return false;
}

void GameLayer::beginAdsTutorialTouch(const engine::Vec2& worldPoint) {
    UIGroup* found = waitingArea->search(worldPoint);
    if (found != nullptr && found->IsAds() && found->getIsAdsTut()) {
        touchedGroup = found;
        PopupChance::m_blockType = eBlockTypeGolden;
        showPopup(ePopupChance);
    }
}

bool GameLayer::holdsLockedAdsTutorialPiece() const {
    for (int i = 0; i < UIWaitingCardArea::kHoldCount; ++i) {
        const UIGroup* piece = waitingArea->getGroupAt(i);
        if (piece != nullptr && piece->getIsAdsTut() && piece->IsAds()) {
            return true;
        }
    }
    return false;
}

void GameLayer::dropStaleAdsTutorial() {
    engine::Log::print("ads tutorial piece is no longer locked; back to normal play");
    waitingArea->setHasTutAds(false);
    waitingArea->AdsTutClear();
    handTutorial.remove();
    if (board) {
        // Gives the piece that was marked while it fits its touch back.
        board->checkPossibleMoves(queuePieces());
    }
}

bool GameLayer::isStillInItsArea(const UIGroup* group) const {
    if (group == nullptr) {
        return false;
    }
    if (group->getSourceArea() == eSourceBonusArea) {
        return bonusArea && bonusArea->getGroup() == group;
    }
    if (!waitingArea) {
        return false;
    }
    for (int i = 0; i < UIWaitingCardArea::kHoldCount; ++i) {
        if (waitingArea->getGroupAt(i) == group) {
            return true;
        }
    }
    return false;
}

void GameLayer::onTouchMoved(const engine::Touch& touch) {
    touchLastPos = touch.getLocation();
    if (touchLastPos.distance(touchStartPos) <= kDragThreshold) {
        return;
    }
    UIGroup* group = touchedGroup.get();
    if (!isStillInItsArea(group)) {
        return;
    }
    if (!isDragging) {
        isDragging = true;
        startDragGroup(group);
        if (board) {
            board->startShowTip(group);
        }
    }
    if (engine::Node* parent = group->getParent()) {
        group->setPosition(parent->convertToNodeSpace(touchLastPos) + engine::Vec2(0, kDragLift));
    }
}

void GameLayer::onTouchEnded(const engine::Touch& touch) {
    if (board) {
        board->turnOffShowTip();
    }
    if (isDragging) {
        dragEndWithPos(touch.getLocation());
    } else {
        if (isStillInItsArea(touchedGroup.get())) {
            touchedGroup->rotate();
        }
        touchEnabled = true;
        checkShowSubTut();
    }
    touchedGroup.reset();
    isDragging = false;
}

void GameLayer::onTouchCancelled(const engine::Touch& touch) {
    onTouchEnded(touch);
}

void GameLayer::startDragGroup(UIGroup* group) {
    if (group == nullptr || !dragLayer) {
        return;
    }
    const engine::RefPtr<UIGroup> keep(group);
    group->removeFromParentAndCleanup(false);
    dragLayer->addChild(group);
    group->startDraging();
}

void GameLayer::stopDragGroup(UIGroup* group) {
    if (group == nullptr) {
        return;
    }
    const engine::RefPtr<UIGroup> keep(group);
    engine::Node* parent = group->getParent();
    const engine::Vec2 world =
        parent != nullptr ? parent->convertToWorldSpace(group->getPosition()) : engine::Vec2();
    group->removeFromParentAndCleanup(false);
    engine::Node* home = group->getSourceArea() == eSourceBonusArea
                             ? static_cast<engine::Node*>(bonusArea.get())
                             : static_cast<engine::Node*>(waitingArea.get());
    // A piece its area has let go of meanwhile has no home to go back to.
    if (home != nullptr && isStillInItsArea(group)) {
        home->addChild(group);
        group->setPosition(home->convertToNodeSpace(world));
        group->stopDraging();
    }
    checkShowSubTut();
}

void GameLayer::dragEndWithPos(const engine::Vec2& /*point*/) {
    UIGroup* group = touchedGroup.get();
    if (!isStillInItsArea(group)) {
        if (group != nullptr) {
            group->removeFromParent();
        }
        touchEnabled = true;
        return;
    }
    if (!isValidDrop(group)) {
        stopDragGroup(group);
        touchEnabled = true;
        return;
    }
    landPiece(group);
}

bool GameLayer::isValidDrop(UIGroup* group) {
    if (!board) {
        return false;
    }
    if (isTutorialDone()) {
        return board->canCollectGroup(group);
    }
    return board->canCollectGroupWithHint(group, dataManager.getHintBlocks());
}

void GameLayer::landPiece(UIGroup* group) {
    if (!isTutorialDone()) {
        handTutorial.remove();
    }
    turnRunning = true;
    board->collectGroup(group, true);
    dataManager.collectedGroup();
    if (group->getSourceArea() == eSourceBonusArea) {
        bonusArea->removeGroup(group);
    } else {
        waitingArea->removeGroup(group);
    }
    // During the tutorial the tutorial flow deals the next piece.
    if (waitingArea->isEmpty() && isTutorialDone()) {
        refillQueue();
    }
    // Touch stays off until the turn's cascade completes.
}

void GameLayer::refillQueue() {
    dataManager.setFreeBlockCount(board->getFreeBlockCount());
    dataManager.initWaitingQueueArea();
    waitingArea->setAreaData(dataManager.getWaitingQueueArea());
    waitingArea->initQueues();
    // The board still holds this turn's landing before its merges, so the move search runs
    // here only to dim, lock and hint the new pieces; the end of the game is decided when the
    // cascade has completed.
    if (GameOverCheck::noMoveLeft(*board, *waitingArea, bonusArea.get())) {
        return;
    }
    if (isAdsTutorialDone()) {
        return;
    }
    game().refillCount += 1;
    if (game().refillCount >= kAdsTutorialRefills && AdmobHelper::getInstance()->isRewardLoaded()) {
        waitingArea->AdsTutMakeRandomAds();
    }
}

std::vector<UIGroup*> GameLayer::queuePieces() const {
    return waitingArea ? waitingArea->getGroups() : std::vector<UIGroup*>();
}

// ---- Rotate icons and the tutorial hand ----

void GameLayer::updateRotateBlock(float /*dt*/) {
    rotateIcons.play(waitingArea.get());
}

void GameLayer::hideRotateBlock() {
    rotateIcons.fadeOut();
    restartRotateTimer();
}

void GameLayer::initHandTutorial(const engine::Vec2& from, const engine::Vec2& to, float scaleA,
                                 float scaleB) {
    handTutorial.point(dragLayer.get(), from, to, scaleA, scaleB);
}

void GameLayer::initNextTutorial(bool tapHint) {
    if (isTutorialDone()) {
        if (isAdsTutorialDone()) {
            return;
        }
        UIGroup* lastAd = nullptr;
        for (UIGroup* piece : queuePieces()) {
            if (piece->IsAds()) {
                lastAd = piece;
            }
        }
        if (lastAd == nullptr) {
            return;
        }
        const engine::Vec2 p = lastAd->convertToWorldSpace(engine::Vec2());
        initHandTutorial(p, p, 1.0f, 0.8f);
        hideRotateBlock();
        return;
    }
    if (!board || !waitingArea) {
        return;
    }
    board->turnOffShowHint();
    const std::vector<MVec2> hints = dataManager.getHintBlocks();
    if (!tapHint) {
        for (const MVec2& cell : hints) {
            board->showHintBlock(cell, Block(eBlockTypeHint, eBlockNumHint));
        }
    }
    if (hints.empty()) {
        return;
    }
    const engine::Vec2 target = board->convertToWorldSpace(UIBoard::getPositionByMVec2(hints[0]));
    const engine::Vec2 queue = waitingArea->convertToWorldSpace(engine::Vec2());
    if (!tapHint) {
        initHandTutorial(queue, target, 1.0f, 1.0f);
        return;
    }
    if (dataManager.getTutStep() == kLastTutorialStep) {
        updateRotateBlock(0.0f);
    }
    initHandTutorial(queue, queue, 1.0f, 0.8f);
    hideRotateBlock();
    // The icons show at once, not after the idle period.
    updateRotateBlock(0.0f);
}

void GameLayer::checkShowSubTut() {
    if (!waitingArea || isTutorialDone()) {
        return;
    }
    const std::vector<UIGroup*> pieces = waitingArea->getGroups();
    if (pieces.empty()) {
        return;
    }
    const UIGroup* first = pieces.front();
    const Group offered = dataManager.getWaitingQueueArea()[1];
    if (offered.rotation != 0) {
        initNextTutorial(first->getGroupData().rotation != 0);
    } else if (offered.isAds) {
        initNextTutorial(first->IsAds());
    }
    handTutorial.setVisible(true);
}

// ---- Turn flow ----

void GameLayer::onMergeStart() {
    dataManager.startCombo();
}

void GameLayer::onMergeNewNumber(int number) {
    if (!isTutorialDone()) {
        return;
    }
    dataManager.addCombo();
    if (dataManager.getComboCount() >= ScoringRules::kComboMinimum &&
        !(bonusArea && bonusArea->isGiftOpened())) {
        dataManager.countUpBonusGroup();
        onUpdateGift();
    }
    if (number > dataManager.getCreatableNum()) {
        dataManager.setCreatableNum(number);
        if (number == eBlockNumM) {
            NativeUtils::AnalyticMStepCount(dataManager.getCollectedGroup());
            awardMBonus();
        }
    } else if (number == eBlockNumM) {
        awardMBonus();
    }
    engine::Log::print("Merge new number %d", number);
}

void GameLayer::awardMBonus() {
    dataManager.addScore(ScoringRules::kMBonus);
    dataManager.setBlockMCount(dataManager.getBlockMCount() + 1);
    onUpdateCurrScore();
}

void GameLayer::onCollectBlocks(int count) {
    engine::Log::print("collect block");
    dataManager.addScore(count);
    onUpdateCurrScore();
}

void GameLayer::onClearBlocks(int count) {
    engine::Log::print("clear block");
    dataManager.addScore(count);
    onUpdateCurrScore();
}

void GameLayer::onComboCount(int count, const engine::Vec2& worldPosition) {
    if (count < ScoringRules::kComboMinimum) {
        return;
    }
    if (effect) {
        effect->runTextEffectWithCombo(count, worldPosition);
    }
    game().playEffect(kComboSound);
    onShakeScreen();
}

void GameLayer::onMade7(const engine::Vec2& worldPosition) {
    if (effect) {
        effect->runTextEffectWithM(worldPosition);
    }
}

void GameLayer::onMergeCompletd() {
    // The clear before a restart completes too; the areas are about to be rebuilt.
    if (restartPending) {
        return;
    }
    if (!turnRunning) {
        // A later completion of a turn that has already ended.
        savePoint();
        return;
    }
    turnRunning = false;
    if (isTutorialDone()) {
        endGameTurn();
    } else {
        endTutorialTurn();
    }
}

void GameLayer::endGameTurn() {
    if (!isAdsTutorialDone()) {
        initNextTutorial(true);
    }
    if (dataManager.getComboCount() >= ScoringRules::kComboMinimum && dataManager.getIsComboing() &&
        effect) {
        effect->runTextEffectWithComboAndScore(dataManager.calculateComboScore(),
                                               dataManager.getComboCount());
    }
    touchEnabled = true;
    dataManager.onMergeCompleted();
    onUpdateCurrScore();
    onUpdateGift();
    if (!checkGameOver() && dataManager.getBonusBlockCount() >= ScoringRules::kGiftCountToOpen &&
        bonusArea) {
        isAchievingGift = true;
        bonusArea->archieveGift();
    }
    savePoint();
    engine::Log::print("onMergeCompletd");
}

void GameLayer::endTutorialTurn() {
    const int step = dataManager.getTutStep();
    dataManager.setTutStep(step + 1);
    if (step < kLastTutorialStep) {
        dataManager.initNextTutorial();
        if (waitingArea) {
            waitingArea->clear();
            waitingArea->setAreaData(dataManager.getWaitingQueueArea());
            waitingArea->initQueues();
        }
        if (board) {
            board->clear();
            board->init(dataManager.getBoard());
        }
        touchEnabled = true;
        initNextTutorial(false);
        checkShowSubTut();
    } else {
        finishTutorial();
    }
    savePoint();
    engine::Log::print("onMergeCompletd");
}

void GameLayer::finishTutorial() {
    engine::SettingsStore::shared().setBool(GameManager::kTutorialSettingKey, true);
    game().tutorialDone = true;
    // The tutorial board is not a game to resume.
    dataManager.setSaveIsGameOver(true);
    savePoint();
    scheduleOnce(
        [](float) {
            if (GameScene* next = buildGameScene()) {
                engine::Director::shared().replaceSceneWithFade(next, kTutorialEndFade,
                                                                engine::Color3B(0, 0, 0));
            }
        },
        kTutorialEndDelay, kTutorialEndScheduleKey);
}

bool GameLayer::checkGameOver() {
    if (!isTutorialDone() || !board || !waitingArea) {
        return false;
    }
    if (!GameOverCheck::noMoveLeft(*board, *waitingArea, bonusArea.get())) {
        return false;
    }
    dataManager.setSaveIsGameOver(true);
    savePoint();
    onGameOver();
    return true;
}

void GameLayer::onGameOver() {
    if (!dataManager.getAlreadySaved() && AdmobHelper::getInstance()->isRewardLoaded()) {
        showPopup(ePopupPlayOn);
    } else {
        announceFinalEnd();
    }
    isGameOver = true;
}

void GameLayer::announceFinalEnd() {
    AdmobHelper* ads = AdmobHelper::getInstance();
    if (!ads->isRewardLoaded() && ads->getInternetConnected()) {
        ads->loadRewardAd(ServiceConfig::shared().getRewardedVideoAdUnitId(), false);
        NativeUtils::AnalyticRewardVideo("reward_startloading_", "GameLayer::onGameOver");
    }
    NativeUtils::AnalyticMNumber(dataManager.getBlockMCount());
    NativeUtils::AnalyticStep(dataManager.getCollectedGroup());
    NativeUtils::AnalyticChance(dataManager.getChanceCount());
    NativeUtils::AnalyticScore(dataManager.getCurrScore());
    dataManager.saveScore();
    // The saved game carries the best score too, so that quitting on the result screen does
    // not bring the old best back.
    savePoint();
    if (!board) {
        return;
    }
    const UIBoard* grayed = board.get();
    board->turnBoardToGray([this, grayed] {
        if (board.get() == grayed) {
            showPopup(ePopupGameover);
        }
    });
}

void GameLayer::playOn() {
    if (!board) {
        return;
    }
    touchEnabled = false;
    dataManager.setAlreadySaved(true);
    isGameOver = false;
    turnRunning = true;
    board->clearPlayOnWithEffect();
}

void GameLayer::onPlayOnContinueMsg() {
    // Recorded before the save, so that a kill right after it cannot give a second continue.
    dataManager.setSaveIsGameOver(false);
    dataManager.setAlreadySaved(true);
    isGameOver = false;
    touchEnabled = false;
    savePoint();
    if (board) {
        // The clear's completion ends this turn like a landing's and gives touch back.
        turnRunning = true;
        board->clearPlayOnWithEffect();
    }
}

void GameLayer::onPlayOnGiveupMsg() {
    dataManager.setAlreadySaved(true);
    savePoint();
    onGameOver();
}

void GameLayer::onGameOverBtnReplayMsg() {
    restartGame();
}

void GameLayer::onPauseReplayMsg() {
    // The abandoned game is marked over so that it is not resumed.
    dataManager.setSaveIsGameOver(true);
    savePoint();
    restartGame();
}

void GameLayer::restartGame() {
    touchEnabled = false;
    handTutorial.remove();
    touchedGroup.reset();
    restartPending = true;
    turnRunning = false;
    if (board) {
        board->clearAllBoardWithShakeEffect();
    }
    if (waitingArea) {
        waitingArea->clearAllQueueWithEffect();
    }
    if (bonusArea) {
        bonusArea->clearGroupWithEffect();
    }
    savePoint();
    scheduleOnce([this](float) { restartAfterClear(); }, kRestartDelay, kRestartScheduleKey);
}

void GameLayer::restartAfterClear() {
    restartPending = false;
    for (engine::Node* area :
         {static_cast<engine::Node*>(waitingArea.get()), static_cast<engine::Node*>(board.get()),
          static_cast<engine::Node*>(bonusArea.get())}) {
        if (area != nullptr) {
            area->removeAllChildren();
        }
    }
    dataManager.init();
    if (hud) {
        hud->reset();
    }
    // Sets touch back on and the three other flags off.
    initEachArea();
}

void GameLayer::onResetGame() {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    settings.setInt(BlockDataManager::kHiScoreKey, 0);
    settings.setBool(GameManager::kTutorialSettingKey, false);
    game().tutorialDone = false;
    if (GameScene* next = buildGameScene()) {
        engine::Director::shared().replaceScene(next);
    }
}

void GameLayer::onSaveGame() {
    savePoint();
}

void GameLayer::onHiScore() {
    if (effect) {
        effect->runEffectHiScoreGameplay();
    }
    if (hud) {
        hud->onHiscore();
    }
    game().playEffect(kNewScoreSound);
}

void GameLayer::onShakeScreen() {
    if (!game().vibrateOn) {
        return;
    }
    engine::Device::vibrate(kVibrationTime);
    shake.start(this);
}

void GameLayer::onUpdateCurrScore() {
    if (hud) {
        hud->setCurrentScore(dataManager.getCurrScore(), true);
    }
}

void GameLayer::testUndo() {
    dataManager.restore();
    initEachArea();
    touchEnabled = true;
    checkGameOver();
}

// ---- Chance, gift and ads tutorial ----

void GameLayer::onChanceWatchDone() {
    UIGroup* piece = touchedGroup.get();
    if (isStillInItsArea(piece)) {
        game().playEffect(kItemAppearSound);
        if (piece->getSourceArea() == eSourceBonusArea) {
            openGiftForChance();
        } else if (piece->getSourceArea() == eSourceWaitingQueue) {
            waitingArea->replaceGroup(Group::getGoldenGroup(piece->getGroupData()), piece);
            if (!isAdsTutorialDone()) {
                finishAdsTutorial();
            }
        }
        if (isTutorialDone()) {
            savePoint();
        }
        dataManager.setChanceCount(dataManager.getChanceCount() + 1);
    } else if (bonusArea) {
        // The gift the popup was about is gone; the slot may show whatever it holds again.
        bonusArea->setIsShowingPopup(false);
    }
    checkShowSubTut();
    touchedGroup.reset();
}

void GameLayer::openGiftForChance() {
    dataManager.setBonusBlockCount(0);
    onUpdateGift();
    isAchievingGift = true;
    bonusArea->archieveGift();
    bonusArea->setIsShowingPopup(false);
}

void GameLayer::onChanceNoDone() {
    checkShowSubTut();
    touchedGroup.reset();
    if (bonusArea) {
        bonusArea->setIsShowingPopup(false);
    }
    // Declining any chance ends the ads tutorial too.
    if (!isAdsTutorialDone()) {
        finishAdsTutorial();
    }
}

void GameLayer::finishAdsTutorial() {
    if (waitingArea) {
        waitingArea->setHasTutAds(false);
        waitingArea->AdsTutClear();
    }
    if (board) {
        // The piece marked although it fits becomes touchable again.
        board->checkPossibleMoves(queuePieces());
    }
    onAdsTutorialCompleted();
}

void GameLayer::onAdsTutorialCompleted() {
    game().adsTutorialDone = true;
    engine::SettingsStore::shared().setBool(GameManager::kAdsTutorialSettingKey, true);
    handTutorial.remove();
}

void GameLayer::onCreateBonusBlock() {
    if (bonusArea) {
        bonusArea->replaceGroup(dataManager.getBonusBlockArea().getBonusGroup());
    }
    if (!isAdsTutorialDone()) {
        initNextTutorial(true);
    }
}

void GameLayer::onGiftArchieveMsg() {
    if (!bonusArea) {
        return;
    }
    isAchievingGift = true;
    bonusArea->archieveGift();
}

void GameLayer::onGiftAchirveDone() {
    if (bonusArea && bonusArea->isEmpty() && isTutorialDone()) {
        dataManager.initBonusBlockArea();
        onCreateBonusBlock();
    }
    if (hud) {
        hud->setItemPercentage(0, false);
    }
    dataManager.setBonusBlockCount(0);
    onUpdateGift();
    isAchievingGift = false;
    savePoint();
    engine::Log::print("onGiftAchirveDone");
}

void GameLayer::onUpdateGift() {
    if (hud) {
        hud->setItemPercentage(dataManager.getGiftProgress(), true);
    }
}

UIGroup* GameLayer::onAddBonusBlock(const Group& group, const engine::Vec2& /*position*/) {
    return waitingArea ? waitingArea->replaceWithBonusGroup(group) : nullptr;
}
