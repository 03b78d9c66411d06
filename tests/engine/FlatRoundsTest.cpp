// Tests of a repeat that steps a sequence of plain moves, scales and fades flat: it must put a
// node where the sequence's own objects put it on every tick (positions, scales, opacities)
// over uneven ticks, rounds shorter than a tick, outside moves, stops and restarts; and only
// the sequences it can copy exactly are stepped that way.
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A busy decorative loop: every kind, eased (one overshooting) and bare, per-axis scales.
std::vector<FiniteTimeAction*> busyChildren() {
    return {EaseSineInOut::create(MoveBy::create(0.6f, Vec2(43.0f, 25.0f))),
            EaseBackOut::create(ScaleTo::create(0.4f, 1.3f, 0.8f)),
            EaseExponentialOut::create(FadeTo::create(0.5f, 90)),
            MoveBy::create(0.35f, Vec2(-43.0f, -25.0f)),
            ScaleTo::create(0.25f, 1.0f),
            FadeIn::create(0.2f),
            EaseBackOut::create(FadeOut::create(0.3f)),
            EaseSineInOut::create(FadeTo::create(0.15f, 255))};
}

// Rounds shorter than a tick, and a zero-length round, which ends once per tick.
std::vector<FiniteTimeAction*> shortChildren() {
    return {MoveBy::create(0.02f, Vec2(1.0f, 2.0f)),
            EaseBackOut::create(ScaleTo::create(0.01f, 2.0f)), FadeTo::create(0.03f, 10)};
}
std::vector<FiniteTimeAction*> zeroLengthChildren() {
    return {MoveBy::create(0.0f, Vec2(1.0f, 0.0f)), ScaleTo::create(0.0f, 1.5f)};
}

class FlatRoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        flatNode = addNode();
        objectNode = addNode();
    }
    void TearDown() override { Director::shared().reset(); }

    Node* addNode() {
        Node* node = Node::create();
        node->setPosition(10.0f, 20.0f);
        node->setOpacity(200);
        scene->addChild(node);
        return node;
    }

    // The same loop on both nodes: flat on one; on the other a zero-length wait at the end,
    // which changes no value or time but keeps the repeat on the sequence's objects.
    void runBoth(const std::vector<FiniteTimeAction*>& children) {
        flat = RepeatForever::create(Sequence::create(children));
        std::vector<FiniteTimeAction*> copies;
        for (const FiniteTimeAction* child : children) {
            copies.push_back(child->clone());
        }
        copies.push_back(DelayTime::create(0.0f));
        objects = RepeatForever::create(Sequence::create(copies));
        ASSERT_TRUE(flat->isSteppedFlat());
        ASSERT_FALSE(objects->isSteppedFlat());
        flatNode->runAction(flat);
        objectNode->runAction(objects);
    }

    // Ticks and checks after each that both nodes show the same values, bit for bit.
    void tickAndCompare(const std::vector<float>& ticks) {
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            Director::shared().tick(ticks[i]);
            SCOPED_TRACE("tick " + std::to_string(i));
            expectSameValues();
        }
    }

    void expectSameValues() const {
        EXPECT_EQ(flatNode->getPositionX(), objectNode->getPositionX());
        EXPECT_EQ(flatNode->getPositionY(), objectNode->getPositionY());
        EXPECT_EQ(flatNode->getScaleX(), objectNode->getScaleX());
        EXPECT_EQ(flatNode->getScaleY(), objectNode->getScaleY());
        EXPECT_EQ(flatNode->getOpacity(), objectNode->getOpacity());
    }

    static std::vector<float> repeated(float dt, int count) {
        return std::vector<float>(static_cast<std::size_t>(count), dt);
    }

    Scene* scene = nullptr;
    Node* flatNode = nullptr;
    Node* objectNode = nullptr;
    RepeatForever* flat = nullptr;
    RepeatForever* objects = nullptr;
};

