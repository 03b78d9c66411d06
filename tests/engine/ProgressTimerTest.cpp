// Progress nodes: the clipped part of the sprite a bar or a radial sweep shows, with matching
// texture coordinates, and the percentage driven by a progress action.
#include "engine/nodes/ProgressTimer.h"

#include "NodeTestSupport.h"
#include "engine/actions/ProgressTo.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

#include <vector>

namespace {

using engine::ProgressTimer;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Texture;
using engine::Vec2;

// Compares point for point, so vertex order matters as well as the shape. The flag switches the
// same check from positions to texture coordinates. The tolerance is absolute: 1e-3 in texture
// units is 0.2 pixel across a texture 200 wide.
void expectPoints(const std::vector<engine::Vertex>& vertices, const std::vector<Vec2>& points,
                  bool texCoords = false) {
    // Stops the loop from indexing past a shorter list. A fatal failure returns from this helper
    // only; the calling test carries on.
    ASSERT_EQ(vertices.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec2& actual = texCoords ? vertices[i].texCoord : vertices[i].position;
        EXPECT_NEAR(actual.x, points[i].x, 1e-3f);
        EXPECT_NEAR(actual.y, points[i].y, 1e-3f);
    }
}

// Triangles of a fan around vertex 0.
std::vector<uint16_t> fanIndices(int vertices) {
    // n vertices give n - 2 triangles: 4 vertices yield 0,1,2 and 0,2,3. Fewer than 3 yield an
    // empty list.
    std::vector<uint16_t> indices;
    for (int i = 1; i + 1 < vertices; ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<uint16_t>(i));
        indices.push_back(static_cast<uint16_t>(i + 1));
    }
    return indices;
}

// The tests build on the scene, drawFrame() and tick() inherited from the base, so a timer must be
// added to the scene before its draw commands can be checked.
class ProgressTimerTest : public nodetest::NodeTest {
protected:
    // A 100 x 50 picture in the top-left quarter of a 200 x 100 texture, shown with its
    // bottom-left corner at the world origin.
    ProgressTimer* makeTimer(ProgressTimer::Type type) {
        // The frame covers half the texture each way, so the picture's texture coordinates run
        // from 0 to 0.5. The texture's rows count downwards while positions count upwards: the
        // bottom edge has v 0.5 and the top edge v 0.
        Texture* texture = Texture::create("gauge.png", 200, 100, 0);
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(0, 0, 100, 50), false, Vec2(), Size(100, 50));
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
        timer->setType(type);
        // With the anchor at the corner, vertex positions equal picture coordinates. The default
        // centre anchor would shift them all by (-50, -25).
        timer->setAnchorPoint(Vec2(0, 0));
        scene->addChild(timer);
        return timer;
    }
};

TEST_F(ProgressTimerTest, CreatedLikeTheGauge) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    Texture* texture = Texture::create("ring.png", 30, 40, 0);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));

    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::eRadial);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_EQ(timer->getContentSize(), Size(30, 40));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(drawFrame().empty()) << "nothing is shown at 0 %";
}

// Sets and reads through the ProgressTarget base, so the clamping must hold for callers that know
// only that interface.
TEST_F(ProgressTimerTest, PercentageIsClampedToItsRange) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eBar);
    engine::ProgressTarget& target = *timer;
    // Pairs of value set and value expected back. Both ends of the range are included, and 37.5 is
    // exact in binary, so plain equality is enough.
    const float cases[][2] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {140, 100}};
    for (const auto& c : cases) {
        target.setPercentage(c[0]);
        EXPECT_EQ(target.getPercentage(), c[1]) << c[0];
    }
}

