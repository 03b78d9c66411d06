// Layout timelines played on a loaded tree: poses between keyframes with their easings, ranges
// played once (holding the end) or looped at 60 fps ticks, the chance popup's three ranges,
// nothing played before a range is chosen, refused ranges, and tracks whose node is not there.
#include "UiTestSupport.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimelineAction.h"
#include "support/LogCapture.h"

#include <string>

namespace {

using engine::LayoutLoader;
using engine::LayoutTimelineAction;
using engine::Node;
using engine::Vec2;

// "Marker" moves one point per frame, so its x is the frame shown.
const char* const kAnimated = R"({
  "version": 1, "name": "Anim", "designSize": {"width": 640, "height": 1136},
  "nodes": [
    {"kind": "Node", "name": "Mover", "position": {"x": 5, "y": 5}, "children": [
      {"kind": "Node", "name": "Marker"}]},
    {"kind": "Node", "name": "Still", "position": {"x": 7, "y": 8}}
  ],
  "timeline": {"frameRate": 60, "duration": 300,
    "tracks": [
      {"node": "Mover",
       "position": [{"frame": 0, "x": 0, "y": 0},
                    {"frame": 30, "x": 60, "y": 0, "ease": "sineInOut"},
                    {"frame": 60, "x": 60, "y": 60, "ease": "bounceOut"}],
       "scale": [{"frame": 10, "x": 1, "y": 1}, {"frame": 20, "x": 2, "y": 3}],
       "rotation": [{"frame": 0, "value": 350}, {"frame": 60, "value": 10}],
       "opacity": [{"frame": 0, "value": 0}, {"frame": 60, "value": 255}],
       "visible": [{"frame": 0, "value": true}, {"frame": 30, "value": false},
                   {"frame": 45, "value": true}]},
      {"node": "Marker", "position": [{"frame": 0, "x": 0, "y": 0}, {"frame": 300, "x": 300, "y": 0}]},
      {"node": "Still", "position": [{"frame": 0, "x": 100, "y": 100}]}
    ],
    "animations": [{"name": "gold", "start": 0, "end": 90},
                   {"name": "line", "start": 90, "end": 180},
                   {"name": "normal", "start": 180, "end": 300}]}
})";

// Each test starts with the tree in the scene and a timeline that is neither running nor given a
// range. The test chooses the order of run and the goto or play call, since both orders are
// allowed and show different things.
class LayoutTimelineTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        nodetest::writeFile(temp.file("Anim.csb"), kAnimated);
        root = LayoutLoader::createNode("Anim.csb");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use root and
        // timeline without checking them again.
        ASSERT_NE(root, nullptr);
        // The scene keeps the tree alive through the ticks, which release its autoreleased
        // reference.
        scene->addChild(root);
        mover = LayoutLoader::findNodeByName(root, "Mover");
        marker = LayoutLoader::findNodeByName(root, "Marker");
        timeline = LayoutLoader::createTimeline("Anim.csb");
        ASSERT_NE(timeline, nullptr);
    }

    // Runs the timeline on `target` (the root unless given).
    void run(Node* target = nullptr) { (target != nullptr ? target : root)->runAction(timeline); }

    // At the file's rate of 60 one tick moves the timeline by one frame. 1/60 is not exact in a
    // float and the error adds up, so poses reached by ticking are mostly compared with a
    // tolerance.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            tick(1.0f / 60.0f);
        }
    }

    // Marker's position is relative to Mover, so Mover's own movement does not disturb it. It also
    // rests at 0 before anything is played, so 0 alone does not prove that frame 0 was posed.
    float shownFrame() const { return marker->getPositionX(); }

    Node* root = nullptr;
    Node* mover = nullptr;
    Node* marker = nullptr;
    LayoutTimelineAction* timeline = nullptr;
};

