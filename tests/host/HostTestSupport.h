// Shared set-up of the desktop host tests: a private game-core world, a running scene, a
// temporary data directory, a resource folder without the game font, a recording ad listener,
// and helpers that run the host and the engine together in fixed steps and tap the screen.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobListener.h"
#include "platform/NativeUtils.h"
#include "platform/NativeUtilsListener.h"
#include "platform/ServiceConfig.h"
#include "support/GameCoreTest.h"
#include "support/TempDirectory.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hosttest {

constexpr float kFrame = 1.0f / 60.0f;

// The popup side of the ad bridge: remembers every event it is given, in order.
class RecordingAdListener : public AdmobListener {
public:
    void onRewarded() override { events.push_back("rewarded"); }
    void onRewardedVideoAdClosed() override { events.push_back("closed"); }
    void onRewardedVideoAdFailedToLoad() override { events.push_back("failed"); }
    void onRewardedVideoAdLoaded() override { events.push_back("loaded"); }
    void onRewardedVideoAdOpened() override { events.push_back("opened"); }
    void onRewardedVideoStarted() override { events.push_back("started"); }

    std::vector<std::string> events;
};

// The game's receiver of cloud loads and share-dialog results.
class RecordingServicesListener : public NativeUtilsListener {
public:
    void onSavedGameLoaded(std::string data) override { savedGames.push_back(data); }
    void onShareDialogResult(bool shared) override { shareResults.push_back(shared); }

    std::vector<std::string> savedGames;
    std::vector<bool> shareResults;
};

inline std::vector<std::string> readLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

class HostTest : public testsupport::GameCoreTest {
protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::Director::shared().reset();
        clearCaches();
        AdmobHelper::destroyInstanceForTests();
        NativeUtils::setListener(nullptr);
        ServiceConfig::shared().resetToDefaults();
        m_savedSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({resources.path()});
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }

    void TearDown() override {
        desktop.uninstall();
        AdmobHelper::destroyInstanceForTests();
        NativeUtils::setListener(nullptr);
        ServiceConfig::shared().resetToDefaults();
        engine::Director::shared().reset();
        clearCaches();
        engine::FileUtils::shared().setSearchPaths(m_savedSearchPaths);
        GameCoreTest::TearDown();
    }

    static void clearCaches() { engine::LoadedResources::release(); }

    // Options of a test run: the temporary data directory, recorded messages and clipboard.
    host::HostOptions optionsFor(host::AdsMode mode) {
        host::HostOptions options;
        options.adsMode = mode;
        options.dataDirectory = dataDir();
        options.output = [this](const std::string& text) { messages.push_back(text); };
        options.notice = [this](const std::string& text) { notices.push_back(text); };
        options.clipboard = [this](const std::string& text) { clipboard.push_back(text); };
        return options;
    }

    void install(host::AdsMode mode) { desktop.install(optionsFor(mode)); }

    // The game's start-up calls into the ad bridge, in the game's order.
    static void startAdBridge() {
        AdmobHelper* helper = AdmobHelper::getInstance();
        const ServiceConfig& config = ServiceConfig::shared();
        helper->initUnityAdsFunc();
        helper->loadBannerAd(config.getBannerAdUnitId());
        helper->loadInterstitialAd(config.getInterstitialAdUnitId());
        helper->loadRewardAd(config.getRewardedVideoAdUnitId(), true);
        helper->showBanner(false);
        helper->initUnityAdsFunc();
    }

    // Runs the program's frame for `seconds` of fixed steps: the host first, then the engine.
    void run(double seconds, float step = kFrame) {
        const long frames = std::lround(seconds / static_cast<double>(step));
        for (long frame = 0; frame < frames; ++frame) {
            desktop.update(step);
            engine::Director::shared().tick(step);
        }
    }

    static void tap(const engine::Vec2& point) {
        engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
        dispatcher.dispatchTouchBegan(engine::EventDispatcher::kMouseTouchId, point);
        dispatcher.dispatchTouchEnded(engine::EventDispatcher::kMouseTouchId, point);
    }

    // A full-screen node of the game below any overlay that claims every touch it can hear.
    engine::Node* addGameTouchCatcher() {
        engine::Node* catcher = engine::Node::create();
        catcher->setContentSize(engine::Director::shared().getVisibleSize());
        scene->addChild(catcher, 10);
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](const engine::Touch&) {
            ++gameTouches;
            return true;
        };
        engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, catcher);
        return catcher;
    }

    static engine::Vec2 screenCentre() {
        const engine::Size visible = engine::Director::shared().getVisibleSize();
        return {visible.width / 2.0f, visible.height / 2.0f};
    }

    host::DesktopHost desktop;
    testsupport::TempDirectory resources;
    engine::Scene* scene = nullptr;
    std::vector<std::string> messages;
    // The notices about the host's files, which the program puts on the terminal.
    std::vector<std::string> notices;
    std::vector<std::string> clipboard;
    int gameTouches = 0;

private:
    std::vector<std::string> m_savedSearchPaths;
};

} // namespace hosttest
