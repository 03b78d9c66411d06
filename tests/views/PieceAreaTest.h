// Shared set-up of the queue and gift-slot tests: a running scene with the effects node, a drag
// layer, a switch for whether a rewarded video is ready, and pieces written as their numbers.
#pragma once

#include "effects/UIEffect.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "model/Group.h"
#include "platform/AdmobHelper.h"
#include "support/SceneHarness.h"
#include "support/VideoReadyFake.h"
#include "views/UIGroup.h"

#include <vector>

namespace pieceareatest {

// A block carrying `number`: 8 is a line block, 9 a golden one, anything else an ordinary one.
inline Block blockOf(int number) {
    const EBlockType type = number == eBlockNumLine     ? eBlockTypeLine
                            : number == eBlockNumGolden ? eBlockTypeGolden
                                                        : eBlockTypeNormal;
    return Block(type, static_cast<EBlockNum>(number));
}

// A piece of the given numbers in the lowest slots (a domino, never a diagonal), sized.
inline Group pieceOf(const std::vector<int>& numbers, bool isAds = false) {
    Group group;
    for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
        group.setBlockAt(blockOf(numbers[static_cast<std::size_t>(i)]), i);
    }
    group.isAds = isAds;
    group.init(group);
    return group;
}

inline std::vector<int> numbersOf(const Group& group) {
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        if (!group[i].isInvalidBlock()) {
            numbers.push_back(group[i].num);
        }
    }
    return numbers;
}

class PieceAreaTest : public testsupport::SceneHarness {
protected:
    void SetUp() override {
        SceneHarness::SetUp();
        AdmobHelper::destroyInstanceForTests();
        testsupport::fakeVideoReady([this] { return videoReady; });
        effects = UIEffect::create();
        ASSERT_NE(effects, nullptr);
        scene->addChild(effects, 10);
        dragLayer = engine::Node::create();
        scene->addChild(dragLayer, 20);
    }

    void TearDown() override {
        AdmobHelper::destroyInstanceForTests();
        SceneHarness::TearDown();
    }

    void setVideoReady(bool ready) { videoReady = ready; }

    // What the game layer does on the first move of a drag: the piece leaves its area for the
    // drag layer with its actions running.
    void drag(UIGroup* piece) {
        engine::Node* area = piece->getParent();
        const engine::Vec2 world = area->convertToWorldSpace(piece->getPosition());
        piece->retain();
        piece->removeFromParentAndCleanup(false);
        dragLayer->addChild(piece);
        piece->release();
        piece->setPosition(dragLayer->convertToNodeSpace(world));
        piece->startDraging();
    }

    // The badge is the piece's child at z-order 150.
    static engine::Sprite* badgeOf(const UIGroup* piece) {
        for (engine::Node* child : piece->getChildren()) {
            if (child->getLocalZOrder() == 150) {
                return dynamic_cast<engine::Sprite*>(child);
            }
        }
        return nullptr;
    }

    UIEffect* effects = nullptr;
    engine::Node* dragLayer = nullptr;

private:
    bool videoReady = false;
};

} // namespace pieceareatest
