// Waiting queue view: the holds, their hit test, the bonus piece's hold and the video locks.
#include "views/UIWaitingCardArea.h"

#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "effects/UIEffect.h"
#include "engine/base/CreateObject.h"
#include "engine/base/Rect.h"
#include "platform/AdmobHelper.h"
#include "views/UIGroup.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr float kHoldSpacing = 215.0f;
constexpr float kUpdateAdsInterval = 0.1f;
constexpr const char* kUpdateAdsKey = "updateAds";
constexpr int kNoHoldFound = -1;

std::size_t slotIndex(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

UIWaitingCardArea::UIWaitingCardArea() = default;

UIWaitingCardArea::~UIWaitingCardArea() = default;

UIWaitingCardArea* UIWaitingCardArea::create(const WaitingQueueArea& area) {
    return engine::createObject<UIWaitingCardArea>(area);
}

bool UIWaitingCardArea::init(const WaitingQueueArea& area) {
    if (!engine::Node::init()) {
        return false;
    }
    areaData = area;
    initQueues();
    schedule([this](float dt) { updateAds(dt); }, kUpdateAdsInterval, kUpdateAdsKey);
    return true;
}

void UIWaitingCardArea::initQueues() {
    for (int i = 0; i < kHoldCount; ++i) {
        addGroupAt(areaData[i], i);
    }
}

UIGroup* UIWaitingCardArea::addGroupAt(const Group& group, int i) {
    if (!isValidHold(i)) {
        return nullptr;
    }
    areaData.setGroup(i, group);
    if (group.isEmpty()) {
        return nullptr;
    }
    UIGroup* view = UIGroup::create(group);
    if (view == nullptr) {
        return nullptr;
    }
    // Callers empty the hold first; a view still resting here would otherwise be left behind
    // in the node, drawn and out of every hold.
    UIGroup* previous = groupSlots[slotIndex(i)].get();
    if (previous != nullptr && previous->getParent() == this) {
        previous->removeFromParent();
    }
    const engine::Vec2 position = holdPosition(i);
    view->setSourceArea(eSourceWaitingQueue);
    view->setInitScale(kRestScale);
    view->setScale(kRestScale);
    view->setInitPosition(position);
    view->setPosition(position);
    addChild(view);
    // Static: the queue is built before the game layer hands it the effects node.
    UIEffect::addGroupWithScaleEffect(view);
    groupSlots[slotIndex(i)] = view;
    if (!GameManager::getInstance()->tutorialDone && group.isAds) {
        // Untouchable first, so that the lock shows the video badge.
        view->setIsTouchable(false);
        view->setIsAds(true);
    }
    return view;
}

UIGroup* UIWaitingCardArea::replaceWithBonusGroup(const Group& group) {
    const int hold = chooseBonusHold();
    if (groupSlots[slotIndex(hold)]) {
        emptyHold(hold, true);
    }
    return addGroupAt(group, hold);
}

// The rules in order of preference; within a rule the last matching hold wins. The dragged
// piece is never taken from under the finger: as long as a view is dragged, at least two
// resting pieces are left to choose from.
int UIWaitingCardArea::chooseBonusHold() const {
    const int lastHold = kHoldCount - 1;
    if (!groupSlots[slotIndex(lastHold)]) {
        return lastHold;
    }
    int emptyHoldFound = kNoHoldFound;
    int stuckSpecial = kNoHoldFound;
    int lockedSpecial = kNoHoldFound;
    int ordinary = kNoHoldFound;
    int lastResting = kNoHoldFound;
    for (int i = 0; i < kHoldCount; ++i) {
        const UIGroup* view = groupSlots[slotIndex(i)].get();
        if (view == nullptr) {
            emptyHoldFound = i;
            continue;
        }
        if (view->getParent() != this) {
            continue;
        }
        lastResting = i;
        if (!view->isSpecialGroup()) {
            ordinary = i;
        } else if (view->IsAds()) {
            lockedSpecial = i;
        } else if (!view->getIsTouchable()) {
            // A special piece that fits nowhere is the least loss.
            stuckSpecial = i;
        }
    }
    for (int hold : {emptyHoldFound, stuckSpecial, lockedSpecial, ordinary}) {
        if (hold != kNoHoldFound) {
            return hold;
        }
    }
    // All playable specials: the last hold, unless its piece is the dragged one.
    const UIGroup* last = groupSlots[slotIndex(lastHold)].get();
    return last->getParent() == this || lastResting == kNoHoldFound ? lastHold : lastResting;
}

UIGroup* UIWaitingCardArea::replaceGroup(const Group& group, UIGroup* old) {
    const int hold = holdOf(old);
    if (hold == kNoHoldFound) {
        return nullptr;
    }
    emptyHold(hold, false);
    return addGroupAt(group, hold);
}

UIGroup* UIWaitingCardArea::replaceGroupAt(const Group& group, int i, bool /*unused*/) {
    if (isValidHold(i) && groupSlots[slotIndex(i)]) {
        emptyHold(i, true);
    }
    return addGroupAt(group, i);
}

int UIWaitingCardArea::removeGroup(UIGroup* view) {
    const int hold = holdOf(view);
    if (hold == kNoHoldFound) {
        return kNoHold;
    }
    emptyHold(hold, false);
    return hold;
}

void UIWaitingCardArea::removeGroupAtId(int i, bool withEffect) {
    if (isValidHold(i) && groupSlots[slotIndex(i)]) {
        emptyHold(i, withEffect);
    }
}

void UIWaitingCardArea::clear() {
    for (int i = 0; i < kHoldCount; ++i) {
        removeGroupAtId(i, false);
    }
    areaData.clear();
    hasTutAds = false;
}

void UIWaitingCardArea::clearAllQueueWithEffect() {
    for (int i = 0; i < kHoldCount; ++i) {
        removeGroupAtId(i, true);
    }
    areaData.clear();
}

bool UIWaitingCardArea::isEmpty() const {
    for (const engine::RefPtr<UIGroup>& view : groupSlots) {
        if (view) {
            return false;
        }
    }
    return true;
}

std::vector<UIGroup*> UIWaitingCardArea::getGroups() const {
    std::vector<UIGroup*> groups;
    for (int i = 0; i < kHoldCount; ++i) {
        if (holdsLivePiece(i)) {
            groups.push_back(groupSlots[slotIndex(i)].get());
        }
    }
    return groups;
}

int UIWaitingCardArea::getGroupIndexByPos(const engine::Vec2& worldPoint) const {
    const engine::Vec2 point = convertToNodeSpace(worldPoint);
    for (int i = 0; i < kHoldCount; ++i) {
        if (!holdsRestingPiece(i)) {
            continue;
        }
        const UIGroup* view = groupSlots[slotIndex(i)].get();
        const engine::Size size = view->getContentSize();
        const engine::Vec2 corner =
            view->getPosition() - engine::Vec2(size.width / 2.0f, size.height / 2.0f);
        if (engine::Rect(corner, size).containsPoint(point)) {
            return i;
        }
    }
    return kNoHoldFound;
}

UIGroup* UIWaitingCardArea::search(const engine::Vec2& worldPoint) const {
    return getGroupAt(getGroupIndexByPos(worldPoint));
}

bool UIWaitingCardArea::checkGroup(int i) const {
    return holdsLivePiece(i) && groupSlots[slotIndex(i)]->getIsTouchable();
}

UIGroup* UIWaitingCardArea::getGroupAt(int i) const {
    return isValidHold(i) ? groupSlots[slotIndex(i)].get() : nullptr;
}

engine::Vec2 UIWaitingCardArea::holdPosition(int i) {
    const float spacing = kHoldSpacing * ResolutionManager::getInstance()->getScaleRatio();
    return {static_cast<float>(i - 1) * spacing, 0.0f};
}

void UIWaitingCardArea::updateAds(float /*dt*/) {
    // Asked once per tick and only when a lock is shown: it is a call into the Java side.
    bool askedForVideo = false;
    bool videoReady = false;
    for (const engine::RefPtr<UIGroup>& view : groupSlots) {
        if (!view || !view->IsAds()) {
            continue;
        }
        if (!askedForVideo) {
            videoReady = AdmobHelper::getInstance()->isRewardLoaded();
            askedForVideo = true;
        }
        if (!videoReady) {
            view->setIsAds(false);
        }
    }
}

bool UIWaitingCardArea::isTimerIdle(const std::string& key) const {
    if (key != kUpdateAdsKey) {
        return false;
    }
    const bool anyLocked =
        std::any_of(groupSlots.begin(), groupSlots.end(),
                    [](const engine::RefPtr<UIGroup>& view) { return view && view->IsAds(); });
    return !anyLocked || AdmobHelper::getInstance()->isRewardLoaded();
}

void UIWaitingCardArea::AdsTutMakeRandomAds() {
    bool marked = false;
    for (int i = 0; i < kHoldCount - 1; ++i) {
        if (holdsLivePiece(i) && !groupSlots[slotIndex(i)]->getIsTouchable()) {
            markForAdsTutorial(groupSlots[slotIndex(i)].get());
            marked = true;
        }
    }
    const int lastHold = kHoldCount - 1;
    if (holdsLivePiece(lastHold) && !groupSlots[slotIndex(lastHold)]->getIsTouchable()) {
        markForAdsTutorial(groupSlots[slotIndex(lastHold)].get());
        return;
    }
    if (marked || GameManager::getInstance()->adsTutorialDone ||
        !AdmobHelper::getInstance()->isRewardLoaded()) {
        return;
    }
    // Nothing is stuck: a piece that fits is locked, so that the tutorial has one to show.
    for (int i = 0; i < kHoldCount; ++i) {
        if (holdsLivePiece(i)) {
            markForAdsTutorial(groupSlots[slotIndex(i)].get());
            return;
        }
    }
}

void UIWaitingCardArea::AdsTutClear() {
    for (int i = 0; i < kHoldCount; ++i) {
        if (holdsLivePiece(i)) {
            groupSlots[slotIndex(i)]->setIsAdsTut(false);
        }
    }
}

bool UIWaitingCardArea::isValidHold(int i) {
    return i >= 0 && i < kHoldCount;
}

bool UIWaitingCardArea::holdsRestingPiece(int i) const {
    return holdsLivePiece(i) && groupSlots[slotIndex(i)]->getParent() == this;
}

bool UIWaitingCardArea::holdsLivePiece(int i) const {
    return isValidHold(i) && groupSlots[slotIndex(i)] && !groupSlots[slotIndex(i)]->isEmpty();
}

int UIWaitingCardArea::holdOf(const UIGroup* view) const {
    if (view == nullptr) {
        return kNoHoldFound;
    }
    for (int i = 0; i < kHoldCount; ++i) {
        if (groupSlots[slotIndex(i)].get() == view) {
            return i;
        }
    }
    return kNoHoldFound;
}

void UIWaitingCardArea::markForAdsTutorial(UIGroup* view) {
    view->setIsAds(true);
    view->setIsTouchable(false);
    view->setIsAdsTut(true);
    hasTutAds = true;
}

void UIWaitingCardArea::emptyHold(int i, bool withEffect) {
    // Keep the view alive until it has left: the hold's reference may be the last one.
    const engine::RefPtr<UIGroup> view = groupSlots[slotIndex(i)];
    groupSlots[slotIndex(i)].reset();
    areaData.setGroup(i, Group());
    if (withEffect) {
        removeWithEffect(view.get());
    } else {
        view->removeFromParent();
    }
}

void UIWaitingCardArea::removeWithEffect(UIGroup* view) {
    // Without the effects node (not handed over yet) the piece simply goes.
    if (effectNode == nullptr) {
        view->removeFromParent();
        return;
    }
    effectNode->removeGroupWithParticleEffect(view);
}
