// Tests of the action library: what each action does to its node at the start, the middle and
// the end, relative and absolute forms, clones, tags, and actions whose node leaves the scene.
#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// A node with a percentage, as progress nodes have.
class GaugeNode : public Node, public ProgressTarget {
public:
    static GaugeNode* create() { return createObject<GaugeNode>(); }
    float getPercentage() const override { return m_percentage; }
    void setPercentage(float percentage) override { m_percentage = percentage; }

private:
    float m_percentage = 0.0f;
};

// A node that reports its destruction.
class ProbeNode : public Node {
public:
    // The flag belongs to the caller and has to outlive the node, because the destructor writes
    // through the pointer.
    static ProbeNode* create(bool* destroyed) { return createObject<ProbeNode>(destroyed); }
    bool init(bool* destroyed) {
        m_destroyed = destroyed;
        return Node::init();
    }

protected:
    // Writes without a null check, so init() must already have stored a valid pointer. The tests
    // read the flag afterwards instead of touching the probe, whose memory is gone by then.
    ~ProbeNode() override { *m_destroyed = true; }

private:
    bool* m_destroyed = nullptr;
};

// Gives each test a running scene with a single child, node. That child is the 1 which the removal
// tests expect from getChildrenCount() once their probe has gone.
class ActionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is shared by the whole process, so it is reset before the scene is built as
        // well as in TearDown; otherwise state from an earlier test could leak into this one.
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    void TearDown() override { Director::shared().reset(); }

    // Advances the shared Director by dt, times over. Most steps used here are binary fractions
    // such as 0.25 and 0.5, which add up exactly, so a 1 s action ends on the tick where the test
    // expects it.
    static void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Director::shared().tick(dt);
        }
    }

    Scene* scene = nullptr;
    // A plain pointer that holds no reference. A test that has this node removed and still wants
    // to read it must retain it first.
    Node* node = nullptr;
};

// For points along the way, where interpolation may round. End positions are mostly compared
// exactly instead, since an action should land on its target and not merely near it.
void expectVec2Near(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// ---- Moves ----

struct PathCase {
    const char* name;
    // A factory rather than a finished action, so that each row builds its action just before
    // running it. The lambdas return different action types, which convert to the common base
    // pointer.
    std::function<ActionInterval*()> make;
    Vec2 atQuarter;
    Vec2 atHalf;
    Vec2 atEnd;
};

TEST_F(ActionLibraryTest, PathActionsFollowTheirPathFromWhereTheNodeStarts) {
    // Every path starts at (10, 20) and lasts 1 s.
    const PathCase cases[] = {
        {"MoveTo",
         [] { return MoveTo::create(1.0f, Vec2(110.0f, 220.0f)); },
         {35.0f, 70.0f},
         {60.0f, 120.0f},
         {110.0f, 220.0f}},
        {"MoveBy",
         [] { return MoveBy::create(1.0f, Vec2(100.0f, -40.0f)); },
         {35.0f, 10.0f},
         {60.0f, 0.0f},
         {110.0f, -20.0f}},
        // Two hops of 50: the top of the first hop at 1/4, touching down at 1/2.
        {"JumpTo",
         [] { return JumpTo::create(1.0f, Vec2(90.0f, 20.0f), 50.0f, 2); },
         {30.0f, 70.0f},
         {50.0f, 20.0f},
         {90.0f, 20.0f}},
        // (1-t)^3 P0 + 3 (1-t)^2 t C1 + 3 (1-t) t^2 C2 + t^3 P3.
        {"BezierTo",
         [] {
             // Control points and end point are absolute. At t = 0.25 the weights are 0.421875,
             // 0.421875, 0.140625 and 0.015625, so x = 4.21875 + 4.21875 + 14.0625 + 1.5625 =
             // 24.0625.
             return BezierTo::create(1.0f, Vec2(10.0f, 100.0f), Vec2(100.0f, 100.0f),
                                     Vec2(100.0f, 20.0f));
         },
         {24.0625f, 65.0f},
         {55.0f, 80.0f},
         {100.0f, 20.0f}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one node, so the end position of the previous row must be overwritten
        // before the next action starts.
        node->setPosition(10.0f, 20.0f);
        node->runAction(c.make());
        // Running an action does not move the node yet; the first tick does, and that tick counts
        // with its full 0.25 s.
        EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f));
        tick(0.25f);
        expectVec2Near(node->getPosition(), c.atQuarter);
        tick(0.25f);
        expectVec2Near(node->getPosition(), c.atHalf);
        tick(0.5f);
        EXPECT_EQ(node->getPosition(), c.atEnd);
        // The finished action has to be gone within the tick that completes it, or it would still
        // be on the node when the next row starts.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionLibraryTest, ByIsRelativeToWhereTheNodeIsWhenItStartsAndToIsNot) {
    // Run twice one after the other: the move by goes twice as far, the move to stays.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)),
                                     MoveBy::create(0.5f, Vec2(30.0f, 0.0f))));
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(30.0f, 0.0f)),
                                      MoveTo::create(0.5f, Vec2(30.0f, 0.0f))));
    // The second action of each sequence starts where the first one ended: the move by goes from
    // 30 to 60, while the move to is already at 30 and has no distance left.
    tick(0.5f, 2);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(other->getPositionX(), 30.0f);
}

