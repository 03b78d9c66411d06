// Tests of action timing over director ticks: when actions end, how sequences, spawns and
// repeats pass time on, zero durations, the order of callbacks, and easing at the ends.
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Checks when actions advance and end by driving the shared director with hand-picked time steps
// instead of a real clock. The fixture puts one node into a running scene; a test runs actions on
// it, calls tick, and compares position, opacity, scale or the number of running actions.
// Callbacks made by record write name@tick into log, so one comparison covers both their order and
// the tick they ran on. The director is global state, so it is reset before and after each test.
// Easing tests go through a table that pairs an action wrapper with the plain curve function it
// has to follow.
class ActionTimingTest : public ::testing::Test {
protected:
    // Actions move on through the director's tick, so the node has to hang in the running scene
    // before a test uses it. The reset comes first, so that nothing a former test left in the
    // shared director is ticked along.
    void SetUp() override {
        Director::shared().reset();
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    // The fixture does not delete the node itself, and the pointer must not be used after this
    // reset.
    void TearDown() override { Director::shared().reset(); }

    // Passes the time as separate steps of dt, not as one step of dt x times: how time is cut into
    // ticks is what many of these tests are about. The counter goes up before the director runs,
    // so a callback during the first tick already sees 1.
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ++frame;
            Director::shared().tick(dt);
        }
    }

    // A call that writes its name and the number of the tick it ran on.
    CallFunc* record(const std::string& name) {
        // The name is captured by value because the reference may be gone when the action finally
        // runs. The frame is read through this at that moment, so the log shows the tick of the
        // call and not the tick on which the action was made.
        return CallFunc::create(
            [this, name] { log.push_back(name + "@" + std::to_string(frame)); });
    }

    Node* node = nullptr;
    // Ticks passed since the test began, or since it set this back to 0 to count a second run from
    // 1.
    int frame = 0;
    std::vector<std::string> log;
};

TEST_F(ActionTimingTest, AnActionEndsOnTheTickItsTimeIsReached) {
    // The tick counts are the duration divided by dt, rounded up: 0.25 s in steps of 0.1 s is
    // still short at 0.2 s and needs a third tick. Steps such as 1/60 or 0.1 have no exact float
    // value, so their sum may miss the duration by a rounding error; that must not cost an extra
    // tick or end the action early.
    const struct {
        float duration;
        float dt;
        int ticks;
    } cases[] = {{0.5f, 1.0f / 60.0f, 30}, {1.0f / 3.0f, 1.0f / 60.0f, 20},
                 {0.3f, 0.1f, 3},          {0.7f, 0.1f, 7},
                 {0.25f, 0.1f, 3},         {1.0f, 0.25f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + ", dt " + std::to_string(c.dt));
        // The cases share one node, so each has to start from 0 again; otherwise the node would
        // already stand on the target of 100.
        node->setPosition(0.0f, 0.0f);
        node->runAction(MoveTo::create(c.duration, Vec2(100.0f, 0.0f)));
        // Stops one tick before the end, where the action must still be running and short of its
        // target. For 0.25 s in steps of 0.1 s that is 0.2 s, about x = 80.
        tick(c.dt, c.ticks - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_LT(node->getPositionX(), 100.0f);
        tick(c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Compared exactly: the last step has to land on the target itself, not on a product of a
        // rounded time.
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
}

TEST_F(ActionTimingTest, AnActionFirstAdvancesOnTheTickAfterItIsRun) {
    // Running an action leaves the node as it is; the first tick then counts in full, so 0.25 s of
    // a 1 s move gives 25.
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    EXPECT_EQ(node->getPositionX(), 0.0f);
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
}

// One callback starts two animations, one on a node that already runs an action and comes
// later in the manager, one on a fresh node: both first advance on the next tick, so they end
// together.
TEST_F(ActionTimingTest, ActionsStartedDuringATickWaitForTheNextWhateverTheirTarget) {
    Node* busy = Node::create();
    Node* fresh = Node::create();
    node->getParent()->addChild(busy);
    node->getParent()->addChild(fresh);
    // The first delay ends on tick 1 and its callback starts both animations. Their 0.2 s then
    // pass on ticks 2 and 3. Had the busy node, which comes later in the same pass, used up tick 1
    // as well, it would log busy@2.
    node->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] {
            busy->runAction(Sequence::create(DelayTime::create(0.2f), record("busy")));
            fresh->runAction(Sequence::create(DelayTime::create(0.2f), record("fresh")));
        })));
    // Gives this node a running action before the callback comes, and after the first node has got
    // its own. It is far longer than the test, so it does not end in between.
    busy->runAction(DelayTime::create(10.0f));
    // The fourth tick is one more than needed, so an animation that ended late would show up as @4
    // instead of being absent from the log.
    tick(0.1f, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"busy@3", "fresh@3"}));
}

