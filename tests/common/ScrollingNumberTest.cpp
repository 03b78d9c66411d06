// The counting number: its value over the action's time on text targets, the end on the last
// tick, counting down, the trigger callback, other targets and the refused copies.
#include "common/ScrollingNumber.h"

#include "engine/nodes/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextBMFont.h"
#include "support/SceneHarness.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs counting actions on nodes in a harness scene and compares the text after chosen ticks with
// the value worked out by hand. The two table-driven suites feed a row to ScrollingNumber::create,
// let textsOver step the clock, and then look up the row's ticks. Trigger callbacks go through
// triggerRecorder into the harness's event record, where the tests read back what was called and
// when. An action has to be run on a node before it counts, so the remaining tests cover a missing
// target, a target lost during the callback and refused creation.
constexpr const char* kScoreFont = "res/Font/FONT2-export.fnt";

// One second is 60 ticks, so tick k runs the count at progress k / 60.
constexpr float kOneSecond = 1.0f;
constexpr int kTicksPerSecond = 60;

class ScrollingNumberTest : public testsupport::SceneHarness {
protected:
    // The default "?" is text no count can produce, so a count that fails to write shows up in the
    // comparison.
    engine::TextBMFont* addText(const std::string& text = "?") {
        engine::TextBMFont* node = engine::TextBMFont::create(text, kScoreFont);
        scene->addChild(node);
        return node;
    }

    // Runs `count` on `node` and returns the text after each of `ticks` ticks.
    std::vector<std::string> textsOver(engine::TextBMFont* node, ScrollingNumber* count,
                                       int ticks) {
        // Starting the action writes no text. The first entry is taken after the first step, so
        // texts[k - 1] belongs to tick k.
        node->runAction(count);
        std::vector<std::string> texts;
        for (int i = 0; i < ticks; ++i) {
            step();
            texts.push_back(node->getString());
        }
        return texts;
    }

    // Records the callback's arguments as "trigger <to> <remaining>".
    ScrollingNumber::TriggerCallback triggerRecorder() {
        // Three decimals make the remaining time comparable as plain text, and the leading word is
        // what the tests pass to eventNames.
        return [this](int to, float remaining) {
            char text[64];
            std::snprintf(text, sizeof text, "trigger %d %.3f", to, static_cast<double>(remaining));
            record(text);
        };
    }
};

// Ticks in a row must lie between 1 and kTicksPerSecond, because the test indexes the recorded
// texts with tick - 1 and has no bounds check.
struct CountCase {
    const char* name;
    int from;
    int to;
    // Tick number (1-based) and the text it shows.
    std::vector<std::pair<int, std::string>> shown;
};

// Truncation applies to the distance covered, not to the finished value. At tick 1 "acrossZero"
// has moved 20 / 60 = 0.33, which truncates to 0 and shows -10; truncating -9.67 would show -9.
// Likewise "down" at tick 30 has moved -3.5, cut to -3, and shows 4.
const CountCase kCountCases[] = {
    {"up", 100, 120, {{1, "100"}, {15, "105"}, {30, "110"}, {59, "119"}, {60, "120"}}},
    // 7 x 30 / 60 is 3.5: truncation towards zero gives 3, upwards and downwards alike.
    {"upHalfway", 0, 7, {{30, "3"}, {59, "6"}, {60, "7"}}},
    {"down", 7, 0, {{1, "7"}, {30, "4"}, {59, "1"}, {60, "0"}}},
    {"acrossZero", -10, 10, {{1, "-10"}, {15, "-5"}, {30, "0"}, {60, "10"}}},
    {"same", 5, 5, {{1, "5"}, {30, "5"}, {59, "5"}, {60, "5"}}},
};

class ScrollingNumberCountTest : public ScrollingNumberTest,
                                 public ::testing::WithParamInterface<CountCase> {};

TEST_P(ScrollingNumberCountTest, ShowsTheTruncatedValueOfEveryTickAndEndsOnTheLast) {
    const CountCase& c = GetParam();
    engine::TextBMFont* text = addText();
    ScrollingNumber* count = ScrollingNumber::create(c.from, c.to, kOneSecond);
    ASSERT_NE(count, nullptr);
    const std::vector<std::string> texts = textsOver(text, count, kTicksPerSecond);
    for (const auto& [tick, expected] : c.shown) {
        EXPECT_EQ(texts[static_cast<std::size_t>(tick - 1)], expected) << "tick " << tick;
    }
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u) << "the count ends on tick 60";
}

