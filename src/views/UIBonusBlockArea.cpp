// Bonus slot view: the gift box, its visibility with the videos, its opening, the open piece.
#include "views/UIBonusBlockArea.h"

#include "common/BusMessages.h"
#include "effects/UIEffect.h"
#include "engine/base/CreateObject.h"
#include "engine/base/Rect.h"
#include "engine/services/EventBus.h"
#include "platform/AdmobHelper.h"
#include "views/UIBlock.h"
#include "views/UIGroup.h"

namespace {

constexpr int kPieceZOrder = 2;
constexpr float kUpdateAdsInterval = 0.5f;
constexpr const char* kUpdateAdsKey = "updateAds";

bool videoReady() {
    return AdmobHelper::getInstance()->isRewardLoaded();
}

} // namespace

UIBonusBlockArea::UIBonusBlockArea() = default;

UIBonusBlockArea::~UIBonusBlockArea() = default;

UIBonusBlockArea* UIBonusBlockArea::create(const BonusBlockArea& area) {
    return engine::createObject<UIBonusBlockArea>(area);
}

bool UIBonusBlockArea::init(const BonusBlockArea& area) {
    if (!engine::Node::init()) {
        return false;
    }
    areaData = area;
    initBonusBlock();
    schedule([this](float dt) { updateAds(dt); }, kUpdateAdsInterval, kUpdateAdsKey);
    return true;
}

void UIBonusBlockArea::initBonusBlock() {
    const Group group = areaData.getBonusGroup();
    if (!group.isEmpty()) {
        addGroup(group);
    }
}

UIGroup* UIBonusBlockArea::addGroup(const Group& group) {
    if (group.isEmpty()) {
        return nullptr;
    }
    UIGroup* view = UIGroup::create(group);
    if (view == nullptr) {
        return nullptr;
    }
    // Callers empty the slot first; an older view resting here would be left behind unseen.
    if (groupView && groupView->getParent() == this) {
        groupView->removeFromParent();
    }
    areaData.setBonusGroup(group);
    groupView = view;
    addChild(view, kPieceZOrder);
    view->setSourceArea(eSourceBonusArea);
    const float restScale = restScaleOf(group);
    view->setInitScale(restScale);
    view->setScale(restScale);
    // A gift is dimmed and badged until its video has been watched.
    view->setIsTouchable(!group.isAds);
    if (group.isAds) {
        dressAsGift(view);
    }
    // Static: the slot is built before the game layer hands it the effects node.
    UIEffect::addGroupWithScaleEffect(view);
    return view;
}

float UIBonusBlockArea::restScaleOf(const Group& group) {
    return group.getBlockCount() == 1 ? kSingleRestScale : kMultiRestScale;
}

void UIBonusBlockArea::dressAsGift(UIGroup* view) {
    view->setBlockVisible(false);
    view->setInitScale(kGiftRestScale);
    view->setScale(kGiftRestScale);
    view->setAdsSprSize(kGiftBadgeWidth);
    view->updateBonusAdsSprite();
    if (!videoReady()) {
        view->setVisible(false);
    }
}

void UIBonusBlockArea::replaceGroup(const Group& group) {
    // Nothing to show or open: a piece without blocks changes nothing.
    if (group.isEmpty()) {
        return;
    }
    if (groupView && !groupView->IsAds()) {
        return;
    }
    if (groupView) {
        const Group gift = groupView->getGroupData();
        if (group.isAds && group[0].num == gift[0].num) {
            return;
        }
        if (!group.isAds) {
            openGift(group);
            return;
        }
    }
    dropView();
    addGroup(group);
}

