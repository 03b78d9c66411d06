// What the director tells the frame loop: whether every tick may change the picture (a running
// action, a per-tick callback of a node that is not idle, a live particle system, a scene change,
// a held touch), and otherwise when the earliest timed callback that could change something is
// due.
#include "OneNodeSceneTest.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/CreateObject.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Director;

// Each case puts one kind of work into a small scene, through the fixture's node, a node of its
// own or the shared Director, and reads live() and due() before and after that work ends. live()
// answers whether the next tick may change the picture, while due() gives the seconds until the
// earliest timed callback that counts. Time moves only through explicit tick() calls, so the
// expected waits are plain subtraction from the intervals. Many answers must change at once, with
// no tick in between, when something is paused, unscheduled or marked idle.
class DirectorLivenessTest : public OneNodeSceneTest {};

TEST_F(DirectorLivenessTest, NothingRunningIsIdleWithNothingDue) {
    EXPECT_FALSE(live());
    // Infinity means that no callback is waiting, which keeps it apart from 0, the answer for one
    // due on the next tick.
    EXPECT_TRUE(std::isinf(due()));
}

TEST_F(DirectorLivenessTest, RunningActionIsLiveUntilItEnds) {
    node->runAction(engine::MoveBy::create(0.5f, {10.0f, 0.0f}));
    EXPECT_TRUE(live());
    node->pause();
    EXPECT_FALSE(live()) << "a paused target's action does not advance";
    node->resume();
    // This tick lasts as long as the move, so one step ends it. Without the resume first, the
    // pause alone would explain the false below.
    Director::shared().tick(0.5f);
    EXPECT_FALSE(live());
}

TEST_F(DirectorLivenessTest, PerTickScheduleIsLiveUntilUnscheduled) {
    node->schedule([](float) {}, "every tick");
    EXPECT_TRUE(live());
    node->unschedule("every tick");
    EXPECT_FALSE(live());
}

TEST_F(DirectorLivenessTest, IntervalSchedulesAreIdleAndTellWhenTheEarliestIsDue) {
    node->schedule([](float) {}, 0.5f, "slow");
    node->schedule([](float) {}, 0.1f, "fast");
    node->scheduleOnce([](float) {}, 2.0f, "once");
    EXPECT_FALSE(live());
    EXPECT_NEAR(due(), 0.1, 1e-6);
    // All three waits shrink by the same 0.04: 0.1 to 0.06, 0.5 to 0.46 and 2.0 to 1.96.
    // Unscheduling the earliest then uncovers the next.
    Director::shared().tick(0.04f);
    EXPECT_NEAR(due(), 0.06, 1e-6);
    node->unschedule("fast");
    EXPECT_NEAR(due(), 0.46, 1e-6);
    node->unschedule("slow");
    EXPECT_NEAR(due(), 1.96, 1e-6) << "a delayed callback is due when its delay is over";
}

TEST_F(DirectorLivenessTest, IntervalScheduleCaughtUpIsDueOnTheNextTick) {
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, 0.1f, "tip");
    // The tick spans three intervals but makes one call, since missed calls are not made up within
    // a tick.
    Director::shared().tick(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(due(), 0.0, 1e-6) << "the excess kept for the rhythm makes the next call due";
}

TEST_F(DirectorLivenessTest, StoppedAnimationHasNothingDue) {
    node->schedule([](float) {}, 0.1f, "tip");
    node->runAction(engine::MoveBy::create(0.5f, {10.0f, 0.0f}));
    // Both kinds of work are in place here, so without the stop the answers would be true and 0.1.
    // Stopping only masks them: the action counts again after the start without being added anew.
    Director::shared().stopAnimation();
    EXPECT_FALSE(live());
    EXPECT_TRUE(std::isinf(due()));
    Director::shared().startAnimation();
    EXPECT_TRUE(live());
}

// A node whose per-tick update can fall still, as an emitter's does, and says so.
class SettlingNode : public engine::Node {
public:
    // Asked afresh for each answer, so flipping the flag changes live() without a tick or a new
    // schedule.
    bool isIdle() const override { return settled; }
    bool settled = false;
};

TEST_F(DirectorLivenessTest, PerTickUpdateOfANodeThatSaysItIsIdleDoesNotCount) {
    auto* settling = engine::createObject<SettlingNode>();
    ASSERT_NE(settling, nullptr);
    scene->addChild(settling);
    settling->scheduleUpdate();
    EXPECT_TRUE(live());
    settling->settled = true;
    EXPECT_FALSE(live()) << "its update stays scheduled but has nothing to change";
    settling->runAction(engine::MoveBy::create(0.5f, {10.0f, 0.0f}));
    EXPECT_TRUE(live()) << "being idle says nothing about the node's actions";
    Director::shared().tick(0.5f);
    EXPECT_FALSE(live());
    node->schedule([](float) {}, "every tick");
    EXPECT_TRUE(live()) << "another node's per-tick callback still counts";
    node->unschedule("every tick");
    settling->settled = false;
    EXPECT_TRUE(live());
}