TEST_F(ActionLibraryTest, AMoveCarriesOnFromWhereSomethingElsePutTheNode) {
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    tick(0.5f);
    // Half of the 100 points are done here. The move has to add its progress since the last tick
    // to the current position; writing start plus progress would end at (100, 0) instead of (550,
    // 10).
    node->setPosition(500.0f, 10.0f);
    tick(0.5f);
    // The rest of the path (50 points) runs on from the new place instead of snapping back.
    EXPECT_EQ(node->getPosition(), Vec2(550.0f, 10.0f));
}

TEST_F(ActionLibraryTest, MovesInASpawnAddUp) {
    // Both moves change the same position in the same tick. They add up because each contributes
    // just its own step; if each wrote a whole position, the later one would wipe out the other's
    // axis.
    node->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)),
                                  MoveBy::create(1.0f, Vec2(0.0f, 50.0f))));
    tick(0.5f);
    expectVec2Near(node->getPosition(), {50.0f, 25.0f});
    tick(0.5f);
    expectVec2Near(node->getPosition(), {100.0f, 50.0f});
}

// ---- Scale, rotation, opacity, progress ----

TEST_F(ActionLibraryTest, ScaleToReachesUniformAndPerAxisScales) {
    // Unequal start scales show that each axis has its own range: x goes from 1 to 3 with 2
    // halfway, y from 2 to 0.5 with 1.25 halfway.
    node->setScale(1.0f, 2.0f);
    node->runAction(ScaleTo::create(1.0f, 3.0f, 0.5f));
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.25f);
    tick(0.5f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getScaleY(), 0.5f);

    // The single value applies to both axes, and the start is the scale left by the first action:
    // x runs from 3 to 1, y from 0.5 to 1.
    node->runAction(ScaleTo::create(0.5f, 1.0f));
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.75f);
    tick(0.25f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
}

TEST_F(ActionLibraryTest, RotateToTurnsTheShortWayAndEndsOnTheAngleAskedFor) {
    // From 0 to 270 the short way is -90, so halfway is -45, the same angle as 315. From 720 to 90
    // the two whole turns are dropped and halfway is 45.
    const struct {
        float from;
        float to;
        float atHalf;
    } cases[] = {
        {0.0f, -5.0f, -2.5f},   {-5.0f, 5.0f, 0.0f},    {350.0f, 10.0f, 360.0f},
        {0.0f, 270.0f, 315.0f}, {720.0f, 90.0f, 45.0f}, {10.0f, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        tick(0.5f);
        // Compared modulo a full turn: the node may count the start as an equivalent angle.
        const float half = std::remainder(node->getRotation() - c.atHalf, 360.0f);
        // std::remainder gives the signed distance to the nearest full turn, between -180 and 180,
        // so -45 and 315 both compare as equal to 315.
        EXPECT_NEAR(half, 0.0f, 1e-3f) << node->getRotation();
        tick(0.5f);
        // No modulo here: the end must be the number passed in, so a turn from 0 to 270 finishes
        // at 270 and not at -90.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionLibraryTest, RotateByTurnsByTheAngleFromTheStartIncludingWholeTurns) {
    node->setRotation(30.0f);
    // Unlike RotateTo, the angle is not reduced to the short way. A quarter of -720 is -180,
    // giving 30 - 180 = -150, and the end is 30 - 720 = -690.
    node->runAction(RotateBy::create(1.0f, -720.0f));
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), -150.0f);
    tick(0.75f);
    EXPECT_FLOAT_EQ(node->getRotation(), -690.0f);
}