TEST_F(ActionTimingTest, ASequenceHandsLeftOverTimeToTheNextActionInTheSameTick) {
    // The first tick of 0.3 s ends the first move at 0.25 s and leaves 0.05 s. That is a fifth of
    // the second move, so y is already 20. The second tick adds 0.2 s and reaches the end of the
    // sequence at 0.5 s.
    node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(100.0f, 0.0f)),
                                     MoveBy::create(0.25f, Vec2(0.0f, 100.0f))));
    tick(0.3f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    // The left-over time is a difference of rounded floats, hence the tolerance; x got its final
    // step and is compared exactly.
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
    tick(0.2f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, OneLongTickRunsAWholeSequence) {
    // The three moves need 0.3 s of the 1 s tick. Each is relative to where the one before it
    // ended, so the result is the sum (1 + 4, 2) only if none is skipped or cut short on the way.
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)),
                                     MoveBy::create(0.1f, Vec2(0.0f, 2.0f)),
                                     MoveBy::create(0.1f, Vec2(4.0f, 0.0f)), record("end")));
    tick(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 2.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"end@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ZeroDurationsAndZeroDelaysAllHappenOnTheFirstTick) {
    // Nothing may happen inside runAction itself, not even for actions without any length: the log
    // has to be empty until the first tick. That tick then passes through the whole chain, and no
    // zero-length step may hold it up for a tick of its own.
    node->runAction(Sequence::create(DelayTime::create(0.0f), record("a"),
                                     MoveTo::create(0.0f, Vec2(5.0f, 6.0f)),
                                     DelayTime::create(0.0f), record("b")));
    EXPECT_TRUE(log.empty());
    tick(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, AZeroLengthTickEndsZeroDurationsButNothingLonger) {
    // Both actions run on the same node. With no time passing, the sequence gets through its first
    // call and stops at the delay of 0.1 s, while the zero-length move is finished. The one action
    // still counted at the end is the sequence.
    node->runAction(Sequence::create(record("now"), DelayTime::create(0.1f), record("later")));
    node->runAction(MoveTo::create(0.0f, Vec2(7.0f, 0.0f)));
    tick(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"now@1"}));
    EXPECT_EQ(node->getPositionX(), 7.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, CallsInASequenceRunInOrderWhenTheirTimeIsReached) {
    // Builds a new sequence for each of the two runs, so the second does not depend on the state
    // of one that has already ended.
    auto makeSequence = [this] {
        return Sequence::create(record("1"), DelayTime::create(0.1f), record("2"), record("3"),
                                DelayTime::create(0.1f), record("4"));
    };
    node->runAction(makeSequence());
    tick(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"1@1", "2@1", "3@1", "4@1"}));

    // Log and counter both go back, so the expected ticks of the second run count from 1.
    log.clear();
    frame = 0;
    node->runAction(makeSequence());
    // In steps of 0.05 s the first delay ends at 0.1 s on tick 2, where both calls after it run
    // together, and the second at 0.2 s on tick 4. No call falls on tick 3.
    tick(0.05f, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"1@1", "2@2", "3@2", "4@4"}));
}

