// Frame damage: the first frame and a new size are whole; otherwise the area is the box around
// the commands that differ, in their old and their new places, and nothing else, gathered into
// a few rectangles that cover every changed box without covering much more.
#include "engine/render/FrameDamage.h"

#include "engine/nodes/LayerColor.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Director;

// Each test draws the shared Director's scene into `content` and asks `damage` what changed since
// the frame last shown. The scene holds a red 40 x 30 layer at (10, 10) and a blue 20 x 20 layer
// at (200, 300), far enough apart that a box around one leaves out the other. The Director is
// shared by all tests, so it is reset both before and after each one.
class FrameDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
        red = engine::LayerColor::create({255, 0, 0, 255}, 40.0f, 30.0f);
        blue = engine::LayerColor::create({0, 0, 255, 255}, 20.0f, 20.0f);
        scene->addChild(red);
        scene->addChild(blue);
        red->setPosition(10.0f, 10.0f);
        blue->setPosition(200.0f, 300.0f);
        Director::shared().tick(0.0f);
    }
    void TearDown() override { Director::shared().reset(); }

    // The change since the frame last shown; the new frame then counts as shown.
    engine::FrameDamage::Area nextFrame() {
        Director::shared().drawScene(content);
        // The comparison must come before shown(); afterwards the frame would be compared with
        // itself and no change could be seen.
        const engine::FrameDamage::Area area = damage.since(content);
        damage.shown(content);
        return area;
    }

    engine::ContentHashRenderer content;
    engine::FrameDamage damage;
    engine::Scene* scene = nullptr;
    engine::LayerColor* red = nullptr;
    engine::LayerColor* blue = nullptr;
};

TEST_F(FrameDamageTest, FirstFrameAndForgottenFrameAreWhole) {
    EXPECT_TRUE(nextFrame().whole);
    EXPECT_FALSE(nextFrame().whole);
    // Nothing in the scene changes here; losing the frame to compare with is enough to make the
    // next one whole.
    damage.forget();
    EXPECT_TRUE(nextFrame().whole);
}

TEST_F(FrameDamageTest, SameFrameHasNoDamage) {
    // This uses up the first frame, which is whole in any case, so that the next one is a real
    // comparison.
    nextFrame();
    const engine::FrameDamage::Area area = nextFrame();
    ASSERT_FALSE(area.whole);
    EXPECT_TRUE(area.empty);
}

TEST_F(FrameDamageTest, MovedCommandCoversItsOldAndNewPlace) {
    nextFrame();
    // Blue covered 200..220 by 300..320 and now covers 230..250 by 310..330. The box around both
    // is 200..250 by 300..330, and the unmoved red layer adds nothing to it.
    blue->setPosition(230.0f, 310.0f);
    const engine::FrameDamage::Area area = nextFrame();
    ASSERT_FALSE(area.whole);
    ASSERT_FALSE(area.empty);
    EXPECT_FLOAT_EQ(area.bounds.getMinX(), 200.0f);
    EXPECT_FLOAT_EQ(area.bounds.getMinY(), 300.0f);
    EXPECT_FLOAT_EQ(area.bounds.getMaxX(), 250.0f);
    EXPECT_FLOAT_EQ(area.bounds.getMaxY(), 330.0f);
}

TEST_F(FrameDamageTest, AddedCommandIsTheOnlyDamage) {
    nextFrame();
    engine::LayerColor* green = engine::LayerColor::create({0, 255, 0, 255}, 5.0f, 6.0f);
    green->setPosition(100.0f, 100.0f);
    scene->addChild(green);
    Director::shared().tick(0.0f);
    engine::FrameDamage::Area area = nextFrame();
    ASSERT_FALSE(area.whole);
    EXPECT_EQ(area.bounds, engine::Rect(100.0f, 100.0f, 5.0f, 6.0f));

    // The command is gone from the new frame, so the damage is the place it had in the old one:
    // the same rectangle as when it was added.
    green->removeFromParent();
    area = nextFrame();
    ASSERT_FALSE(area.whole);
    EXPECT_EQ(area.bounds, engine::Rect(100.0f, 100.0f, 5.0f, 6.0f));
}

TEST_F(FrameDamageTest, ChangesFarApartAreSeparateRectangles) {
    nextFrame();
    red->setPosition(12.0f, 10.0f);
    blue->setPosition(200.0f, 305.0f);
    const engine::FrameDamage::Area area = nextFrame();
    ASSERT_FALSE(area.whole);
    EXPECT_EQ(area.bounds, engine::Rect(10.0f, 10.0f, 210.0f, 315.0f));
    ASSERT_EQ(area.rectangles.size(), 2u);
    EXPECT_EQ(area.rectangles[0], engine::Rect(10.0f, 10.0f, 42.0f, 30.0f));
    EXPECT_EQ(area.rectangles[1], engine::Rect(200.0f, 300.0f, 20.0f, 25.0f));
}