TEST_F(FlatRoundsTest, EveryTickShowsWhatTheSequenceObjectsShowOverManyRounds) {
    // Uneven frames: steady, slow, several segments in one tick, more than a round in one.
    std::vector<float> uneven;
    for (int i = 0; i < 300; ++i) {
        uneven.push_back(i % 7 == 0 ? 0.25f : (i % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f));
    }
    uneven.push_back(3.7f);
    uneven.push_back(0.0f);
    const struct {
        const char* name;
        std::vector<FiniteTimeAction*> (*children)();
        std::vector<float> ticks;
    } cases[] = {
        {"busy at 60 fps", busyChildren, repeated(1.0f / 60.0f, 600)},
        {"busy, uneven ticks", busyChildren, uneven},
        {"rounds shorter than a tick", shortChildren, repeated(0.25f, 40)},
        {"zero-length rounds", zeroLengthChildren, repeated(1.0f / 60.0f, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        runBoth(c.children());
        tickAndCompare(c.ticks);
        TearDown();
    }
}

TEST_F(FlatRoundsTest, AnOutsideMoveShiftsTheRestOfTheFlatPathAsItDoesTheObjects) {
    runBoth(busyChildren());
    tickAndCompare(repeated(1.0f / 60.0f, 20));
    // In the middle of the first move, as a re-parent or a second action would.
    flatNode->setPosition(flatNode->getPosition() + Vec2(5.0f, -7.0f));
    objectNode->setPosition(objectNode->getPosition() + Vec2(5.0f, -7.0f));
    tickAndCompare(repeated(1.0f / 60.0f, 400));
}

TEST_F(FlatRoundsTest, AStopMidRoundLeavesTheNodeAndARestartGoesOnTheSame) {
    runBoth(busyChildren());
    tickAndCompare(repeated(1.0f / 60.0f, 77));
    // Copied before the stop, which lets the running ones go, and held over the ticks.
    RepeatForever* flatAgain = flat->clone();
    RepeatForever* objectsAgain = objects->clone();
    flatAgain->retain();
    objectsAgain->retain();
    flatNode->stopAction(flat);
    objectNode->stopAction(objects);
    EXPECT_EQ(flatNode->getNumberOfRunningActions(), 0u);
    const Vec2 stoppedAt = flatNode->getPosition();
    tickAndCompare(repeated(1.0f / 60.0f, 10));
    EXPECT_EQ(flatNode->getPosition(), stoppedAt);

    // A fresh copy of each starts a new round from wherever the stop left the node.
    EXPECT_TRUE(flatAgain->isSteppedFlat());
    flatNode->runAction(flatAgain);
    objectNode->runAction(objectsAgain);
    flatAgain->release();
    objectsAgain->release();
    tickAndCompare(repeated(1.0f / 60.0f, 300));
}

TEST_F(FlatRoundsTest, PausedOrHiddenTheFlatLoopWaitsAndGoesOnFromWhereItWas) {
    runBoth(busyChildren());
    tickAndCompare(repeated(1.0f / 60.0f, 40));
    flatNode->pause();
    objectNode->pause();
    const Vec2 pausedAt = flatNode->getPosition();
    tickAndCompare(repeated(1.0f / 60.0f, 15));
    EXPECT_EQ(flatNode->getPosition(), pausedAt);
    flatNode->resume();
    objectNode->resume();
    tickAndCompare(repeated(1.0f / 60.0f, 40));

    flatNode->setVisible(false);
    objectNode->setVisible(false);
    const Vec2 hiddenAt = flatNode->getPosition();
    tickAndCompare(repeated(1.0f / 60.0f, 15));
    EXPECT_EQ(flatNode->getPosition(), hiddenAt);
    flatNode->setVisible(true);
    objectNode->setVisible(true);
    tickAndCompare(repeated(1.0f / 60.0f, 100));
}

TEST_F(FlatRoundsTest, TheRepeatStillNamesItsSequenceAndItsChildren) {
    std::vector<FiniteTimeAction*> children = busyChildren();
    Sequence* sequence = Sequence::create(children);
    RepeatForever* repeat = RepeatForever::create(sequence);
    repeat->setTag(7);
    flatNode->runAction(repeat);
    Director::shared().tick(1.0f / 60.0f);
    EXPECT_EQ(flatNode->getActionByTag(7), repeat);
    EXPECT_EQ(repeat->getInnerAction(), sequence);
    EXPECT_EQ(sequence->getActions(), children);
    // No wait in a flat loop: it needs every frame.
    EXPECT_EQ(repeat->secondsUntilNextFrame(), 0.0);
    EXPECT_EQ(Director::shared().getActionManager().secondsUntilNextFrame(), 0.0);
}

TEST_F(FlatRoundsTest, OnlyPlainMovesScalesAndFadesAreSteppedFlat) {
    const struct {
        const char* name;
        FiniteTimeAction* odd;
    } cases[] = {
        {"a call", CallFunc::create([] {})},
        {"a wait", DelayTime::create(0.2f)},
        {"a rotation", RotateBy::create(0.2f, 30.0f)},
        {"a nested sequence", Sequence::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)))},
        {"an eased rotation", EaseSineInOut::create(RotateBy::create(0.2f, 30.0f))},
        {"an elastic easing", EaseElasticOut::create(MoveBy::create(0.2f, Vec2(1.0f, 0.0f)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RepeatForever* repeat =
            RepeatForever::create(Sequence::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)), c.odd));
        EXPECT_FALSE(repeat->isSteppedFlat());
    }
    EXPECT_TRUE(RepeatForever::create(Sequence::create(busyChildren()))->isSteppedFlat());
    // A repeat of a single move is not a sequence: it runs through the move itself.
    EXPECT_FALSE(RepeatForever::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)))->isSteppedFlat());
}

} // namespace
