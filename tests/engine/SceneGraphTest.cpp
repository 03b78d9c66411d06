// The scene graph: child order, lookup, transforms, cascading opacity and colour, and
// ownership through retain counts, the autorelease pool, removal and re-parenting.
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;

// Counts destructions so tests can see exactly when a node dies.
class TrackedNode : public Node {
public:
    // The caller gets a pointer it does not own. The counter must outlive the node: counters here
    // are locals of a test body, gone before TearDown runs, so a test has to see its tracked nodes
    // die before it returns.
    static TrackedNode* create(int* deaths) {
        auto* node = new TrackedNode();
        node->m_deaths = deaths;
        // Hands the creation reference to the pool, which drops it at the end of the next tick. A
        // node that nothing else has retained by then dies there.
        node->autorelease();
        return node;
    }

protected:
    // Protected, so a node can't live on the stack or be deleted by a test; it dies only when its
    // last reference is released, which is the event being counted.
    ~TrackedNode() override {
        if (m_deaths != nullptr) {
            ++*m_deaths;
        }
    }

private:
    int* m_deaths = nullptr;
};

// Gives each test a running scene of its own on the shared Director. The scene pointer doesn't
// own: the Director keeps the scene alive across ticks, so it must not be used after a reset.
class SceneGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is one object for the whole process, so it is cleared before a test as well
        // as after, and nothing run earlier can leak in.
        Director::shared().reset();
        scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().reset(); }

    // The default step is a sixtieth of a second, and the delays below are chosen against it: 0.05
    // s is three ticks and 0.1 s is six.
    void tick(float dt = 1.0f / 60.0f) { Director::shared().tick(dt); }

    std::vector<std::string> childNames(const Node* parent) const {
        std::vector<std::string> names;
        for (const Node* child : parent->getChildren()) {
            names.push_back(child->getName());
        }
        return names;
    }

    engine::Scene* scene = nullptr;
};

// Rotation goes through floating-point sines and cosines, so points are compared within a
// thousandth, not exactly. Both checks are non-fatal, so a wrong x doesn't hide a wrong y.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(SceneGraphTest, ChildrenAreOrderedByZOrderThenByArrival) {
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(Node::create(), 2, "b2");
    parent->addChild(Node::create(), -1, "m1");
    parent->addChild(Node::create(), 2, "c2");
    parent->addChild(Node::create(), 0, "a0");
    // Read with no tick since the last add, so the child list has to be in order whenever it is
    // asked for, not only after a frame.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"m1", "a0", "b2", "c2"}));

    // A new z-order counts as a new arrival among equals.
    parent->getChildByName("b2")->setLocalZOrder(3);
    parent->getChildByName("b2")->setLocalZOrder(2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"m1", "a0", "c2", "b2"}));
}

// Both "same" children have z-order 0, so arrival decides which one is found. The grandchild stays
// unfound because the search doesn't descend.
TEST_F(SceneGraphTest, LookupByNameAndTagFindsTheFirstDirectChild) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* grandChild = Node::create();
    parent->addChild(first, 0, "same");
    parent->addChild(second, 0, "same");
    first->addChild(grandChild, 0, "deep");
    EXPECT_EQ(parent->getChildByName("same"), first);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);

    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    // The two children added by name were never given a tag and so carry the invalid one; asking
    // for it must still match nothing.
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
}

TEST_F(SceneGraphTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // Capturing starts after the valid add, so the three lines counted at the end belong to the
    // three refusals: a child that has a parent, a null and a node added to itself.
    testsupport::LogCapture log;
    b->addChild(child);
    b->addChild(nullptr);
    a->addChild(a);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(log.lines().size(), 3u);
}

// The anchor (20, 10) lands at (10, 0) in the parent, then at 100 + 2 * 10 = 120 and 200 + 0 = 200
// in the world. The right edge's middle is 20 to the right of the anchor; turned clockwise with y
// pointing up it is 20 below, and doubled by the parent 40 below, hence 160.
TEST_F(SceneGraphTest, TransformsComposePositionRotationScaleAndAnchor) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    scene->addChild(parent);

    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90); // clockwise
    parent->addChild(child);

    // The child's centre sits at its position; its right edge turns to point down.
    expectNear(child->convertToWorldSpace({20, 10}), {120, 200});
    expectNear(child->convertToWorldSpace({40, 10}), {120, 160});
    expectNear(child->convertToNodeSpace({120, 160}), {40, 10});
    // The AR variants measure from the anchor point instead of the lower left corner, so the
    // origin here is the same place as (20, 10) above.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {120, 200});
    expectNear(child->convertToNodeSpaceAR({120, 200}), {0, 0});

    // The box is in the parent's space: the quarter turn swaps 40 by 20 into 20 by 40, and the
    // parent's scale of 2 doesn't enter.
    const engine::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 40.0f, 1e-3f);
}