TEST_F(ProgressTimerTest, BarFillingFromTheBottom) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eBar);
    timer->setMidpoint(Vec2(0, 0));
    // A rate of 0 in x keeps the full width at any percentage; only the height follows the value,
    // growing up from the midpoint at y 0.
    timer->setBarChangeRate(Vec2(0, 1));

    timer->setPercentage(0);
    EXPECT_TRUE(drawFrame().empty());

    struct Case {
        float percent;
        float top;     // the bar's top edge
        float topTexV; // its texture row
    };
    // At 50 % the top edge is at 0.5 * 50 = 25, and its texture row is 0.5 - 0.5 * 0.5 = 0.25. At
    // 100 % it reaches the picture's top, v 0.
    const Case cases[] = {{50, 25, 0.25f}, {100, 50, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        timer->setPercentage(c.percent);
        const auto& commands = drawFrame();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].indices, fanIndices(4));
        // Corners run counter-clockwise from bottom left, and the texture coordinates below use
        // the same order. The picture must be cut off, not squeezed, so the lower edge keeps v
        // 0.5.
        expectPoints(commands[0].vertices, {{0, 0}, {100, 0}, {100, c.top}, {0, c.top}});
        expectPoints(commands[0].vertices,
                     {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, c.topTexV}, {0, c.topTexV}}, true);
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAndFromTheOtherSideWhenReversed) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eBar);
    timer->setBarChangeRate(Vec2(1, 0));
    // Set once, before the loop. The later cases therefore pass only if a new midpoint or
    // direction alone changes what is drawn.
    timer->setPercentage(50);
    struct Case {
        Vec2 midpoint;
        bool reverse;
        float left;
        float right;
    };
    // Half of the width 100 is shown in each case. A midpoint x of 0.5 leaves 25 on both sides; 0
    // grows from the left edge and 1 from the right. Reversing a bar with midpoint 0 gives the
    // same span as midpoint 1.
    const Case cases[] = {
        {{0.5f, 0.5f}, false, 25, 75},
        {{0, 0}, false, 0, 50},
        {{0, 0}, true, 50, 100},
        {{1, 0}, false, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.midpoint.x << (c.reverse ? " reversed" : ""));
        timer->setMidpoint(c.midpoint);
        timer->setReverseDirection(c.reverse);
        const auto& commands = drawFrame();
        ASSERT_EQ(commands.size(), 1u);
        expectPoints(commands[0].vertices,
                     {{c.left, 0}, {c.right, 0}, {c.right, 50}, {c.left, 50}});
        // The picture starts at texture column 0, so the left edge divided by the texture width is
        // its u: 25 / 200 = 0.125.
        EXPECT_NEAR(commands[0].vertices[0].texCoord.x, c.left / 200.0f, 1e-5f);
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eRadial);
    struct Case {
        float percent;
        std::vector<Vec2> fan; // centre first, then the outline clockwise
    };
    // A quarter is 90 degrees and ends at the right middle (100, 25). Picture corners passed on
    // the way become vertices, so the outline follows the rectangle instead of cutting across it.
    // The full sweep ends on its starting point (50, 50), which appears twice: 7 vertices, 5
    // triangles.
    const Case cases[] = {
        {25, {{50, 25}, {50, 50}, {100, 50}, {100, 25}}},
        {50, {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {50, 0}}},
        {100, {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 50}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        timer->setPercentage(c.percent);
        const auto& commands = drawFrame();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].texture->getPath(), "gauge.png");
        EXPECT_EQ(commands[0].indices, fanIndices(static_cast<int>(c.fan.size())));
        expectPoints(commands[0].vertices, c.fan);
    }
}

TEST_F(ProgressTimerTest, RadialTextureCoordinatesFollowThePicture) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eRadial);
    timer->setPercentage(25);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    // Centre, top middle, top-right corner, right middle of the 0.5 x 0.5 texture region.
    expectPoints(commands[0].vertices, {{0.25f, 0.25f}, {0.25f, 0}, {0.5f, 0}, {0.5f, 0.25f}},
                 true);
}

// Mirrors the clockwise quarter: the sweep still starts at the top middle but passes the top-left
// corner and ends at the left middle.
TEST_F(ProgressTimerTest, ReversedRadialSweepsCounterClockwise) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eRadial);
    timer->setReverseDirection(true);
    timer->setPercentage(25);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    expectPoints(commands[0].vertices, {{50, 25}, {50, 50}, {0, 50}, {0, 25}});
}

TEST_F(ProgressTimerTest, RadialAroundAnOffCentreMidpointStaysInsideThePicture) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eRadial);
    // The sweep starts straight above the midpoint, at x = 0.25 * 100 = 25, not at the middle of
    // the top edge. Measured in pixels, the same 135 degree ray would leave the bottom edge at x =
    // 50 instead of 75.
    timer->setMidpoint(Vec2(0.25f, 0.5f));
    timer->setPercentage(37.5f); // 135 degrees

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    // Angles are taken in normalised picture units: from (0.25, 0.5) the ray at 135 degrees
    // runs along (1, -1) and leaves through the bottom edge at x = 0.75, past both right
    // corners.
    expectPoints(commands[0].vertices, {{25, 25}, {25, 50}, {100, 50}, {100, 0}, {75, 0}});
}

TEST_F(ProgressTimerTest, ProgressActionDrivesThePercentage) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eRadial);
    timer->setPercentage(100);
    // Takes the duration, then the target percentage. The action starts from the current value, so
    // the 100 has to be set before it runs.
    timer->runAction(engine::ProgressTo::create(1.0f, 0.0f));

    tick(0.25f);
    // Two steps of 0.25 make half the duration, which shows that elapsed time adds up: 100 - 0.5 *
    // 100 = 50.
    tick(0.25f);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 1e-3f);
    ASSERT_EQ(drawFrame().size(), 1u);
    tick(0.5f);
    // Exact equality: at the end of its duration the action must land on the target itself. A
    // small remainder could leave a sliver on screen.
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(ProgressTimerTest, OpacityOfTheTimerAndColourOfTheSpriteReachTheVertices) {
    ProgressTimer* timer = makeTimer(ProgressTimer::Type::eBar);
    timer->setPercentage(100);
    timer->setOpacity(51);
    timer->getSprite()->setColor(engine::Color3B(255, 0, 102));
    timer->getSprite()->setGrayscale(true);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0].grayscale);
    for (const engine::Vertex& vertex : commands[0].vertices) {
        // Red, green and blue come from the sprite and alpha from the timer. The colour is not
        // multiplied by opacity: at 51 / 255 = 0.2, premultiplied red would be 51 rather than 255.
        EXPECT_EQ(vertex.color, engine::Color4B(255, 0, 102, 51));
    }
}

} // namespace
