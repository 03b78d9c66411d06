// Piece view: block layout per rotation, hit size, locked badge, rotation and drag motions.
#include "views/UIGroup.h"

#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Log.h"
#include "views/UIBlock.h"

#include <cstddef>

namespace {

constexpr int kSlotCount = 4;
constexpr int kBlockZOrder = 0;
constexpr int kBadgeZOrder = 150;
constexpr uint8_t kTouchableOpacity = 255;
constexpr uint8_t kLockedOpacity = 155;
constexpr const char* kMoveSound = "res/Sounds/block_rotate_move.mp3";
constexpr const char* kGiftFrame = "icon_gift.png";
constexpr const char* kGiftBoxFrame = "giftbox_watch ads.png";

// The gift badge hops up and falls back with a bounce, then rests.
constexpr float kBadgeHopHeight = 50.0f;
constexpr float kBadgeHopUpTime = 0.5f;
constexpr float kBadgeFallTime = 1.0f;
constexpr float kBadgeRestTime = 0.5f;

// The bonus slot's gift-box badge breathes around its resting scale.
const engine::Vec2 kGiftBoxPosition(2.0f, -8.0f);
constexpr float kGiftBoxPulseTime = 1.0f;
constexpr float kGiftBoxLargeFactor = 1.1f;
constexpr float kGiftBoxSmallFactor = 0.9f;
// Its fastest edge moves well under a pixel in a thirtieth of a second, so it asks for no more
// frames than that; a still window then draws half as often while the gift waits.
constexpr float kGiftBoxPulseFrameInterval = 1.0f / 30.0f;

constexpr float kDragMotionTime = 0.5f;
constexpr float kDragScale = 1.0f;

// Both coordinates are cut toward zero, so opposite slots sit at mirrored whole points.
float truncatedOffset(int cell, int cellCount, float pitch) {
    // Centres the cells on 0. Two cells with a pitch of 75 lie at -0.5 and 0.5, giving -37.5 and
    // 37.5, cut to -37 and 37; rounding down would give -38 and 37. A single cell stays at 0.
    const float centred = static_cast<float>(cell) - static_cast<float>(cellCount - 1) / 2.0f;
    return static_cast<float>(static_cast<int>(centred * pitch));
}

} // namespace

UIGroup::UIGroup() = default;

UIGroup::~UIGroup() = default;

UIGroup* UIGroup::create(const Group& group) {
    return engine::createObject<UIGroup>(group);
}

bool UIGroup::init(const Group& group) {
    if (!engine::Node::init()) {
        return false;
    }
    // Stored first, since initBlocks reads the blocks, the rotation and the matrix size from it.
    groupData = group;
    initBlocks();
    initAdsIcon();
    return true;
}

void UIGroup::initBlocks() {
    footprintStale = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Block block = groupData[slot];
        if (block == Block()) {
            // An empty slot keeps a null entry, so an index into blockViews is the slot number.
            blockViews.push_back(nullptr);
            continue;
        }
        UIBlock* view = UIBlock::create(block);
        if (view == nullptr) {
            break;
        }
        view->setPosition(getRotatePositionById(slot));
        addChild(view, kBlockZOrder);
        view->resetZOrder();
        blockViews.push_back(view);
    }
    // Dimming the piece dims its blocks.
    setCascadeOpacityEnabled(true);
}

// The badge starts hidden with its hop already running, a cycle of 0.5 + 1.0 + 0.5 = 2 seconds;
// setBadgeVisible just shows or hides it. Without the sprite frame adsIcon stays null, which its
// users check.
void UIGroup::initAdsIcon() {
    adsIcon = engine::Sprite::createWithSpriteFrameName(kGiftFrame);
    if (adsIcon == nullptr) {
        return;
    }
    addChild(adsIcon, kBadgeZOrder);
    adsIcon->setPosition(0.0f, 0.0f);
    adsIcon->setVisible(false);
    adsIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(kBadgeHopUpTime, engine::Vec2(0.0f, kBadgeHopHeight)),
        engine::EaseBounceOut::create(engine::MoveTo::create(kBadgeFallTime, engine::Vec2())),
        engine::DelayTime::create(kBadgeRestTime))));
}

// Forgets the block views without taking them off their parent; collectGroup calls this once the
// landed ones belong to the board.
void UIGroup::clear() {
    footprintStale = true;
    blockViews.clear();
    groupData.clear();
}

void UIGroup::removeBlockAtIndex(int i) {
    UIBlock* view = getBlock(i);
    if (view == nullptr) {
        engine::Log::print("UIGroup::removeBlockAtIndex : no block view at %d", i);
        return;
    }
    view->removeFromParent();
    // Later entries move down by one: after removing index 1, the view that was at index 2 answers
    // to index 1. groupData is left as it was.
    blockViews.erase(blockViews.begin() + i);
    footprintStale = true;
}