TEST_F(FrameDamageTest, AnotherClearColourIsWhole) {
    nextFrame();
    // The clear colour shows wherever no command draws, so a box around changed commands could not
    // cover this change.
    Director::shared().setClearColor({1, 2, 3, 255});
    EXPECT_TRUE(nextFrame().whole);
}

bool covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

float areaOf(const engine::Rect& box) {
    return box.size.width * box.size.height;
}

struct BoxesCase {
    const char* name;
    std::vector<engine::Rect> boxes;
    // How many rectangles they gather into, and at most how many points those cover together.
    std::size_t rectangles;
    float mostPoints;
};

class FrameDamageBoxesTest : public ::testing::TestWithParam<BoxesCase> {};

TEST_P(FrameDamageBoxesTest, GathersBoxesIntoFewRectanglesThatCoverThem) {
    std::vector<engine::Rect> rectangles;
    for (const engine::Rect& box : GetParam().boxes) {
        engine::FrameDamage::addBox(rectangles, box);
    }
    EXPECT_EQ(rectangles.size(), GetParam().rectangles);
    EXPECT_LE(rectangles.size(), engine::FrameDamage::kMaxRectangles);
    for (const engine::Rect& box : GetParam().boxes) {
        bool covered = false;
        for (const engine::Rect& rectangle : rectangles) {
            covered = covered || covers(rectangle, box);
        }
        EXPECT_TRUE(covered) << box.getMinX() << "," << box.getMinY() << " is not covered";
    }
    float points = 0.0f;
    for (const engine::Rect& rectangle : rectangles) {
        points += areaOf(rectangle);
    }
    EXPECT_LE(points, GetParam().mostPoints);
}

// The case first: a pulsing badge near the top corner and a hint near the bottom,
// whose one box would be 522 x 995 points.
const BoxesCase kBoxesCases[] = {
    {"BadgeAndHintStayApart",
     {{530.0f, 1000.0f, 90.0f, 90.0f}, {98.0f, 95.0f, 120.0f, 40.0f}},
     2,
     90.0f * 90.0f + 120.0f * 40.0f},
    {"OldAndNewPlaceOfAMoveBecomeOne",
     {{100.0f, 100.0f, 50.0f, 50.0f}, {104.0f, 102.0f, 50.0f, 50.0f}},
     1,
     54.0f * 52.0f},
    {"ContainedBoxAddsNothing",
     {{0.0f, 0.0f, 640.0f, 1136.0f}, {300.0f, 300.0f, 10.0f, 10.0f}},
     1,
     640.0f * 1136.0f},
    {"NeighboursInARowBecomeOne",
     {{0.0f, 0.0f, 40.0f, 40.0f},
      {42.0f, 0.0f, 40.0f, 40.0f},
      {84.0f, 0.0f, 40.0f, 40.0f},
      {126.0f, 0.0f, 40.0f, 40.0f}},
     1,
     166.0f * 40.0f},
    // A cross: the box around both would cover four times what they do.
    {"CrossStaysTwo",
     {{0.0f, 190.0f, 400.0f, 20.0f}, {190.0f, 0.0f, 20.0f, 400.0f}},
     2,
     2.0f * 400.0f * 20.0f},
    {"EmptyBoxesCount", {{10.0f, 10.0f, 0.0f, 0.0f}, {11.0f, 11.0f, 0.0f, 0.0f}}, 1, 1.0f},
    // Scattered far apart, more than the limit: the cheapest pairs are merged until it holds
    // (the two near the middle, then two corners side by side: the least any merging costs).
    {"ManyScatteredBoxesAreHeldToTheLimit",
     {{0.0f, 0.0f, 10.0f, 10.0f},
      {600.0f, 0.0f, 10.0f, 10.0f},
      {0.0f, 1100.0f, 10.0f, 10.0f},
      {600.0f, 1100.0f, 10.0f, 10.0f},
      {300.0f, 550.0f, 10.0f, 10.0f},
      {300.0f, 600.0f, 10.0f, 10.0f}},
     4,
     610.0f * 10.0f + 2.0f * 100.0f + 10.0f * 60.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrameDamageBoxesTest, ::testing::ValuesIn(kBoxesCases),
                         [](const ::testing::TestParamInfo<BoxesCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