TEST_F(ActionLibraryTest, FadesGoFromTheCurrentOpacity) {
    // Opacity is a whole number, so the halfway values also pin the rounding: 0 to 201 passes
    // 100.5 and must read 101. FadeIn starts at the current 55, not at 0, which puts its middle at
    // 155.
    const struct {
        const char* name;
        std::function<ActionInterval*()> make;
        uint8_t from;
        uint8_t atHalf;
        uint8_t atEnd;
    } cases[] = {
        {"FadeTo", [] { return FadeTo::create(1.0f, 100); }, 200, 150, 100},
        {"FadeTo up", [] { return FadeTo::create(1.0f, 201); }, 0, 101, 201},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, 55, 155, 255},
        {"FadeOut", [] { return FadeOut::create(1.0f); }, 200, 100, 0},
        {"FadeOut from 0", [] { return FadeOut::create(1.0f); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOpacity(c.from);
        node->runAction(c.make());
        EXPECT_EQ(node->getOpacity(), c.from);
        tick(0.5f);
        EXPECT_EQ(node->getOpacity(), c.atHalf);
        tick(0.5f);
        EXPECT_EQ(node->getOpacity(), c.atEnd);
    }
}

TEST_F(ActionLibraryTest, ProgressToDrivesThePercentageOfAProgressNode) {
    GaugeNode* gauge = GaugeNode::create();
    scene->addChild(gauge);
    gauge->setPercentage(30.0f);
    gauge->runAction(ProgressTo::create(0.4f, 80.0f));
    tick(0.2f);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 55.0f);
    tick(0.2f);
    EXPECT_EQ(gauge->getPercentage(), 80.0f);
}

TEST_F(ActionLibraryTest, ProgressToOnAPlainNodeOnlyTakesItsTime) {
    bool done = false;
    // A plain node has no percentage to drive. The callback behind the ProgressTo shows that the
    // action still takes its 0.5 s and then lets the sequence go on.
    node->runAction(
        Sequence::create(ProgressTo::create(0.5f, 0.0f), CallFunc::create([&] { done = true; })));
    tick(0.25f, 2);
    EXPECT_TRUE(done);
}

TEST_F(ActionLibraryTest, ShowAndHideSwitchVisibilityWhenReached) {
    // Hide takes effect on the first tick, not when the sequence is run, and uses up no time. The
    // delay therefore ends at 0.5 s, and Show runs in that same tick.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()));
    EXPECT_TRUE(node->isVisible());
    tick(0.25f);
    EXPECT_FALSE(node->isVisible());
    tick(0.25f);
    EXPECT_TRUE(node->isVisible());
}

// ---- Construction ----

TEST_F(ActionLibraryTest, NegativeDurationsAreRefused) {
    const std::pair<const char*, std::function<Action*()>> cases[] = {
        {"MoveTo", [] { return MoveTo::create(-1.0f, Vec2()); }},
        {"MoveBy", [] { return MoveBy::create(-1.0f, Vec2()); }},
        {"JumpTo", [] { return JumpTo::create(-1.0f, Vec2(), 10.0f, 1); }},
        {"BezierTo", [] { return BezierTo::create(-1.0f, Vec2(), Vec2(), Vec2()); }},
        {"ScaleTo", [] { return ScaleTo::create(-1.0f, 2.0f); }},
        {"ScaleTo x/y", [] { return ScaleTo::create(-1.0f, 2.0f, 3.0f); }},
        {"RotateTo", [] { return RotateTo::create(-1.0f, 90.0f); }},
        {"RotateBy", [] { return RotateBy::create(-1.0f, 90.0f); }},
        {"FadeTo", [] { return FadeTo::create(-1.0f, 100); }},
        {"FadeIn", [] { return FadeIn::create(-1.0f); }},
        {"FadeOut", [] { return FadeOut::create(-1.0f); }},
        {"ProgressTo", [] { return ProgressTo::create(-1.0f, 50.0f); }},
    };
    // A refused action comes back as nullptr from create(), so callers can test the result before
    // running it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.second(), nullptr) << c.first;
    }
}

