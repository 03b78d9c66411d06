// The game layer's touches: picking a piece, dragging it, the drop decision, the tap that
// rotates, the rotate icons and the tutorial hand with its hints.
#include "engine/input/Touch.h"
#include "engine/services/Log.h"
#include "game/GameLayer.h"
#include "popups/PopupChance.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

// ---- Touch, drag and drop ----

void GameLayer::restartRotateTimer() {
    // Dropping the running timer first discards the idle time already counted, so a touch puts the
    // rotate icons off by a full kRotateIdlePeriod.
    unschedule(kRotateScheduleKey);
    schedule([this](float dt) { updateRotateBlock(dt); }, kRotateIdlePeriod, kRotateScheduleKey);
}

// Returns true only when a touchable piece was picked up for a tap or a drag. A touch that opens a
// popup, or lands while the ads tutorial holds the queue, ends here with false.
bool GameLayer::onTouchBegan(const engine::Touch& touch) {
    if (!touchEnabled || isAchievingGift || isGameOver) {
        return false;
    }
    rotateIcons.fadeOut();
    restartRotateTimer();
    touchStartPos = touch.getLocation();
    isDragging = false;
    const engine::Vec2 point = touch.getLocation();
    // This has to come before the branch below: with the mark set but no locked piece left to tap,
    // that branch would refuse every touch.
    if (waitingArea && waitingArea->getHasTutAds() && !holdsLockedAdsTutorialPiece()) {
        dropStaleAdsTutorial();
    }
    if (waitingArea && waitingArea->getHasTutAds()) {
        beginAdsTutorialTouch(point);
        return false;
    }
    return beginNormalTouch(point);
}

// Looks in the queue first and in the bonus slot only when the queue has nothing at the point. The
// piece is remembered before any popup opens, because onChanceWatchDone later works on
// touchedGroup.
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
        // Set before showPopup, which creates the popup at once. The touch is refused, but
        // touchedGroup stays set until the chance is answered.
        PopupChance::m_blockType = eBlockTypeGolden;
        showPopup(ePopupChance);
        return false;
    }
    if (found->getSourceArea() == eSourceBonusArea && found->IsAds()) {
        // The slot stays flagged while the popup is about its piece; both chance handlers clear
        // the flag again.
        bonusArea->setIsShowingPopup(true);
        const UIBlock* first = found->getBlock(0);
        PopupChance::m_blockType = first != nullptr ? first->getBlockInfo().type : -1;
        showPopup(ePopupChance);
        return false;
    }
    if (found->getIsTouchable()) {
        // Locks out a second touch, the back key and showPopup until this touch is resolved. The
        // popup branches above must run with the flag still true, or showPopup would refuse them.
        touchEnabled = false;
        return true;
    }
    // A dimmed piece: nothing to remember.
    touchedGroup.reset();
    return false;
}

void GameLayer::beginAdsTutorialTouch(const engine::Vec2& worldPoint) {
    UIGroup* found = waitingArea->search(worldPoint);
    // Both conditions matter: the piece must carry the tutorial mark and still be locked.
    if (found != nullptr && found->IsAds() && found->getIsAdsTut()) {
        touchedGroup = found;
        PopupChance::m_blockType = eBlockTypeGolden;
        showPopup(ePopupChance);
        return;
    }
    // Every other piece is held back until the video piece was tried: the bubble says so.
    tutorialBubble.showAdsTutorial();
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

// Unlike finishAdsTutorial, this leaves adsTutorialDone and its stored setting alone, so the ads
// tutorial can still be shown later.
void GameLayer::dropStaleAdsTutorial() {
    engine::Log::print("ads tutorial piece is no longer locked; back to normal play");
    waitingArea->setHasTutAds(false);
    waitingArea->AdsTutClear();
    handTutorial.remove();
    tutorialBubble.hide();
    if (board) {
        // Gives the piece that was marked while it fits its touch back.
        board->checkPossibleMoves(queuePieces());
    }
}

// Asks the area which piece it holds instead of looking at the scene parent, so a piece being
// dragged, whose parent is the drag layer, still counts as being in its area.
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
    // Movement of up to 20 units from the start leaves the touch a tap: from (100, 100), a finger
    // at (112, 116) is exactly 20 away and still a tap, while (112, 117) starts the drag.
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
    // The parent is read after startDragGroup, which has moved the piece to the drag layer. The
    // piece is placed kDragLift above the finger: a converted point of (200, 300) puts it at (200,
    // 450).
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
        // A touch that never became a drag is a tap and rotates the piece. The tutorial hint is
        // chosen afterwards, so it sees the new rotation.
        if (isStillInItsArea(touchedGroup.get())) {
            touchedGroup->rotate();
        }
        touchEnabled = true;
        checkShowSubTut();
    }
    // Cleared last, since both branches above still need the piece.
    touchedGroup.reset();
    isDragging = false;
}