// A node whose timed callback polls something that may have nothing new, and says so per key.
class PollingNode : public engine::Node {
public:
    // Answers for one key, so one timer of a node can be left out while its others still count.
    bool isTimerIdle(const std::string& key) const override { return key == idleKey; }
    std::string idleKey;
};

TEST_F(DirectorLivenessTest, ATimedCallbackWithNothingToChangeIsNotDueButKeepsItsRhythm) {
    auto* polling = engine::createObject<PollingNode>();
    ASSERT_NE(polling, nullptr);
    scene->addChild(polling);
    int calls = 0;
    polling->schedule([&calls](float) { ++calls; }, 0.1f, "poll");
    polling->schedule([](float) {}, 0.5f, "other");
    polling->idleKey = "poll";
    EXPECT_NEAR(due(), 0.5, 1e-6) << "only the other callback wakes the loop";
    Director::shared().tick(0.25f);
    EXPECT_EQ(calls, 1) << "an idle callback still runs whenever the loop ticks";
    polling->idleKey.clear();
    EXPECT_NEAR(due(), 0.0, 1e-6) << "the time kept over from its last call makes it due";
    Director::shared().tick(0.05f);
    EXPECT_EQ(calls, 2);
    // The time carried over is held to one interval. The 0.25 tick leaves 0.15 after its call,
    // kept as 0.1, so the callback is due at once. Adding 0.05 gives 0.15, the second call takes
    // 0.1, and 0.05 remains. The other callback still has 0.2 to wait.
    EXPECT_NEAR(due(), 0.05, 1e-6) << "the rest of the tenth the last tick ran into";
}

TEST_F(DirectorLivenessTest, ParticleSystemIsLiveUntilItsLastParticleIsGone) {
    engine::ParticleConfig config;
    config.maxParticles = 10;
    config.duration = 0.25f;
    // Emitting for 0.25 seconds at this rate makes about two particles, well below the limit of
    // 10, so the duration and not the limit ends the emission.
    config.emissionRate = 8.0f;
    config.particleLifespan = 0.25f;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(config);
    ASSERT_NE(particles, nullptr);
    scene->addChild(particles);
    EXPECT_TRUE(live());
    Director::shared().tick(0.25f);
    EXPECT_FALSE(particles->isActive());
    EXPECT_GT(particles->getParticleCount(), 0u);
    EXPECT_TRUE(live()) << "stopped emitting, but particles still move";
    // Twice the lifespan, so even a particle born at the very end of the emission is gone.
    Director::shared().tick(0.5f);
    EXPECT_TRUE(particles->isFinished());
    EXPECT_EQ(particles->getParent(), scene) << "kept: it does not remove itself";
    EXPECT_FALSE(live()) << "its update still runs every tick but has nothing to move";
    particles->resetSystem();
    EXPECT_TRUE(live());
}

TEST_F(DirectorLivenessTest, SceneChangesAreLiveUntilDone) {
    Director& director = Director::shared();
    director.replaceScene(engine::Scene::create());
    EXPECT_TRUE(live()) << "a scene change waits for the next tick";
    // A tick of zero length is enough to carry out the waiting change.
    director.tick(0.0f);
    EXPECT_FALSE(live());
    director.replaceSceneWithFade(engine::Scene::create(), 1.0f, {0, 0, 0});
    EXPECT_TRUE(live());
    director.tick(0.6f);
    EXPECT_TRUE(live()) << "the fade runs on after the switch";
    // The ticks add up to 1.1 seconds, past the fade's 1.0.
    director.tick(0.5f);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_FALSE(live());
}

TEST_F(DirectorLivenessTest, HeldTouchIsLiveUntilItEnds) {
    engine::EventDispatcher& dispatcher = Director::shared().getEventDispatcher();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which makes it a held one.
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    dispatcher.addEventListenerWithFixedPriority(listener, -1);
    dispatcher.dispatchTouchBegan(0, {1.0f, 1.0f});
    EXPECT_TRUE(live());
    // The id matches the one that began, so this ends that same touch.
    dispatcher.dispatchTouchEnded(0, {1.0f, 1.0f});
    EXPECT_FALSE(live());
}

} // namespace