INSTANTIATE_TEST_SUITE_P(Counts, ScrollingNumberCountTest, ::testing::ValuesIn(kCountCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ScrollingNumberTest, LeavesTheTextAloneUntilItsFirstTickAndEndsOnTheDurationsTick) {
    engine::TextBMFont* text = addText("start");
    // 0.8 s is 48 ticks, so a count from 0 to 48 gains one per tick and the text equals the number
    // of ticks run.
    text->runAction(ScrollingNumber::create(0, 48, 0.8f));
    EXPECT_EQ(text->getString(), "start");
    step(47);
    EXPECT_EQ(text->getString(), "47");
    EXPECT_EQ(text->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(text->getString(), "48");
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
}

TEST_F(ScrollingNumberTest, SetsATextNodeAndLeavesOtherNodesUnchanged) {
    engine::Label* label = engine::Label::createWithBMFont(kScoreFont, "label");
    ASSERT_NE(label, nullptr);
    engine::Node* plain = engine::Node::create();
    plain->setName("plain");
    scene->addChild(label);
    scene->addChild(plain);
    label->runAction(ScrollingNumber::create(0, 10, 0.5f));
    // Trigger 5 is half of 0 to 10, so the call comes with half of the 0.5 s left, which is the
    // 0.250 in the record.
    plain->runAction(ScrollingNumber::create(0, 10, 0.5f, 5, triggerRecorder()));
    advance(0.5);
    EXPECT_EQ(label->getString(), "10");
    EXPECT_EQ(plain->getName(), "plain");
    EXPECT_EQ(countOf("trigger 10 0.250"), 1) << "the trigger does not care what it counts on";
}

struct TriggerCase {
    const char* name;
    int from;
    int to;
    int trigger;
    // The tick of the one call, or 0 for none, and the call's record.
    int tick;
    const char* call;
};

// The second argument of the callback follows from the trigger value, not from the clock: duration
// x (to - trigger) / (to - from). "reachedAtOnce" fires on tick 1 yet reports a full 1.000, and
// "countingDown" reports (0 - 5) / (0 - 10) = 0.500 on the same tick. "sameValues" expects no call
// although the count sits on its trigger from the start.
const TriggerCase kTriggerCases[] = {
    {"halfway", 0, 100, 50, 30, "trigger 100 0.500"},
    {"reachedAtOnce", 0, 100, 0, 1, "trigger 100 1.000"},
    {"atTheEnd", 0, 100, 100, 60, "trigger 100 0.000"},
    // Counting down starts at or above any lower trigger value, so it fires at once.
    {"countingDown", 10, 0, 5, 1, "trigger 0 0.500"},
    {"neverReached", 0, 10, 20, 0, ""},
    {"sameValues", 5, 5, 5, 0, ""},
};

class ScrollingNumberTriggerTest : public ScrollingNumberTest,
                                   public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ScrollingNumberTriggerTest, FiresOnceOnTheFirstTickThatReachesTheTrigger) {
    const TriggerCase& c = GetParam();
    engine::TextBMFont* text = addText();
    ScrollingNumber* count =
        ScrollingNumber::create(c.from, c.to, kOneSecond, c.trigger, triggerRecorder());
    ASSERT_NE(count, nullptr);
    // Five ticks beyond the end give a second call the chance to show up in the record.
    textsOver(text, count, kTicksPerSecond + 5);
    const std::vector<std::string> calls = eventNames("trigger");
    if (c.tick == 0) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    ASSERT_EQ(calls, std::vector<std::string>{c.call});
    EXPECT_DOUBLE_EQ(timeOf(c.call), c.tick * static_cast<double>(kStep));
}

INSTANTIATE_TEST_SUITE_P(Triggers, ScrollingNumberTriggerTest, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ScrollingNumberTest, ATriggerThatStopsTheCountLeavesTheTextAsItWas) {
    engine::TextBMFont* text = addText("before");
    // The trigger is reached on tick 30. Tick 29 shows 100 x 29 / 60 = 48.33, cut to 48, and since
    // the callback runs before the new text is written, stopping the action there keeps 50 from
    // appearing.
    text->runAction(ScrollingNumber::create(0, 100, kOneSecond, 50,
                                            [text](int, float) { text->stopAllActions(); }));
    step(29);
    EXPECT_EQ(text->getString(), "48");
    step();
    EXPECT_EQ(text->getString(), "48");
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    step(40);
    EXPECT_EQ(text->getString(), "48");
}

TEST_F(ScrollingNumberTest, ATriggerThatRemovesTheTextFromTheSceneDoesNotTouchFreedMemory) {
    engine::TextBMFont* text = addText();
    // The callback takes the target out of the scene while the action is still inside its update.
    // Afterwards the test reads the scene alone, since the text node may be gone.
    text->runAction(ScrollingNumber::create(0, 100, kOneSecond, 50,
                                            [text](int, float) { text->removeFromParent(); }));
    advance(1.0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ScrollingNumberTest, WithoutATargetAnUpdateDoesNothing) {
    ScrollingNumber* count = ScrollingNumber::create(0, 10, kOneSecond, 0, triggerRecorder());
    ASSERT_NE(count, nullptr);
    // Progress 1 would reach trigger 0, but the action was not run on a node. The trigger must
    // stay unused as well as silent.
    count->update(1.0f);
    EXPECT_FALSE(count->isTriggered());
    EXPECT_TRUE(eventNames("trigger").empty());
}

TEST_F(ScrollingNumberTest, KeepsItsValuesAndRefusesCopiesAndNegativeDurations) {
    ScrollingNumber* plain = ScrollingNumber::create(3, 9, 0.4f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getFromValue(), 3);
    EXPECT_EQ(plain->getToValue(), 9);
    // Leaving out the trigger argument stores kNoTrigger, so a caller can tell a plain count from
    // one with a trigger.
    EXPECT_EQ(plain->getTriggerValue(), ScrollingNumber::kNoTrigger);
    EXPECT_FLOAT_EQ(plain->getDuration(), 0.4f);
    // Refusal is reported as a null pointer, so callers that copy or reverse actions must check
    // the result.
    EXPECT_EQ(plain->clone(), nullptr);
    EXPECT_EQ(plain->reverse(), nullptr);
    EXPECT_EQ(ScrollingNumber::create(0, 1, -0.1f), nullptr);
}

} // namespace