TEST_F(LayoutTimelineTest, PosesFollowTheKeyframesAndTheirEasings) {
    struct Case {
        int frame;
        Vec2 position;
        Vec2 scale;
        float rotation;
        int opacity;
        bool visible;
    };
    // Position eases with sineInOut from frame 30 to 60: a third of the way is 0.25.
    const Case cases[] = {
        {0, Vec2(0, 0), Vec2(1, 1), 350.0f, 0, true},
        {15, Vec2(30, 0), Vec2(1.5f, 2), 265.0f, 64, true},
        {30, Vec2(60, 0), Vec2(2, 3), 180.0f, 128, false},
        {40, Vec2(60, 15), Vec2(2, 3), 350.0f - 340.0f * 40.0f / 60.0f, 170, false},
        {45, Vec2(60, 30), Vec2(2, 3), 95.0f, 191, true},
        {60, Vec2(60, 60), Vec2(2, 3), 10.0f, 255, true},
        // Played once: the end pose holds.
        {75, Vec2(60, 60), Vec2(2, 3), 10.0f, 255, true},
    };
    run();
    ASSERT_TRUE(timeline->gotoFrameAndPlay(0, 60, false));
    int ticked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The frames in the table count from the start, so only the difference from the last row
        // is ticked.
        ticks(c.frame - ticked);
        ticked = c.frame;
        EXPECT_NEAR(mover->getPositionX(), c.position.x, 1e-3f);
        EXPECT_NEAR(mover->getPositionY(), c.position.y, 1e-3f);
        EXPECT_NEAR(mover->getScaleX(), c.scale.x, 1e-4f);
        EXPECT_NEAR(mover->getScaleY(), c.scale.y, 1e-4f);
        EXPECT_NEAR(mover->getRotation(), c.rotation, 1e-3f);
        EXPECT_EQ(mover->getOpacity(), c.opacity);
        EXPECT_EQ(mover->isVisible(), c.visible);
    }
    EXPECT_FALSE(timeline->isPlaying());
    // The frame is clamped to the end of the range, so it is exactly 60 although 75 ticks have
    // passed.
    EXPECT_EQ(timeline->getCurrentFrame(), 60.0);
}

TEST_F(LayoutTimelineTest, TheChanceRangesLoopAtSixtyTicksASecond) {
    struct Case {
        const char* animation;
        int start;
        int end;
    };
    const Case cases[] = {{"gold", 0, 90}, {"line", 90, 180}, {"normal", 180, 300}};
    run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // Each play starts again from the range's first frame, so the count of ticks restarts at 0
        // and nothing carries over from the range before.
        ASSERT_TRUE(timeline->play(c.animation, true));
        EXPECT_EQ(timeline->getStartFrame(), c.start);
        EXPECT_EQ(timeline->getEndFrame(), c.end);
        const int length = c.end - c.start;
        int ticked = 0;
        // These ticks surround the wrap. For "gold", 89 shows frame 89, 90 shows frame 0 again and
        // 3 * 90 + 7 = 277 shows frame 7. A loop therefore lasts end - start frames, and its end
        // coincides with its start.
        for (int k : {0, 1, length - 1, length, length + 1, 3 * length + 7}) {
            SCOPED_TRACE(k);
            ticks(k - ticked);
            ticked = k;
            EXPECT_NEAR(shownFrame(), static_cast<float>(c.start + k % length), 1e-3f);
        }
        EXPECT_TRUE(timeline->isPlaying());
    }
}

TEST_F(LayoutTimelineTest, GotoFrameAndPlayShowsTheStartAtOnce) {
    run();
    ASSERT_TRUE(timeline->gotoFrameAndPlay(180, 300, true));
    // No time has been added yet, so the frame is exact.
    EXPECT_EQ(shownFrame(), 180.0f);
    ticks(1);
    EXPECT_NEAR(shownFrame(), 181.0f, 1e-3f);
    // A new range replaces the running one.
    ASSERT_TRUE(timeline->gotoFrameAndPlay(0, 90, true));
    EXPECT_EQ(shownFrame(), 0.0f);
}

TEST_F(LayoutTimelineTest, LongTicksWrapAroundTheLoop) {
    run();
    ASSERT_TRUE(timeline->gotoFrameAndPlay(0, 60, true));
    // 75 frames in a loop of 60 leave frame 15, where Mover is halfway from x 0 to 60. The surplus
    // must be carried over; restarting at 0 would lose those 15 frames.
    tick(1.25f); // 75 frames
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 1e-3f);
    tick(2.0f); // 120 more: two whole rounds
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(shownFrame(), 15.0f, 1e-3f);
}