TEST_F(ActionLibraryTest, OtherBadInputIsRefused) {
    // A negative jump count is refused, whereas zero is valid and has its own test below.
    EXPECT_EQ(JumpTo::create(1.0f, Vec2(), 10.0f, -1), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    // The second argument must be above zero: 0 and -0.3 are refused, while the clone test further
    // down uses 0.45.
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1.0f, Vec2()), 0.0f), nullptr);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1.0f, Vec2()), -0.3f), nullptr);
}

TEST_F(ActionLibraryTest, ZeroJumpsIsAStraightMove) {
    // With no hops the height of 80 must have no effect, so y is still 0 at the middle of the
    // path.
    node->runAction(JumpTo::create(1.0f, Vec2(100.0f, 0.0f), 80.0f, 0));
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 0.0f));
}

TEST_F(ActionLibraryTest, ACloneIsAFreshCopyWithTheSameEffect) {
    FadeTo* fade = FadeTo::create(1.0f, 0);
    ActionInterval* move = EaseSineOut::create(MoveBy::create(1.0f, Vec2(40.0f, 0.0f)));
    node->runAction(fade);
    node->runAction(move);
    tick(0.5f);

    // Cloned halfway through: the copies start from the beginning on their own node.
    Node* other = Node::create();
    scene->addChild(other);
    // The originals are half done at this point. A clone that copied progress as well as
    // parameters would start its node partway through the effect.
    other->runAction(fade->clone());
    other->runAction(move->clone());
    EXPECT_EQ(other->getOpacity(), 255);
    EXPECT_EQ(other->getPosition(), Vec2());
    tick(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getPositionX(), 40.0f);
    // Halfway from 255 to 0 is 127.5, rounded up to 128. The eased move is at 40 * sin(45
    // degrees), about 28.28, which shows that the clone kept the easing and not just the inner
    // move.
    EXPECT_EQ(other->getOpacity(), 128);
    EXPECT_NEAR(other->getPositionX(), 40.0f * std::sin(3.14159265f / 4.0f), 1e-3f);
    tick(0.5f);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(other->getPositionX(), 40.0f);
}

TEST_F(ActionLibraryTest, ClonesKeepEveryParameter) {
    // Each action and its clone, run side by side from the same start, agree at every tick.
    const std::pair<const char*, std::function<ActionInterval*()>> cases[] = {
        {"JumpTo", [] { return JumpTo::create(1.0f, Vec2(50.0f, 10.0f), 30.0f, 3); }},
        {"BezierTo",
         [] { return BezierTo::create(1.0f, Vec2(0.0f, 90.0f), Vec2(60.0f, -20.0f), Vec2(9, 9)); }},
        {"EaseElasticOut",
         [] { return EaseElasticOut::create(MoveTo::create(1.0f, Vec2(80.0f, 0.0f)), 0.45f); }},
        {"Sequence", [] {
             return Sequence::create(RotateTo::create(0.5f, 90.0f), ScaleTo::create(0.5f, 2, 3));
         }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Fresh nodes for each row, so both start from the same defaults and nothing carries over
        // from the previous action.
        Node* a = Node::create();
        Node* b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
        ActionInterval* original = c.second();
        a->runAction(original);
        // Cloned after the original has been started but before any tick, so the two run in step
        // from time 0.
        b->runAction(original->clone());
        // Five ticks of 0.2 s cover the 1 s duration. In the Sequence row the change from rotation
        // to scale at 0.5 s falls inside the third tick, so the handover of leftover time is
        // compared too.
        for (int i = 0; i < 5; ++i) {
            tick(0.2f);
            EXPECT_EQ(a->getPosition(), b->getPosition()) << i;
            EXPECT_EQ(a->getRotation(), b->getRotation()) << i;
            EXPECT_EQ(a->getScaleY(), b->getScaleY()) << i;
        }
    }
}

// ---- Tags and stopping ----

TEST_F(ActionLibraryTest, StopActionByTagStopsThatActionAndLeavesTheRest) {
    Action* move = MoveBy::create(1.0f, Vec2(100.0f, 0.0f));
    move->setTag(7);
    Action* fade = FadeOut::create(1.0f);
    fade->setTag(8);
    node->runAction(move);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), move);
    tick(0.5f);
    // Stopping leaves the node where it is: the move has covered 50 of its 100 points and x stays
    // there, while the fade runs on to 0.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), fade);
    tick(0.5f);
    EXPECT_EQ(node->getPositionX(), 50.0f);
    EXPECT_EQ(node->getOpacity(), 0);
}

