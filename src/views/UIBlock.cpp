// Block view: card face, depth rule and gray look.
#include "views/UIBlock.h"

#include "common/ResolutionManager.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Log.h"

#include <cmath>
#include <cstdio>

namespace {

// The face is raised above the block's origin so the card's bottom meets its cell's bottom.
constexpr float kFaceRaise = 10.0f;
constexpr int kFaceZOrder = 1;
constexpr int kFrontmostZOrder = 100;
constexpr float kWorldUnitsPerZStep = 10.0f;

} // namespace

const engine::Size UIBlock::m_cardSize(97.5f, 117.0f);
const float UIBlock::m_scale = 1.0f;

UIBlock::UIBlock() = default;

UIBlock::~UIBlock() = default;

UIBlock* UIBlock::create(const Block& block) {
    return engine::createObject<UIBlock>(block);
}

UIBlock* UIBlock::create(UIBlock* other) {
    if (other == nullptr) {
        engine::Log::print("UIBlock::create : no block view to copy");
        return nullptr;
    }
    return engine::createObject<UIBlock>(other);
}

bool UIBlock::init(const Block& block) {
    if (!engine::Node::init()) {
        return false;
    }
    blockInfo = block;
    blockBg = nullptr;
    faceNode = nullptr;
    initBlockFace();
    // Fades and tints applied to the block must reach its face.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool UIBlock::init(UIBlock* other) {
    if (other == nullptr) {
        return false;
    }
    return init(other->getBlockInfo());
}

void UIBlock::initBlock() {
    initBlockBg();
    initBlockFace();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void UIBlock::initBlockBg() {
    if (blockBg != nullptr) {
        blockBg->removeFromParent();
        blockBg = nullptr;
    }
}

void UIBlock::initBlockFace() {
    if (faceNode != nullptr) {
        faceNode->removeFromParent();
        faceNode = nullptr;
        // The old face went with its holder; never point at it again.
        spriteFace = nullptr;
    }

    faceNode = engine::Node::create();
    faceNode->setPosition(0.0f, kFaceRaise);
    faceNode->setCascadeOpacityEnabled(true);
    faceNode->setCascadeColorEnabled(true);
    faceNode->setScale(ResolutionManager::getInstance()->getScaleRatio());
    addChild(faceNode, kFaceZOrder);

    if (blockInfo.type == eBlockTypeNone || blockInfo.num == eBlockNumNone) {
        return;
    }
    // The picture depends on the number alone; the block type never selects one.
    char frameName[32];
    std::snprintf(frameName, sizeof(frameName), "Block-Front-%d.png",
                  static_cast<int>(blockInfo.num));
    spriteFace = engine::Sprite::createWithSpriteFrameName(frameName);
    if (spriteFace == nullptr) {
        return;
    }
    faceNode->addChild(spriteFace, kFaceZOrder);
    // Exactly one card wide in the holder, whatever the picture's pixel width.
    const float frameWidth = spriteFace->getContentSize().width;
    if (frameWidth > 0.0f) {
        spriteFace->setScale(m_cardSize.width / frameWidth);
    }
}

void UIBlock::resetZOrder() {
    const engine::Node* parent = getParent();
    const engine::Vec2 world =
        parent != nullptr ? parent->convertToWorldSpace(getPosition()) : getPosition();
    setLocalZOrder(getZOrderByPosition(world));
}

int UIBlock::getZOrderByPosition(const engine::Vec2& worldPosition) {
    // std::lround takes halves away from zero: 25.5 gives 26, -2.5 gives -3.
    return kFrontmostZOrder - static_cast<int>(std::lround(worldPosition.y / kWorldUnitsPerZStep));
}

void UIBlock::tintGray() {
    if (spriteFace != nullptr) {
        spriteFace->setGrayscale(true);
    }
}

bool UIBlock::containThePos(const engine::Vec2& worldPosition) const {
    const engine::Vec2 local = convertToNodeSpace(worldPosition);
    const float halfEdge =
        m_cardSize.width * ResolutionManager::getInstance()->getScaleRatio() / 2.0f;
    return std::fabs(local.x) < halfEdge && std::fabs(local.y) < halfEdge;
}