TEST_F(LayoutTimelineTest, NothingPlaysUntilARangeIsChosen) {
    run();
    ticks(30);
    // Mover keeps the position from its layout entry. Its track has (0, 0) at frame 0, so a pose
    // applied too early would show here.
    EXPECT_EQ(mover->getPosition(), Vec2(5, 5));
    EXPECT_EQ(marker->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(timeline->isPlaying());

    // Pausing at a frame poses the nodes at once, and the ticks after it change nothing.
    ASSERT_TRUE(timeline->gotoFrameAndPause(30));
    EXPECT_EQ(mover->getPosition(), Vec2(60, 0));
    ticks(10);
    EXPECT_EQ(mover->getPosition(), Vec2(60, 0));
}

TEST_F(LayoutTimelineTest, ARangeChosenBeforeRunningShowsWhenTheActionStarts) {
    ASSERT_TRUE(timeline->gotoFrameAndPlay(30, 60, false));
    // The range is accepted, but with no target yet there is nothing to pose. The start frame
    // appears when the action is run, before any tick.
    EXPECT_EQ(mover->getPosition(), Vec2(5, 5));
    run();
    EXPECT_EQ(mover->getPosition(), Vec2(60, 0));
    ticks(30);
    EXPECT_EQ(mover->getPosition(), Vec2(60, 60));
}

TEST_F(LayoutTimelineTest, AZeroLengthRangeHoldsItsFrame) {
    run();
    // Start equal to end is a valid range even when looped, though its length of 0 gives no period
    // to wrap by. Frame 45 is halfway through the eased stretch, hence y 30.
    ASSERT_TRUE(timeline->gotoFrameAndPlay(45, 45, true));
    ticks(20);
    EXPECT_EQ(shownFrame(), 45.0f);
    EXPECT_EQ(mover->getPosition(), Vec2(60, 30));
}

TEST_F(LayoutTimelineTest, RangesOutsideTheTimelineAreRefused) {
    run();
    ASSERT_TRUE(timeline->gotoFrameAndPlay(90, 180, true));
    struct Case {
        int start;
        int end;
    };
    // One case for each rule: a start below 0, an end before the start, and an end past the
    // duration of 300.
    for (const Case& c : {Case{-1, 10}, Case{50, 40}, Case{0, 301}}) {
        SCOPED_TRACE(c.start);
        testsupport::LogCapture capture;
        EXPECT_FALSE(timeline->gotoFrameAndPlay(c.start, c.end, false));
        EXPECT_EQ(capture.lines(),
                  std::vector<std::string>{"LayoutTimelineAction: frames " +
                                           std::to_string(c.start) + " to " +
                                           std::to_string(c.end) + " are not a range of 0..300"});
    }
    testsupport::LogCapture capture;
    EXPECT_FALSE(timeline->play("shine", true));
    EXPECT_TRUE(capture.contains("LayoutTimelineAction: no animation named \"shine\""));
    // The running range is untouched.
    EXPECT_EQ(timeline->getStartFrame(), 90);
    // The refused calls asked for no looping, so this also shows that they changed no flag before
    // being turned down.
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(shownFrame(), 90.0f);
}

TEST_F(LayoutTimelineTest, TracksOfNodesOutsideTheTargetAreSkipped) {
    Node* still = LayoutLoader::findNodeByName(root, "Still");
    // Tracks are matched by name from the target downwards, the target included. Mover and its
    // child Marker are found, while Still is a sibling and stays at (7, 8) instead of its track's
    // (100, 100).
    run(mover);
    ASSERT_TRUE(timeline->gotoFrameAndPlay(0, 90, true));
    ticks(10);
    EXPECT_EQ(still->getPosition(), Vec2(7, 8));
    EXPECT_NEAR(shownFrame(), 10.0f, 1e-3f);
    EXPECT_NEAR(mover->getPositionX(), 20.0f, 1e-3f);
}

TEST_F(LayoutTimelineTest, MadeFromADocumentOrACloneItPlaysTheSame) {
    const auto document = engine::LayoutDocument::loadFile("Anim.csb");
    ASSERT_NE(document, nullptr);
    LayoutTimelineAction* fromDocument = LayoutTimelineAction::create(*document);
    ASSERT_NE(fromDocument, nullptr);
    // The copy is taken from an action that never ran, and the copy alone is run, so it must carry
    // the whole timeline and its named ranges itself.
    LayoutTimelineAction* copy = fromDocument->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTimeline().duration, 300);
    EXPECT_EQ(copy->getTimeline().tracks.size(), 3u);
    root->runAction(copy);
    ASSERT_TRUE(copy->play("gold", true));
    ticks(12);
    EXPECT_NEAR(shownFrame(), 12.0f, 1e-3f);
}

} // namespace