// ---- Nodes that leave ----

TEST_F(ActionLibraryTest, ANodeRemovedByItsOwnCallbackStopsItsSequenceAndIsFreed) {
    bool destroyed = false;
    bool afterwards = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    scene->addChild(probe);
    probe->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([probe] { probe->removeFromParent(); }),
        CallFunc::create([&] { afterwards = true; }), MoveBy::create(1.0f, Vec2(10.0f, 0.0f))));
    // One tick covers more than the 0.1 s delay, so the same step that removes the node would
    // otherwise go on to the next callback. The sequence must notice the removal while it is still
    // running.
    tick(0.2f);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(afterwards);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // A further tick after the node is gone: the Director must no longer reach the freed node or
    // its sequence.
    tick(0.2f);
}

TEST_F(ActionLibraryTest, RemoveSelfRemovesTheNodeWhenReachedEvenAsItsLastReference) {
    bool destroyed = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    scene->addChild(probe);
    probe->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
    tick(0.25f);
    EXPECT_EQ(probe->getParent(), scene);
    // Ends the fade and reaches RemoveSelf in the same tick. The scene held the last reference, so
    // probe dangles from here on and just the flag may be read.
    tick(0.25f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionLibraryTest, RemoveSelfCleansUpTheNodesOtherActions) {
    bool called = false;
    // Keeps the node alive after RemoveSelf takes it out of the scene, so that its parent and
    // action count can still be read. The release at the end balances this.
    node->retain();
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { called = true; })));
    node->runAction(RemoveSelf::create());
    tick(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Total time is now 0.6 s, past the 0.5 s delay, so the callback would have fired if its
    // sequence had survived the removal.
    tick(0.5f);
    EXPECT_FALSE(called);
    node->release();
}

TEST_F(ActionLibraryTest, RemoveSelfOnANodeWithoutParentLeavesItAlone) {
    // Out of the scene an action never steps, so this is driven by hand.
    RefPtr<Node> loose(Node::create());
    // Read before the action starts, so the comparison at the end shows that the action neither
    // kept an extra reference nor dropped one that belongs to the RefPtr.
    const unsigned int references = loose->getReferenceCount();
    RemoveSelf* remove = RemoveSelf::create();
    remove->startWithTarget(loose.get());
    remove->step(0.0f);
    EXPECT_TRUE(remove->isDone());
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(loose->getReferenceCount(), references);
}

TEST_F(ActionLibraryTest, ActionsSurviveARemovalWithoutCleanupAndResumeWhenReAdded) {
    Node* oldParent = Node::create();
    Node* newParent = Node::create();
    scene->addChild(oldParent);
    scene->addChild(newParent);
    Node* mover = Node::create();
    oldParent->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    mover->runAction(FadeTo::create(1.0f, 55));
    tick(0.5f);

    // The old parent's reference goes away with the removal, so the test holds its own until the
    // new parent has taken over. Releasing before addChild could free the node.
    mover->retain();
    // Passing false leaves the actions attached to the node, unlike the removal by RemoveSelf,
    // which clears them.
    mover->removeFromParentAndCleanup(false);
    // Out of the scene the actions wait.
    tick(0.25f);
    EXPECT_EQ(mover->getPositionX(), 50.0f);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 2u);
    newParent->addChild(mover);
    mover->release();
    // Half of the move remains, 50 points over 0.5 s. It continues from the new place, giving 225
    // after 0.25 s and 250 at the end; the 0.25 s spent outside the scene does not count.
    mover->setPosition(200.0f, 0.0f);

    tick(0.25f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 225.0f);
    tick(0.25f);
    EXPECT_EQ(mover->getPositionX(), 250.0f);
    EXPECT_EQ(mover->getOpacity(), 55);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
}

} // namespace