TEST_F(ActionTimingTest, CallsInASpawnRunInTheOrderOfItsActions) {
    // By time alone the calls would come as b at 0 s, c at 0.05 s and a at 0.1 s.
    auto makeSpawn = [this] {
        return Spawn::create(Sequence::create(DelayTime::create(0.1f), record("a")), record("b"),
                             Sequence::create(DelayTime::create(0.05f), record("c")));
    };
    node->runAction(makeSpawn());
    // One tick covers all three times, so the order in the list decides and a comes first,
    // although it is due last.
    tick(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@1"}));

    log.clear();
    frame = 0;
    node->runAction(makeSpawn());
    // The first tick ends at 0.06 s, enough for b and c; a is due at 0.1 s and has to wait for the
    // second, which ends at 0.12 s. Between ticks, time decides; within a tick, the list does.
    tick(0.06f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b@1", "c@1", "a@2"}));
}

TEST_F(ActionTimingTest, ASpawnLastsAsLongAsItsLongestAction) {
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.2f, Vec2(10.0f, 0.0f)), DelayTime::create(0.5f)),
        record("after")));
    tick(0.25f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_TRUE(log.empty());
    tick(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"after@2"}));
}

TEST_F(ActionTimingTest, RepeatForeverCarriesLeftOverTimeIntoTheNextRound) {
    // Rounds of 0.25 s over ticks of 0.1 s end at 0.25, 0.5, 0.75 and 1.0 s: on ticks 3, 5, 8
    // and 10. Dropping the excess at each round end would give ticks 3, 6 and 9.
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), record("beat"))));
    // Tick 3 ends at 0.3 s, so 0.05 s goes into the second round, which then needs just 0.2 s more
    // and ends on tick 5.
    tick(0.1f, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"beat@3", "beat@5", "beat@8", "beat@10"}));
}

TEST_F(ActionTimingTest, RepeatForeverOfAnIntervalActionKeepsItsPace) {
    node->runAction(RepeatForever::create(RotateBy::create(0.25f, 90.0f)));
    // After 0.3 s one round of 90 degrees is done and 0.05 s of the next, a fifth of it: 90 + 18 =
    // 108.
    tick(0.1f, 3);
    EXPECT_NEAR(node->getRotation(), 108.0f, 1e-3f);
    tick(0.1f, 7);
    // Four rounds in 1 s add up to 360; the angle goes on growing and is not folded back to 0. The
    // tolerance also covers a last round that rounding leaves a hair short of its end.
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatForeverRunsSeveralShortRoundsInOneTick) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), record("r"))));
    // Three rounds of 0.1 s fit into 0.35 s and 0.05 s is left over. With the second tick the
    // total is 0.7 s, which makes seven rounds; losing the remainder would give six.
    tick(0.35f);
    EXPECT_EQ(log.size(), 3u);
    tick(0.35f);
    EXPECT_EQ(log.size(), 7u);
}

// Ties an easing action to the function it must follow. Both sides need the same parameters, or
// the comparison at mid-way fails. The name only labels failures.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<float(float)> curve;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new easing action gets its checks by adding a line here.
const std::vector<EaseCase>& easeCases() {
    // The elastic curves are wrapped in lambdas because a function with a further parameter cannot
    // be stored as float(float): default arguments are lost in a std::function. EaseElasticOut is
    // given 0.45 on both sides, so that a passed parameter is checked as well.
    static const std::vector<EaseCase> cases = {
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         Easing::exponentialIn},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         Easing::exponentialOut},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         Easing::exponentialInOut},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, Easing::sineIn},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, Easing::sineOut},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         Easing::sineInOut},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, Easing::backIn},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, Easing::backOut},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
         Easing::backInOut},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         Easing::bounceIn},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
         Easing::bounceOut},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         Easing::bounceInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](float t) { return Easing::elasticIn(t); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); },
         [](float t) { return Easing::elasticOut(t, 0.45f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](float t) { return Easing::elasticInOut(t); }},
        {"EaseQuarticIn", [](ActionInterval* a) { return EaseQuarticIn::create(a); },
         Easing::quarticIn},
        {"EaseQuarticOut", [](ActionInterval* a) { return EaseQuarticOut::create(a); },
         Easing::quarticOut},
        {"EaseQuarticInOut", [](ActionInterval* a) { return EaseQuarticInOut::create(a); },
         Easing::quarticInOut},
    };
    return cases;
}

