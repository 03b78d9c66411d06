// Tests of actions on nodes hidden in the tree: endless ones wait (neither stepped nor counted
// as running) and go on from where they were once shown; finite ones run on while hidden.
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr float kQuarter = 0.25f;

class HiddenNodeActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        parent = Node::create();
        scene->addChild(parent);
        node = Node::create();
        parent->addChild(node);
    }

    void TearDown() override { Director::shared().reset(); }

    static void tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Director::shared().tick(kQuarter);
        }
    }

    static bool hasRunningActions() {
        return Director::shared().getActionManager().hasRunningActions();
    }

    // A move of 100 points a second along x, for ever or for four seconds.
    void runMove(bool endless) {
        MoveBy* move = MoveBy::create(endless ? 1.0f : 4.0f, Vec2(endless ? 100.0f : 400.0f, 0));
        node->runAction(endless ? static_cast<Action*>(RepeatForever::create(move)) : move);
    }

    Node* parent = nullptr;
    Node* node = nullptr;
};

enum class Hidden { eNothing, eSelf, eParent };

struct HiddenCase {
    const char* name;
    Hidden hidden;
    bool endless;
    bool moves;
};

TEST_F(HiddenNodeActionsTest, OnlyEndlessActionsOfAHiddenNodeOrSubtreeWait) {
    const HiddenCase cases[] = {
        {"visible, endless", Hidden::eNothing, true, true},
        {"visible, finite", Hidden::eNothing, false, true},
        {"hidden itself, endless", Hidden::eSelf, true, false},
        {"hidden itself, finite", Hidden::eSelf, false, true},
        {"hidden parent, endless", Hidden::eParent, true, false},
        {"hidden parent, finite", Hidden::eParent, false, true},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        runMove(c.endless);
        node->setVisible(c.hidden != Hidden::eSelf);
        parent->setVisible(c.hidden != Hidden::eParent);
        tick(2);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.moves ? 50.0f : 0.0f);
        EXPECT_EQ(hasRunningActions(), c.moves);
        // Still held by the manager either way: waiting is not stopping.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(HiddenNodeActionsTest, AnEndlessActionShownAgainGoesOnFromWhereItWaited) {
    const Hidden hiders[] = {Hidden::eSelf, Hidden::eParent};
    for (const Hidden hider : hiders) {
        SCOPED_TRACE(hider == Hidden::eSelf ? "hidden itself" : "hidden parent");
        SetUp();
        runMove(true);
        tick(1);
        ASSERT_FLOAT_EQ(node->getPositionX(), 25.0f);
        Node* hidden = hider == Hidden::eSelf ? node : parent;
        hidden->setVisible(false);
        tick(10);
        EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
        hidden->setVisible(true);
        EXPECT_TRUE(hasRunningActions());
        tick(1);
        // A quarter second further into the same round, not a fresh round nor a late one.
        EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
        tick(2);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    }
}

TEST_F(HiddenNodeActionsTest, AShowOnAHiddenNodeLetsTheEndlessActionsAfterItStepInTheSameTick) {
    // Whether a node is seen is asked per action, when its turn comes in the node's list.
    const struct {
        const char* name;
        bool moveFirst;
        float xAfterShowTick;
    } cases[] = {
        {"move run before the show: waits on the tick of the show", true, 0.0f},
        {"move run after the show: steps on the tick of the show", false, 25.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        node->setVisible(false);
        if (c.moveFirst) {
            runMove(true);
        }
        node->runAction(Sequence::create(DelayTime::create(kQuarter), Show::create()));
        if (!c.moveFirst) {
            runMove(true);
        }
        tick(1);
        EXPECT_TRUE(node->isVisible());
        EXPECT_FLOAT_EQ(node->getPositionX(), c.xAfterShowTick);
        tick(1);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.xAfterShowTick + 25.0f);
    }
}

TEST_F(HiddenNodeActionsTest, ATickWithOnlyWaitingActionsLeftIsNotRunning) {
    runMove(true);
    node->runAction(Sequence::create(DelayTime::create(kQuarter), CallFunc::create([] {})));
    node->setVisible(false);
    EXPECT_TRUE(hasRunningActions());
    tick(1);
    // The delay is done; only the hidden node's endless move is left.
    EXPECT_FALSE(hasRunningActions());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->setVisible(true);
    EXPECT_TRUE(hasRunningActions());
}

} // namespace