TEST_F(SceneGraphTest, NameTagAndAdditionalTransformReadAsUnsetUntilEachIsSet) {
    // Kept apart from the node's frame fields and made on first use: setting one leaves the
    // others reading as never set.
    Node* node = Node::create();
    EXPECT_EQ(node->getName(), "");
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    EXPECT_EQ(node->getAdditionalTransform(), engine::AffineTransform::identity());
    node->setName("badge");
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    EXPECT_EQ(node->getAdditionalTransform(), engine::AffineTransform::identity());
    node->setTag(7);
    const engine::AffineTransform shift = engine::AffineTransform::translation(5, -2);
    node->setAdditionalTransform(&shift);
    EXPECT_EQ(node->getAdditionalTransform(), shift);
    // Null clears the transform alone; the name and tag set earlier must survive it, as the checks
    // below show.
    node->setAdditionalTransform(nullptr);
    EXPECT_EQ(node->getAdditionalTransform(), engine::AffineTransform::identity());
    EXPECT_EQ(node->getName(), "badge");
    EXPECT_EQ(node->getTag(), 7);

    Node* other = Node::create();
    // Clearing a transform that was never set must not count as setting one.
    other->setAdditionalTransform(nullptr);
    EXPECT_FALSE(other->hasAdditionalTransform());
    EXPECT_EQ(other->getName(), "");
}

TEST_F(SceneGraphTest, AdditionalTransformMovesWithoutTouchingTheNodeFields) {
    Node* node = Node::create();
    node->setPosition(50, 50);
    node->setScale(3.0f);
    scene->addChild(node);
    const engine::AffineTransform shift = engine::AffineTransform::translation(5, -2);
    // Applied after the node's own scale and position: 50 + 5 = 55 and 50 - 2 = 48. Scaled by 3
    // first, the point would land at (65, 44).
    node->setAdditionalTransform(&shift);
    // The offset is in the parent's space: not multiplied by the node's own scale.
    expectNear(node->convertToWorldSpace({0, 0}), {55, 48});
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
    node->setAdditionalTransform(nullptr);
    EXPECT_FALSE(node->hasAdditionalTransform());
    expectNear(node->convertToWorldSpace({0, 0}), {50, 50});
}

// A zero scale has no inverse, and dividing by its determinant would give infinities or NaN. Only
// finiteness is asked for, not a particular point; isfinite rejects NaN too.
TEST_F(SceneGraphTest, ZeroScaleDoesNotProduceInfinitePoints) {
    Node* node = Node::create();
    node->setScale(0.0f);
    scene->addChild(node);
    const Vec2 p = node->convertToNodeSpace({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// The flag on a parent decides whether its displayed value is multiplied into its children. With
// both flags on, the leaf shows 255 * 128 / 255 = 128 of the middle's own, times 128 / 255 from
// the root, which is 64. Each change shows at once, without a tick.
TEST_F(SceneGraphTest, OpacityAndColourCascadeOnlyBelowCascadingParents) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    middle->setOpacity(128);
    root->setColor({255, 0, 128});

    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    middle->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(middle->getDisplayedOpacity(), 64);

    // Colour stops at the first parent that does not cascade.
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(middle->getDisplayedColor(), engine::Color3B(255, 0, 128));
    // The middle node cascades opacity but not colour: the two flags are independent, so the leaf
    // stays white.
    EXPECT_EQ(leaf->getDisplayedColor(), engine::Color3B::white());
}

TEST_F(SceneGraphTest, PoolKeepsAFreshNodeUntilTheEndOfTheTick) {
    int deaths = 0;
    TrackedNode::create(&deaths);
    EXPECT_EQ(deaths, 0);
    tick();
    EXPECT_EQ(deaths, 1);

    TrackedNode* kept = TrackedNode::create(&deaths);
    // The handle adds a second reference. The tick's drain takes the pool's away, leaving the
    // count at 1, and resetting the handle then destroys the node at once rather than at a later
    // drain.
    engine::RefPtr<TrackedNode> handle(kept);
    tick();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    handle.reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(SceneGraphTest, ParentsOwnTheirChildren) {
    int deaths = 0;
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(TrackedNode::create(&deaths));
    parent->addChild(TrackedNode::create(&deaths));
    // Drains the pool, leaving the parents as sole owners. Without this tick the pool would still
    // hold the nodes, and the removal below would destroy nothing yet.
    tick();
    EXPECT_EQ(deaths, 0);
    scene->removeChild(parent);
    EXPECT_EQ(deaths, 2);
}

TEST_F(SceneGraphTest, RunningActionsKeepARemovedTargetAlive) {
    int deaths = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    scene->addChild(node);
    bool called = false;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                             engine::CallFunc::create([&] { called = true; })));
    tick();
    // Passing false keeps the actions. The pool let go in the tick before and the scene lets go
    // here, so the raw pointer used for the re-add is valid only through the action's reference.
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(deaths, 0) << "the action still retains it";
    scene->addChild(node);
    // With the tick before the removal this makes 4/60 s, about 0.067, which is past the 0.05 s
    // delay. The sequence has then ended and let go, so the final removal drops the last
    // reference.
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    EXPECT_TRUE(called) << "actions survive a removal without cleanup and a re-add";
    node->removeFromParent();
    EXPECT_EQ(deaths, 1);
}

TEST_F(SceneGraphTest, RemovalWithCleanupStopsActionsAndReleasesTheNode) {
    int deaths = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    scene->addChild(node);
    bool called = false;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                             engine::CallFunc::create([&] { called = true; })));
    tick();
    node->removeFromParent();
    EXPECT_EQ(deaths, 1);
    // Runs well past the 0.05 s delay, so a sequence that had survived the cleanup would have made
    // its call by now.
    for (int i = 0; i < 5; ++i) {
        tick();
    }
    EXPECT_FALSE(called);
}

