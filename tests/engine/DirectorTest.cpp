// The director: scene replacement, the fade transition, screen metrics and the frame output.
#include "engine/scene/Director.h"

#include "engine/actions/CallFunc.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Director;

// Records its life in the running scene.
class JournalScene : public engine::Scene {
public:
    // The label and the journal are set before init and before the director can enter the scene,
    // since the hooks below write through them. After autorelease the caller owns nothing: the
    // scene lives on only if something such as the director retains it.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new JournalScene();
        scene->m_label = name;
        scene->m_journal = journal;
        scene->init();
        scene->autorelease();
        return scene;
    }
    // The base class goes first here and last in onExit, so each entry is written between the base
    // class's enter and exit work.
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(m_label + " enter");
    }
    void onExit() override {
        m_journal->push_back(m_label + " exit");
        Scene::onExit();
    }

protected:
    // Runs when the last reference is released, so the journal has to outlive the scene.
    ~JournalScene() override { m_journal->push_back(m_label + " gone"); }

private:
    std::string m_label;
    std::vector<std::string>* m_journal = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    // The reset lets go of the scenes while the journal member still exists; the fixture's members
    // are destroyed only after TearDown.
    void TearDown() override { Director::shared().reset(); }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextTickAndReleasesTheOldScene) {
    Director& director = Director::shared();
    JournalScene* first = JournalScene::create("first", &journal);
    director.runWithScene(first);
    // Lets the first scene enter, so that the replacement below has a running scene to leave.
    director.tick(1.0f / 60.0f);
    int calls = 0;
    // Would fire on the next tick if the old scene's actions were advanced before the switch.
    first->runAction(engine::CallFunc::create([&] { ++calls; }));
    director.replaceScene(JournalScene::create("second", &journal));
    // The replacement is only noted so far; the old scene stays the running one until the tick.
    EXPECT_EQ(director.getRunningScene(), first);
    director.tick(1.0f / 60.0f);
    EXPECT_EQ(calls, 0) << "the old scene's actions were cleaned up";
    // The old scene is left and destroyed before the new one enters, so the two are never active
    // together.
    EXPECT_EQ(journal, (std::vector<std::string>{"first enter", "first exit", "first gone",
                                                 "second enter"}));
}

TEST_F(DirectorTest, FadeSwitchesScenesHalfWayAndCoversTheScreenWithItsColour) {
    Director& director = Director::shared();
    director.runWithScene(JournalScene::create("old", &journal));
    JournalScene* next = JournalScene::create("new", &journal);
    director.replaceSceneWithFade(next, 1.0f, engine::Color3B::black());
    EXPECT_TRUE(director.isInTransition());

    engine::RecordingRenderer renderer;
    // The overlay is drawn last, on top of everything, so its alpha is read from the first vertex
    // of the last command. This may be used only while the fade runs: afterwards the command list
    // is empty and has no last element, so the final check draws by hand.
    auto overlayAlpha = [&] {
        director.drawScene(renderer);
        return renderer.commands().back().vertices[0].color.a;
    };
    // Five ticks of 0.1 reach 0.5 of the 1 second fade, the point where the overlay is opaque and
    // the scenes change places.
    for (int i = 0; i < 5; ++i) {
        director.tick(0.1f);
    }
    EXPECT_EQ(director.getRunningScene(), next) << "switched at the half-way point";
    EXPECT_EQ(overlayAlpha(), 255);
    director.tick(0.25f);
    // 0.25 of the remaining 0.5 seconds leave half of 255, which is 127.5; the tolerance of 1
    // accepts rounding either way.
    EXPECT_NEAR(overlayAlpha(), 128, 1);
    director.tick(0.25f);
    EXPECT_FALSE(director.isInTransition());
    director.drawScene(renderer);
    EXPECT_TRUE(renderer.commands().empty()) << "no overlay once the fade is over";
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old enter", "old exit", "old gone", "new enter"}));
}

TEST_F(DirectorTest, FixedHeightKeepsTheDesignHeightAndFollowsTheWindowAspect) {
    struct Case {
        float pixelWidth;
        float pixelHeight;
        // Pixel width divided by the scale, which is pixel height / 1136. For 1080 x 1920 this is
        // 1080 * 1136 / 1920 = 639, and for 1536 x 2048 it is 1536 * 1136 / 2048 = 852.
        float visibleWidth;
        float scale;
    };
    const Case cases[] = {{640, 1136, 640, 1.0f},
                          {1080, 1920, 639, 1920.0f / 1136.0f},
                          {1536, 2048, 852, 2048.0f / 1136.0f}};
    Director& director = Director::shared();
    for (const Case& c : cases) {
        director.setFrameSize({c.pixelWidth, c.pixelHeight});
        director.setDesignResolutionSize({640, 1136}, engine::ResolutionPolicy::eFixedHeight);
        EXPECT_NEAR(director.getVisibleSize().width, c.visibleWidth, 0.01f);
        EXPECT_FLOAT_EQ(director.getVisibleSize().height, 1136.0f);
        EXPECT_NEAR(director.getContentScale(), c.scale, 1e-5f);
        // The window's top-left pixel is the design point at the top of the screen.
        const engine::Vec2 topLeft = director.convertFramePointToDesign({0, 0});
        EXPECT_NEAR(topLeft.y, 1136.0f, 1e-3f);
        const engine::Vec2 bottomRight =
            director.convertFramePointToDesign({c.pixelWidth, c.pixelHeight});
        // Frame y grows downwards and design y upwards, so the lowest pixel row maps to 0 while
        // the right edge maps to the visible width.
        EXPECT_NEAR(bottomRight.x, c.visibleWidth, 0.01f);
        EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    }
    // Degenerate sizes are ignored.
    director.setFrameSize({0, 100});
    // 852 is still the width of the last table row.
    EXPECT_NEAR(director.getVisibleSize().width, 852.0f, 0.01f);
}

TEST_F(DirectorTest, AnimationIntervalAcceptsOnlyPositiveValues) {
    Director& director = Director::shared();
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
    // Zero and negative values leave the interval as it was, without falling back to anything
    // else.
    director.setAnimationInterval(0.0f);
    director.setAnimationInterval(-1.0f);
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
    director.setAnimationInterval(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 30.0f);
}

TEST_F(DirectorTest, ViewIsMadeOnceThroughThePlatformFactory) {
    Director& director = Director::shared();
    EXPECT_FALSE(director.createView("FuseCell")) << "no factory yet";
    EXPECT_FALSE(director.hasView());
    std::vector<std::string> titles;
    // The factory reads this by reference at each call, so the same factory can fail first and
    // succeed later.
    bool works = false;
    director.setViewFactory([&](const std::string& title) {
        titles.push_back(title);
        return works;
    });
    EXPECT_FALSE(director.createView("FuseCell"));
    EXPECT_FALSE(director.hasView());
    works = true;
    EXPECT_TRUE(director.createView("FuseCell"));
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.getViewTitle(), "FuseCell");
    // Two entries: the failed attempt and the successful one. A failure does not stop a later call
    // from asking the factory again.
    EXPECT_EQ(titles, (std::vector<std::string>{"FuseCell", "FuseCell"}));
}

} // namespace