TEST_F(ActionTimingTest, EasedActionsFollowTheirCurveAndEndExactlyOnTime) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        node->setPosition(0.0f, 0.0f);
        node->runAction(c.wrap(MoveTo::create(1.0f, Vec2(100.0f, 0.0f))));
        // Steps of 0.25 s are exact in binary, so the curve is compared at precisely 0.25 and 0.75
        // with no drift from adding up.
        tick(0.25f);
        EXPECT_NEAR(node->getPositionX(), 100.0f * c.curve(0.25f), 1e-3f);
        tick(0.25f, 2);
        EXPECT_NEAR(node->getPositionX(), 100.0f * c.curve(0.75f), 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        tick(0.25f);
        // No tolerance here: whatever the curve did before, the move has to finish on its target,
        // and on the tick that completes 1 s.
        EXPECT_EQ(node->getPositionX(), 100.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, AnEasedFadeEndsOnItsOpacityEvenWhenTheCurveOvershoots) {
    node->setOpacity(200);
    node->runAction(EaseBackOut::create(FadeTo::create(0.5f, 250)));
    // The value is 254.385, so rounding and cutting off both give 254. It lies beyond the target
    // of 250, which shows that the overshoot is not cut off at the end value; the next tick has to
    // come back to 250.
    tick(0.25f);
    // Back-out passes 1 at half time: 200 + 50 x 1.0877, kept within 0..255.
    EXPECT_EQ(node->getOpacity(), 254);
    tick(0.25f);
    EXPECT_EQ(node->getOpacity(), 250);
}

TEST_F(ActionTimingTest, AnEasedSequenceRunsItsLastCallOnTheTickItsTimeIsReached) {
    // Easing bends the progress handed to the inner sequence, but not its total length. The call
    // sits at the very end of that progress, so it must wait for the full 0.5 s, which is tick 5,
    // and must not be lost there.
    node->runAction(EaseSineIn::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), record("end"))));
    tick(0.1f, 4);
    EXPECT_TRUE(log.empty());
    tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"end@5"}));
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

} // namespace

// A sequence drives an eased child's inner action itself: each child must still follow its
// own curve, mid-way and on every round of a repeat, and stop with the sequence.
TEST_F(ActionTimingTest, ASequenceOfEasedActionsFollowsEachCurveOnEveryRound) {
    node->setScale(1.0f);
    node->setOpacity(255);
    // One round lasts 1 + 1 + 1 + 1 + 0.5 + 0.5 = 5 s, which is 20 ticks of 0.25 s. The loop below
    // ticks 1 + 4 + 4 + 5 + 6 = 20 times, so each pass covers exactly one round.
    node->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f))),
                         EaseBackOut::create(ScaleTo::create(1.0f, 2.0f)),
                         EaseExponentialOut::create(FadeTo::create(1.0f, 0)),
                         MoveBy::create(1.0f, Vec2(-100.0f, 0.0f)), ScaleTo::create(0.5f, 1.0f),
                         FadeTo::create(0.5f, 255))));
    // The fade runs from 255 down to 0, so what remains is one minus the curve, rounded to the
    // nearest whole opacity.
    const auto opacityAt = [](float t) {
        return static_cast<uint8_t>(std::lround(255.0f * (1.0f - Easing::exponentialOut(t))));
    };
    // The second pass expects the same numbers as the first, so no child may keep progress or a
    // start value from the round before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tick(0.25f);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f * Easing::sineInOut(0.25f));
        // Now 1.25 s into the round: the move is over and the scale from 1 to 2 is a quarter of
        // the way along its own curve.
        tick(0.25f, 4);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
        EXPECT_FLOAT_EQ(node->getScale(), 1.0f + Easing::backOut(0.25f));
        // At 2.25 s the scale has settled on 2 and the fade has had its first quarter.
        tick(0.25f, 4);
        EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
        EXPECT_EQ(node->getOpacity(), opacityAt(0.25f));
        // At 3.5 s the fade is complete and the uneased way back is half done, hence 50.
        tick(0.25f, 5);
        EXPECT_EQ(node->getOpacity(), 0);
        EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
        // The plain moves, scale and fade of the way back end the round exactly where it began.
        tick(0.25f, 6);
        EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
        EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
        EXPECT_EQ(node->getOpacity(), 255);
    }
    // A third round is under way here, a quarter into its eased move, so there is something to
    // stop. If the inner move were still driven after the stop, the two further ticks would shift
    // the node.
    tick(0.25f);
    node->stopAllActions();
    const float stoppedAt = node->getPositionX();
    tick(0.25f, 2);
    EXPECT_EQ(node->getPositionX(), stoppedAt);
}