// The badge is not in blockViews and is unaffected, so a gift can hide its blocks and show just
// the box.
void UIGroup::setBlockVisible(bool visible) {
    for (UIBlock* view : blockViews) {
        if (view != nullptr) {
            view->setVisible(visible);
        }
    }
}

void UIGroup::updateBlock() {
    for (UIBlock* view : blockViews) {
        if (view != nullptr) {
            view->initBlock();
        }
    }
}

void UIGroup::removeSelf(engine::Node* node) {
    if (node != nullptr) {
        node->removeFromParent();
    }
}

UIBlock* UIGroup::getBlock(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= blockViews.size()) {
        return nullptr;
    }
    return blockViews[static_cast<std::size_t>(i)];
}

// Takes a matrix index, a cell of the piece as now rotated, and looks up the slot that sits there.
// Null means that the cell has no block view.
UIBlock* UIGroup::getBlockById(int m) const {
    return getBlockByIdAndRotation(m, groupData.rotation);
}

UIBlock* UIGroup::getBlockByIdAndRotation(int m, int r) const {
    return getBlock(getOriginalIdWithRotation(m, r));
}

int UIGroup::getOriginalId(int m) const {
    return getOriginalIdWithRotation(m, groupData.rotation);
}

// A block keeps its slot when the piece turns, while its matrix index changes. This goes from cell
// to slot; getRotateIdWithRotation goes the other way.
int UIGroup::getOriginalIdWithRotation(int m, int r) const {
    return Group::slotAtMatrixIndex(m, r, groupData.getGroupType());
}

int UIGroup::getRotateId(int i) const {
    return getRotateIdWithRotation(i, groupData.rotation);
}

int UIGroup::getRotateIdWithRotation(int i, int r) const {
    return Group::matrixIndexOfSlot(i, r, groupData.getGroupType());
}

engine::Vec2 UIGroup::getRotatePositionById(int i) const {
    const int m = getRotateId(i);
    return m < 0 ? engine::Vec2() : positionOfMatrixIndex(m);
}

engine::Vec2 UIGroup::getOriginalPositionById(int m) const {
    return positionOfMatrixIndex(m);
}

// Goes through the node's transform, so a dragged or scaled piece gives the position as currently
// shown; the board's drop rule starts from cell 0 of this.
engine::Vec2 UIGroup::getWorldOriginalPositionById(int m) const {
    return convertToWorldSpace(getOriginalPositionById(m));
}

// Describes the piece in rotation r without turning it: 0 marks a cell with a block and -1 an
// empty one.
std::vector<int> UIGroup::searchGroupMatrixWithAngle(int r) const {
    std::vector<int> matrix;
    const int cellCount = matrixSize();
    for (int m = 0; m < cellCount; ++m) {
        matrix.push_back(getBlockByIdAndRotation(m, r) != nullptr ? 0 : -1);
    }
    return matrix;
}

bool UIGroup::isSpecialGroup() const {
    for (const UIBlock* view : blockViews) {
        if (view == nullptr) {
            continue;
        }
        const EBlockNum num = view->getBlockInfo().num;
        if (num == eBlockNumM || num == eBlockNumLine || num == eBlockNumGolden) {
            return true;
        }
    }
    const UIBlock* first = getBlock(0);
    // Apart from the three kinds above, only a lone block numbered eBlockNum6 counts; the same
    // block within a larger piece does not.
    return getBlockCount() == 1 && first != nullptr && first->getBlockInfo().num == eBlockNum6;
}

// Derived from block count and rotation rather than stored, and without the node's scale. A
// two-block piece is two cards wide at rotation 0 or 2 and two cards high at 1 or 3.
engine::Size UIGroup::getContentSize() const {
    const engine::Size card = UIBlock::getBlockSize();
    switch (getBlockCount()) {
    case 1:
        return card;
    case 2:
        // Measured by rotation alone, so a diagonal piece gets a domino's area.
        if (groupData.rotation % 2 == 0) {
            return {card.width * 2.0f, card.height};
        }
        return {card.width, card.height * 2.0f};
    case 3:
    case 4:
        return {card.width * 2.0f, card.height * 2.0f};
    default:
        return {0.0f, 0.0f};
    }
}

bool UIGroup::IsAds() const {
    return !isTouchable && groupData.isAds;
}

const PieceFootprint& UIGroup::getFootprint() const {
    // The cached footprint is rebuilt at the first request after initBlocks, clear or
    // removeBlockAtIndex. rotate() leaves it in place; the footprint holds its cells by rotation
    // index.
    if (footprintStale) {
        footprint = PieceFootprint::of(*this);
        footprintStale = false;
    }
    return footprint;
}

// Locking and unlocking are not mirror images: unlocking erases the isAds mark, so a later lock
// dims the piece but shows no badge until setIsAds(true) is called.
void UIGroup::setIsTouchable(bool touchable) {
    isTouchable = touchable;
    if (touchable) {
        setBlockOpacity(kTouchableOpacity);
        // Making a piece touchable is what unlocks it.
        groupData.isAds = false;
        setBadgeVisible(false);
        return;
    }
    setBlockOpacity(kLockedOpacity);
    if (groupData.isAds) {
        setBadgeVisible(true);
    }
}

