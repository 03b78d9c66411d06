// Colour layers: a plain quad over the layer's size in its colour, with an opacity that fades.
#include "engine/nodes/LayerColor.h"

#include "NodeTestSupport.h"
#include "engine/actions/FadeTo.h"

#include <vector>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::Size;
using engine::Vec2;

class LayerColorTest : public nodetest::NodeTest {};

// Expects the corners in the order bottom left, bottom right, top right, top left, which the two
// index triples split along the diagonal from corner 0 to corner 2. A failed ASSERT leaves only
// this helper, not the calling test.
void expectQuad(const engine::RecordingRenderer::Recorded& command, const Vec2& origin,
                const Size& size) {
    const std::vector<Vec2> corners = {origin, origin + Vec2(size.width, 0),
                                       origin + Vec2(size.width, size.height),
                                       origin + Vec2(0, size.height)};
    ASSERT_EQ(command.vertices.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The small tolerance allows for rounding in the node transforms.
        EXPECT_NEAR(command.vertices[i].position.x, corners[i].x, 1e-3f);
        EXPECT_NEAR(command.vertices[i].position.y, corners[i].y, 1e-3f);
    }
    EXPECT_EQ(command.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(LayerColorTest, CoversTheVisibleScreenInItsColour) {
    // The frame size is set before the visible size is read and the layer is created, so both
    // reflect the new frame.
    engine::Director::shared().setFrameSize(Size(720, 1136));
    const Size visible = engine::Director::shared().getVisibleSize();
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40));
    scene->addChild(layer);

    const auto& commands = drawFrame();

    EXPECT_EQ(layer->getContentSize(), visible);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, nullptr);
    expectQuad(commands[0], Vec2(), visible);
    for (const engine::Vertex& vertex : commands[0].vertices) {
        EXPECT_EQ(vertex.color, Color4B(10, 20, 30, 40));
    }
}

TEST_F(LayerColorTest, SizedLayerFollowsItsPositionAndScale) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 255), 100, 50);
    layer->setPosition(-20, 30);
    layer->setScale(2);
    scene->addChild(layer);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    // The bottom left corner stays at the position while the scale doubles 100 x 50 to 200 x 100.
    expectQuad(commands[0], Vec2(-20, 30), Size(200, 100));
}

TEST_F(LayerColorTest, FadeToChangesTheDrawnAlpha) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    scene->addChild(layer);
    layer->runAction(engine::FadeTo::create(0.25f, 155));

    // Five ticks of 0.125 add up to 0.625 seconds, well past the 0.25 second fade, so the opacity
    // must also stop at its target.
    for (int i = 0; i < 5; ++i) {
        tick(0.125f);
    }

    EXPECT_EQ(layer->getOpacity(), 155);
    const auto& commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].vertices[0].color, Color4B(0, 0, 0, 155));
}

TEST_F(LayerColorTest, CascadingParentDimsTheLayer) {
    engine::Node* parent = engine::Node::create();
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    scene->addChild(parent);
    parent->addChild(LayerColor::create(Color4B(255, 255, 255, 200), 10, 10));

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    // The parent's 128 scales the layer's 200: 200 * 128 / 255 is about 100.4, drawn as 100. The
    // colour channels stay at 255.
    EXPECT_EQ(commands[0].vertices[2].color, Color4B(255, 255, 255, 100));
}

} // namespace