// The manager tidies up only after a tick in which something ended or was stopped; ticks in
// which nothing did must not leave that tidying undone for the next one that needs it. A
// target holds one reference from its parent, and one more while it has actions.
TEST_F(SceneGraphTest, EndedAndStoppedActionsReleaseTheirTargetsAtTheEndOfTheirTick) {
    Node* ending = Node::create();
    Node* stopped = Node::create();
    Node* steady = Node::create();
    for (Node* node : {ending, stopped, steady}) {
        scene->addChild(node);
    }
    ending->runAction(engine::DelayTime::create(0.05f));
    stopped->runAction(engine::DelayTime::create(10.0f));
    steady->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([stopped] { stopped->stopAllActions(); })));
    // Outlasts the sequence on the same node, so the manager must drop one of its actions while
    // keeping the other and the reference to the target.
    steady->runAction(engine::DelayTime::create(10.0f));

    // Two ticks are 0.033 s, short of the 0.05 s delay; they also drain the pool, so the counts
    // below are the parent's reference plus the actions' one.
    tick();
    tick();
    EXPECT_EQ(ending->getReferenceCount(), 2u) << "nothing has ended yet";
    EXPECT_EQ(ending->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(ending->getReferenceCount(), 1u) << "the ended delay let go in its own tick";
    EXPECT_EQ(ending->getNumberOfRunningActions(), 0u);
    // Ticks four and five end nothing, as 5/60 s is still under 0.1 s. The sixth reaches it and
    // makes the call that stops the other node's action.
    tick();
    tick();
    EXPECT_EQ(stopped->getReferenceCount(), 2u);
    tick();
    EXPECT_EQ(stopped->getReferenceCount(), 1u) << "stopped by another's call in this tick";
    EXPECT_EQ(stopped->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(steady->getReferenceCount(), 2u);
    EXPECT_EQ(steady->getNumberOfRunningActions(), 1u) << "the one still running stays";
}

// Removing nodes one by one outside a tick (a scene torn down) tidies only the removed node's
// actions; past half of them the manager's list is squeezed, and the nodes left, or started
// after, must keep exactly their own actions.
TEST_F(SceneGraphTest, RemovingNodesOneByOneStopsExactlyTheirActions) {
    int deaths = 0;
    std::vector<std::string> calls;
    // The name is captured by copy because the argument may be a temporary, gone long before the
    // delayed call runs.
    const auto delayedCall = [&calls](const std::string& name) {
        return engine::Sequence::create(
            engine::DelayTime::create(0.05f),
            engine::CallFunc::create([&calls, name] { calls.push_back(name); }));
    };
    std::vector<Node*> nodes;
    for (int i = 0; i < 10; ++i) {
        Node* node = TrackedNode::create(&deaths);
        scene->addChild(node);
        node->runAction(delayedCall(std::to_string(i)));
        nodes.push_back(node);
    }
    nodes[9]->runAction(delayedCall("9b"));
    // A zero step drains the pool without using up any delay, so each removal below can destroy
    // its node at once.
    tick(0.0f);

    // Takes out 6 of the 11 actions, past the halfway mark, in mixed order. The removed entries in
    // the vector now dangle; only 2, 4, 6 and 9 may be used from here on.
    for (int i : {0, 3, 5, 7, 8, 1}) {
        nodes[static_cast<std::size_t>(i)]->removeFromParent();
    }
    EXPECT_EQ(deaths, 6) << "each removed node's actions let go of it at once";
    nodes[4]->stopAllActions();
    Node* late = Node::create();
    scene->addChild(late);
    late->runAction(delayedCall("late"));
    nodes[6]->stopAllActions();
    EXPECT_EQ(nodes[2]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(nodes[9]->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(late->getNumberOfRunningActions(), 1u);

    for (int i = 0; i < 4; ++i) {
        tick();
    }
    // Nodes 4 and 6 were stopped and so are absent; the others call in the order their actions
    // were started.
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "9", "9b", "late"}));
    // Destroys the four tracked nodes left, 6 + 4 = 10; the late node isn't counted.
    scene->removeAllChildren();
    EXPECT_EQ(deaths, 10);
}