// Leaves touchability alone. On a touchable piece the mark shows no badge yet; it appears if
// setIsTouchable(false) follows.
void UIGroup::setIsAds(bool ads) {
    groupData.isAds = ads;
    if (!ads) {
        setBadgeVisible(false);
    } else if (!isTouchable) {
        setBadgeVisible(true);
    }
}

// Needs initScale and adsSprSize set beforehand, since the badge's scale is worked out here once.
void UIGroup::updateBonusAdsSprite() {
    if (adsIcon == nullptr || !adsIcon->setSpriteFrame(kGiftBoxFrame)) {
        engine::Log::print("UIGroup::updateBonusAdsSprite : no gift-box badge");
        return;
    }
    // Ends the hop from initAdsIcon, which would otherwise keep moving the badge off its new
    // position.
    adsIcon->stopAllActions();
    adsIcon->setPosition(kGiftBoxPosition);
    // At the piece's rest scale the badge is adsSprSize wide in the parent's space.
    const float frameWidth = adsIcon->getContentSize().width;
    const float divisor = frameWidth * initScale;
    // With a frame 80 wide, initScale 1 and adsSprSize 40 this gives 0.5, and the pulse swings
    // between 0.55 and 0.45. A zero width or scale falls back to 1.
    const float restScale = divisor > 0.0f ? adsSprSize / divisor : 1.0f;
    adsIcon->setScale(restScale);
    engine::RepeatForever* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseQuarticInOut::create(
            engine::ScaleTo::create(kGiftBoxPulseTime, restScale * kGiftBoxLargeFactor)),
        engine::EaseQuarticInOut::create(
            engine::ScaleTo::create(kGiftBoxPulseTime, restScale * kGiftBoxSmallFactor))));
    pulse->setFrameInterval(kGiftBoxPulseFrameInterval);
    adsIcon->runAction(pulse);
}

void UIGroup::rotate() {
    // Has to come before the loop, because getRotatePositionById reads the new rotation from
    // groupData. The views keep their slots and just move.
    groupData.rotate();
    for (int slot = 0; slot < static_cast<int>(blockViews.size()); ++slot) {
        UIBlock* view = blockViews[static_cast<std::size_t>(slot)];
        if (view == nullptr) {
            continue;
        }
        view->setPosition(getRotatePositionById(slot));
        view->resetZOrder();
    }
    GameManager::getInstance()->playEffect(kMoveSound);
    logGroup();
}

void UIGroup::startDraging() {
    // A return motion from stopDraging may still be running and would pull the piece back during
    // the new drag.
    stopAllActions();
    runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kDragMotionTime, kDragScale)));
    GameManager::getInstance()->playEffect(kMoveSound);
}

void UIGroup::stopDraging() {
    for (UIBlock* view : blockViews) {
        if (view != nullptr) {
            // White is the neutral tint, so the blocks show their own colours again.
            view->setColor(engine::Color3B(255, 255, 255));
        }
    }
    stopAllActions();
    runAction(engine::Spawn::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kDragMotionTime, initPosition)),
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kDragMotionTime, initScale))));
    GameManager::getInstance()->playEffect(kMoveSound);
}

void UIGroup::resetZOrder() {
    for (UIBlock* view : blockViews) {
        if (view != nullptr) {
            view->resetZOrder();
        }
    }
}

void UIGroup::logGroup() const {
    engine::Log::print("log group %d", groupData.rotation);
    const int cellCount = matrixSize();
    for (int m = 0; m < cellCount; ++m) {
        const UIBlock* view = getBlockById(m);
        if (view != nullptr) {
            engine::Log::print("%d %d", m, static_cast<int>(view->getBlockInfo().num));
        } else {
            engine::Log::print("%d -", m);
        }
    }
}

float UIGroup::slotPitch() {
    return UIBlock::getBlockSize().width * ResolutionManager::getInstance()->getScaleRatio();
}

// The matrix is centred on the node's origin, so a piece whose width and height differ still turns
// around the same point.
engine::Vec2 UIGroup::positionOfMatrixIndex(int m) const {
    const int width = groupData.width;
    const int height = groupData.height;
    const float pitch = slotPitch();
    return {truncatedOffset(Group::getColIdOf(m, width), width, pitch),
            truncatedOffset(Group::getRowIdOf(m, width), height, pitch)};
}

void UIGroup::setBlockOpacity(uint8_t opacity) {
    for (UIBlock* view : blockViews) {
        if (view != nullptr) {
            view->setOpacity(opacity);
        }
    }
}

void UIGroup::setBadgeVisible(bool visible) {
    if (adsIcon != nullptr) {
        adsIcon->setVisible(visible);
    }
}
