// Shared set-up of the view tests: a running scene on a chosen screen, the committed block
// sheet in the sprite-frame cache, and clean caches and screen metrics afterwards.
#pragma once

#include "common/ResolutionManager.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace viewtest {

inline std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// A window of that many pixels shown with the fixed-height design resolution; the screen
// metrics (and so the scale ratio) follow it.
inline void useScreen(float pixelWidth, float pixelHeight) {
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({pixelWidth, pixelHeight});
    director.setDesignResolutionSize({640, 1136}, engine::ResolutionPolicy::eFixedHeight);
    ResolutionManager::getInstance()->setStandarResolution({640, 1136});
}

// The screens of the worked examples: the standard (ratio 1), a 9:19.5 phone (0.8192) and a
// window exactly 512 points wide (0.8).
struct Screen {
    const char* name;
    float pixelWidth;
    float pixelHeight;
    float scaleRatio;
};
inline const Screen kStandardScreen{"standard", 640, 1136, 1.0f};
inline const Screen kTallPhone{"9:19.5", 1080, 2340, 0.8192f};
inline const Screen kNarrowWindow{"512 wide", 512, 1136, 0.8f};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::shared();
        m_savedSearchPaths = files.getSearchPaths();
        m_savedResourceRoot = files.getResourceRoot();
        files.setResourceRoot(repositoryRoot());
        files.setSearchPaths({"res"});
        useScreen(kStandardScreen.pixelWidth, kStandardScreen.pixelHeight);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }

    void TearDown() override {
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setSearchPaths(m_savedSearchPaths);
        files.setResourceRoot(m_savedResourceRoot);
        // The metrics are a process-wide singleton: leave the standard screen behind.
        useScreen(kStandardScreen.pixelWidth, kStandardScreen.pixelHeight);
    }

    static void loadBlockSheet() {
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/block.plist"));
    }

    static void clearCaches() {
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAll();
    }

    void tick(float dt = 1.0f / 60.0f) { engine::Director::shared().tick(dt); }

    engine::Scene* scene = nullptr;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedResourceRoot;
};

} // namespace viewtest