// A cancelled touch counts as a release, so a dragged piece over a valid place still lands.
void GameLayer::onTouchCancelled(const engine::Touch& touch) {
    onTouchEnded(touch);
}

void GameLayer::startDragGroup(UIGroup* group) {
    if (group == nullptr || !dragLayer) {
        return;
    }
    // Holds a reference while the piece is between two parents, so that leaving the old one cannot
    // destroy it.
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
    // Taken before the piece leaves its parent, which the conversion needs; converting it into the
    // home area below keeps the piece at the same place on screen.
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
    // The area gave the piece up during the drag, so it is taken off the screen and nothing lands.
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
    // Touches are not given back here, unlike on the two paths above.
    landPiece(group);
}

bool GameLayer::isValidDrop(UIGroup* group) {
    if (!board) {
        return false;
    }
    if (isTutorialDone()) {
        return board->canCollectGroup(group);
    }
    // During the tutorial the board is also given the step's hint cells to judge the drop by.
    return board->canCollectGroupWithHint(group, dataManager.getHintBlocks());
}

bool GameLayer::fingerForDrop(int column, int row, const engine::Vec2& finger,
                              engine::Vec2& corrected) const {
    UIGroup* piece = touchedGroup.get();
    if (piece == nullptr || board.get() == nullptr || !isDragging) {
        return false;
    }
    const engine::Vec2 cell = board->convertToWorldSpace(UIBoard::getPositionByColRow(column, row));
    // Moves the finger by the offset the first block still has to travel. With the block at (300,
    // 500), the cell at (340, 460) and the finger at (310, 350), the result is (350, 310).
    corrected = finger + (cell - piece->getWorldOriginalPositionById(0));
    return true;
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

// Once the main tutorial is done, this only serves the ads tutorial and ignores tapHint. Before
// that, tapHint chooses between a hand resting on the queue and one going from the queue to the
// board.
void GameLayer::initNextTutorial(bool tapHint) {
    if (isTutorialDone()) {
        if (isAdsTutorialDone()) {
            return;
        }
        UIGroup* lastAd = nullptr;
        // No early exit: with several locked pieces, the hand points at the last one.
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
        if (waitingArea && waitingArea->getHasTutAds()) {
            tutorialBubble.showAdsTutorial();
        }
        hideRotateBlock();
        return;
    }
    if (!board || !waitingArea) {
        return;
    }
    board->turnOffShowHint();
    tutorialBubble.showStep(dataManager.getTutStep());
    const std::vector<MVec2> hints = dataManager.getHintBlocks();
    if (!tapHint) {
        for (const MVec2& cell : hints) {
            board->showHintBlock(cell, Block(eBlockTypeHint, eBlockNumHint));
        }
    }
    // Without hint cells there is no target for the hand, and hints[0] below would be out of
    // range.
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

// Picks the hint for the current tutorial step after a tap, a returned piece or an answered
// chance.
void GameLayer::checkShowSubTut() {
    if (!waitingArea || isTutorialDone()) {
        return;
    }
    const std::vector<UIGroup*> pieces = waitingArea->getGroups();
    if (pieces.empty()) {
        return;
    }
    const UIGroup* first = pieces.front();
    // The game state's piece tells which lesson applies, and the piece on screen tells whether its
    // tap is still needed. If the dealt piece is rotated, the tap hint shows while the visible
    // rotation is not 0, then the drag hint; a locked piece works the same way through IsAds.
    const Group offered = dataManager.getWaitingQueueArea()[1];
    if (offered.rotation != 0) {
        initNextTutorial(first->getGroupData().rotation != 0);
    } else if (offered.isAds) {
        initNextTutorial(first->IsAds());
    }
    // Brings back the hand that beginNormalTouch hid, even when neither lesson applied.
    handTutorial.setVisible(true);
}