void UIBonusBlockArea::openGift(const Group& opened) {
    const float badgeWidth = groupView->getAdsSprSize();
    const engine::Vec2 start = groupView->convertToWorldSpace(engine::Vec2());
    dropView();
    if (!onAddBonusGroup) {
        return;
    }
    const engine::RefPtr<UIGroup> received = onAddBonusGroup(opened, start);
    // With no queue view to fly to, or no effects node to fly on, the reward ends here, so
    // that the game layer is not left waiting for a message that never comes.
    if (!received) {
        postGiftRewarded();
        return;
    }
    if (effectNode == nullptr) {
        received->setVisible(true);
        postGiftRewarded();
        return;
    }
    const engine::Vec2 end = received->convertToWorldSpace(engine::Vec2());
    // The completion keeps the receiving view alive for as long as the opening may still show
    // it again, even if the queue lets go of it meanwhile; it never reaches this slot.
    effectNode->runCreateBonusBlockEffect(badgeWidth, start, end, received.get(),
                                          [received] { postGiftRewarded(); });
}

void UIBonusBlockArea::archieveGift() {
    if (holdsGift()) {
        replaceGroup(Group::getNoAdsGroup(groupView->getGroupData()));
        return;
    }
    postGiftRewarded();
}

void UIBonusBlockArea::removeGroup(UIGroup* view) {
    if (view != nullptr && view == groupView.get()) {
        dropView();
    }
}

void UIBonusBlockArea::clear() {
    if (groupView) {
        groupView->removeFromParent();
        groupView.reset();
    }
    areaData.clear();
}

void UIBonusBlockArea::clearGroupWithEffect() {
    if (!groupView) {
        return;
    }
    if (groupView->IsAds()) {
        dropView();
        return;
    }
    // The open piece keeps its place in the record.
    const engine::RefPtr<UIGroup> view = groupView;
    groupView.reset();
    if (effectNode == nullptr) {
        view->removeFromParent();
        return;
    }
    effectNode->removeGroupWithParticleEffect(view.get());
}

bool UIBonusBlockArea::isEmpty() const {
    return !groupView;
}

bool UIBonusBlockArea::isEmptyOrIsGift() const {
    return !groupView || groupView->IsAds();
}

bool UIBonusBlockArea::isGiftOpened() const {
    return groupView && !groupView->IsAds();
}

UIGroup* UIBonusBlockArea::getGroup() const {
    return groupView.get();
}

int UIBonusBlockArea::getGroupBlockType() const {
    const UIBlock* first = groupView ? groupView->getBlock(0) : nullptr;
    return first != nullptr ? static_cast<int>(first->getBlockInfo().num) : -1;
}

UIGroup* UIBonusBlockArea::search(const engine::Vec2& worldPoint) const {
    // A dragged piece lives in another node's space and is not in the slot to be found.
    if (!groupView || groupView->getParent() != this) {
        return nullptr;
    }
    if (groupView->IsAds() && !videoReady()) {
        return nullptr;
    }
    const engine::Vec2 point = convertToNodeSpace(worldPoint);
    const engine::Size size = groupView->getContentSize();
    const engine::Vec2 corner =
        groupView->getPosition() - engine::Vec2(size.width / 2.0f, size.height / 2.0f);
    return engine::Rect(corner, size).containsPoint(point) ? groupView.get() : nullptr;
}

void UIBonusBlockArea::updateAds(float /*dt*/) {
    if (holdsGift() && !isShowingPopup) {
        groupView->setVisible(videoReady());
    }
}

bool UIBonusBlockArea::isTimerIdle(const std::string& key) const {
    if (key != kUpdateAdsKey) {
        return false;
    }
    return !holdsGift() || isShowingPopup || groupView->isVisible() == videoReady();
}

bool UIBonusBlockArea::holdsGift() const {
    return groupView && groupView->IsAds();
}

void UIBonusBlockArea::dropView() {
    if (groupView) {
        groupView->removeFromParent();
        groupView.reset();
    }
    areaData.setBonusGroup(Group());
}

void UIBonusBlockArea::postGiftRewarded() {
    engine::EventBus::shared().post(BusMessages::kGiftRewarded);
}
