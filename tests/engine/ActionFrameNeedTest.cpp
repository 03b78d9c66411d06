// When running actions next need a frame: a wait in a sequence or at the end of a repeat's
// round needs none until it is over, nor a layout timeline holding a pose; a motion that asks
// for fewer frames is due after its own interval; and sleeping through those waits steps the
// actions to the same values at the same times as ticking every frame does.
#include "OneNodeSceneTest.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutTimelineAction.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Director;

constexpr float kFrame = 1.0f / 60.0f;

class ActionFrameNeedTest : public OneNodeSceneTest {
protected:
    // Turns over 0.25 s each to -5, +5 and 0 degrees, then rests 0.5 s: a popup button's wiggle.
    static engine::RepeatForever* wiggle() {
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(0.25f, -5.0f), engine::RotateTo::create(0.25f, 5.0f),
            engine::RotateTo::create(0.25f, 0.0f), engine::DelayTime::create(0.5f)));
    }
};

TEST_F(ActionFrameNeedTest, AWiggleNeedsEveryFrameWhileItTurnsAndNoneWhileItRests) {
    node->runAction(wiggle());
    EXPECT_TRUE(live());
    Director::shared().tick(0.5f);
    EXPECT_TRUE(live()) << "still turning back to 0";
    Director::shared().tick(0.25f);
    EXPECT_FALSE(live()) << "the rest has begun";
    EXPECT_NEAR(due(), 0.5, 1e-5);
    Director::shared().tick(0.2f);
    EXPECT_NEAR(due(), 0.3, 1e-5);
    Director::shared().tick(0.3f);
    EXPECT_TRUE(live()) << "the next round turns again";
}

TEST_F(ActionFrameNeedTest, BackToBackWaitsCountAsOneAndACallEndsThem) {
    int calls = 0;
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::DelayTime::create(0.25f),
        engine::CallFunc::create([&calls] { ++calls; }), engine::DelayTime::create(1.0f)));
    EXPECT_FALSE(live());
    EXPECT_NEAR(due(), 0.75, 1e-5) << "the call is due when both waits are over";
    Director::shared().tick(0.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(due(), 1.0, 1e-5) << "then the last wait";
    Director::shared().tick(1.0f);
    EXPECT_TRUE(std::isinf(due())) << "the sequence has ended";
}

TEST_F(ActionFrameNeedTest, AnyActionThatMovesKeepsEveryFrame) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::MoveBy::create(1.0f, {10.0f, 0.0f})));
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    other->runAction(engine::MoveBy::create(1.0f, {10.0f, 0.0f}));
    EXPECT_TRUE(live()) << "another node moves while this one waits";
    other->stopAllActions();
    EXPECT_FALSE(live());
    EXPECT_NEAR(due(), 1.0, 1e-5);
}

TEST_F(ActionFrameNeedTest, AMotionThatAsksForFewerFramesIsDueAfterItsInterval) {
    engine::RepeatForever* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.0f, {10.0f, 0.0f}), engine::MoveBy::create(1.0f, {-10.0f, 0.0f})));
    pulse->setFrameInterval(1.0f / 30.0f);
    node->runAction(pulse);
    EXPECT_FALSE(live());
    EXPECT_NEAR(due(), 1.0 / 30.0, 1e-6);
    Director::shared().tick(1.0f / 30.0f);
    EXPECT_NEAR(node->getPositionX(), 10.0f / 30.0f, 1e-4) << "it steps with the real time";
    node->setVisible(false);
    EXPECT_TRUE(std::isinf(due())) << "an endless motion of a hidden node asks for no frame";
}

TEST_F(ActionFrameNeedTest, ATimelineHoldingAPoseNeedsNoFrameUntilItPlays) {
    engine::LayoutTimeline timeline;
    timeline.duration = 60;
    engine::LayoutTimelineAction* action = engine::LayoutTimelineAction::create(timeline);
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    EXPECT_FALSE(live()) << "no range chosen yet";
    EXPECT_TRUE(std::isinf(due()));
    action->gotoFrameAndPlay(0, 30, false);
    EXPECT_TRUE(live());
    Director::shared().tick(0.5f);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_FALSE(live()) << "played once to its end, it holds the last pose";
    action->gotoFrameAndPlay(0, 30, true);
    Director::shared().tick(1.0f);
    EXPECT_TRUE(live()) << "a loop plays on";
    action->gotoFrameAndPause(10);
    EXPECT_FALSE(live());
}

// The rotation after each tick, ticking every frame or only when the wiggle asks for a frame
// (in a window loop that sleeps through its rests).
std::vector<float> rotationsAt(const std::vector<double>& times, bool sleepThroughRests,
                               engine::Node* node) {
    std::vector<float> rotations;
    double now = 0.0;
    for (const double time : times) {
        while (now + 1e-9 < time) {
            const double wait = Director::shared().secondsUntilNextTimedCallback();
            const bool sleeps = sleepThroughRests && !Director::shared().needsEveryTick();
            const double frames = sleeps ? std::max(1.0, std::round(wait / kFrame)) : 1.0;
            const double step = std::min(frames * kFrame, time - now);
            Director::shared().tick(static_cast<float>(step));
            now += step;
        }
        rotations.push_back(node->getRotation());
    }
    return rotations;
}

TEST_F(ActionFrameNeedTest, SleepingThroughRestsGivesTheSameRotationsAtTheSameTimes) {
    // The ends of turns and rests over three rounds, and times inside turns.
    const std::vector<double> times = {0.25, 0.5, 0.6, 0.75, 1.25, 1.4, 2.5, 3.0, 3.75, 3.8};
    node->runAction(wiggle());
    const std::vector<float> everyFrame = rotationsAt(times, false, node);
    node->stopAllActions();
    node->setRotation(0.0f);
    node->runAction(wiggle());
    const std::vector<float> sleeping = rotationsAt(times, true, node);
    ASSERT_EQ(everyFrame.size(), sleeping.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(everyFrame[i], sleeping[i], 1e-3) << "at " << times[i] << " s";
    }
}

} // namespace
