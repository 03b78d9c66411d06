// The frame content hash: the same picture gives the same number, any change in what is drawn
// (place, colour, opacity, order, a node hidden, the clear colour) gives another.
#include "engine/render/ContentHashRenderer.h"

#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using engine::Director;

// Draws a scene of two rectangles through ContentHashRenderer and compares the hash of one frame
// with that of another. The scene lives in the shared Director, which is reset before each build
// and after each test so that nothing carries over. Tests change the nodes through the red and
// blue pointers, which buildScene sets anew each time.
class ContentHashRendererTest : public ::testing::Test {
protected:
    void SetUp() override { buildScene(); }
    void TearDown() override { Director::shared().reset(); }

    // A red and a blue rectangle on a fresh scene.
    void buildScene() {
        Director::shared().reset();
        engine::Scene* scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
        red = engine::LayerColor::create({255, 0, 0, 255}, 40.0f, 30.0f);
        blue = engine::LayerColor::create({0, 0, 255, 255}, 20.0f, 20.0f);
        scene->addChild(red);
        scene->addChild(blue);
        blue->setPosition(50.0f, 50.0f);
        // A tick of zero seconds lets the scene change settle before the first draw without moving
        // time on.
        Director::shared().tick(0.0f);
    }

    // Draws a new frame on every call with the same renderer, so two equal results also show that
    // the hash does not build up from frame to frame.
    uint64_t frameHash() {
        Director::shared().drawScene(renderer);
        return renderer.frameHash();
    }

    engine::ContentHashRenderer renderer;
    engine::LayerColor* red = nullptr;
    engine::LayerColor* blue = nullptr;
};

TEST_F(ContentHashRendererTest, SamePictureGivesTheSameHash) {
    const uint64_t first = frameHash();
    EXPECT_EQ(frameHash(), first);
    blue->setPosition(51.0f, 50.0f);
    blue->setPosition(50.0f, 50.0f);
    EXPECT_EQ(frameHash(), first) << "moved and put back: the same picture";
}

TEST_F(ContentHashRendererTest, EveryVisibleChangeGivesAnotherHash) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The rectangles do not overlap, so the changed order alters no pixel; the hash must differ
    // because the drawing sequence does.
    const Change changes[] = {
        {"moved by a fraction of a point", [this] { blue->setPosition(50.25f, 50.0f); }},
        {"another colour",
         [this] {
             red->setColor({250, 0, 0});
         }},
        {"less opaque", [this] { red->setOpacity(254); }},
        {"hidden", [this] { blue->setVisible(false); }},
        {"drawn in another order", [this] { blue->setLocalZOrder(-1); }},
        {"another clear colour",
         [] {
             Director::shared().setClearColor({1, 0, 0, 255});
         }},
    };
    for (const Change& change : changes) {
        buildScene();
        // Taken after the rebuild, so each change is measured alone and not on top of the one
        // before.
        const uint64_t before = frameHash();
        change.apply();
        EXPECT_NE(frameHash(), before) << change.what;
    }
}

} // namespace