// The removal happens while the node's own sequence is being stepped, so action and node must stay
// valid until that step returns. By the end of the tick the parent's, the action's and the pool's
// references are all gone.
TEST_F(SceneGraphTest, ANodeMayRemoveItselfInsideItsOwnCallback) {
    int deaths = 0;
    TrackedNode* node = TrackedNode::create(&deaths);
    scene->addChild(node);
    int after = 0;
    node->runAction(
        engine::Sequence::create(engine::CallFunc::create([node] { node->removeFromParent(); }),
                                 engine::CallFunc::create([&] { ++after; })));
    tick();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(after, 0) << "cleanup stopped the rest of the sequence";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SceneGraphTest, ActionsWaitUntilTheirNodeEntersTheScene) {
    Node* node = Node::create();
    // Without a parent the node would otherwise depend on its waiting action to outlive the first
    // tick's drain.
    engine::RefPtr<Node> keep(node);
    int calls = 0;
    node->runAction(engine::CallFunc::create([&] { ++calls; }));
    tick();
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    tick();
    EXPECT_EQ(calls, 1);
}

// One second in sixty steps: the 0.1 s schedule is due every sixth tick, its tenth firing on the
// very last one, so accumulated rounding must not push it out. The 0.25 s one fires once, about
// tick 15, and then removes itself.
TEST_F(SceneGraphTest, SchedulesFireAtTheirIntervalAndStopWhenUnscheduled) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> every;
    int tenths = 0;
    int once = 0;
    node->schedule([&](float dt) { every.push_back(dt); }, "every");
    node->schedule([&](float) { ++tenths; }, 0.1f, "tenths");
    node->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    for (int i = 0; i < 60; ++i) {
        tick(1.0f / 60.0f);
    }
    EXPECT_EQ(every.size(), 60u);
    EXPECT_FLOAT_EQ(every.front(), 1.0f / 60.0f);
    EXPECT_EQ(tenths, 10);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));

    node->unschedule("tenths");
    // Another 0.2 s, enough for two more firings had the schedule remained, while the per-tick one
    // goes on from 60 to 72.
    for (int i = 0; i < 12; ++i) {
        tick(1.0f / 60.0f);
    }
    EXPECT_EQ(tenths, 10);
    EXPECT_EQ(every.size(), 72u);
}

TEST_F(SceneGraphTest, ScheduleMayUnscheduleItselfAndAddOthersWhileRunning) {
    Node* node = Node::create();
    scene->addChild(node);
    int first = 0;
    int added = 0;
    node->schedule(
        [&](float) {
            ++first;
            // The closure reads its captured node again after this call, so unscheduling must not
            // destroy a callback that is still running.
            node->unschedule("first");
            node->schedule([&](float) { ++added; }, "added");
        },
        "first");
    tick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0) << "a schedule added during a tick first runs on the next";
    tick();
    tick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 2);
}

TEST_F(SceneGraphTest, PauseHoldsActionsAndSchedulesUntilResume) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "count");
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f),
                                             engine::CallFunc::create([&] { ++calls; })));
    node->pause();
    // Adds up to 0.05 s, more than the 0.02 s delay, so anything not held would have fired. The
    // paused time isn't made up later: after resuming, the delay still needs its full two ticks of
    // 0.01 s.
    for (int i = 0; i < 5; ++i) {
        tick(0.01f);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 0);
    node->resume();
    tick(0.01f);
    tick(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ticks, 2);
}

// The call would be due on the first tick. With animation stopped that tick passes without it, and
// the action is kept rather than lost, running on the first tick after the restart.
TEST_F(SceneGraphTest, StoppedAnimationFreezesTime) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(engine::CallFunc::create([&] { ++calls; }));
    Director::shared().stopAnimation();
    tick();
    EXPECT_EQ(calls, 0);
    Director::shared().startAnimation();
    tick();
    EXPECT_EQ(calls, 1);
}

} // namespace
