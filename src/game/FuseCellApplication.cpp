// Application start-up.
#include "game/FuseCellApplication.h"

#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "common/ScreenDirectionManager.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameScene.h"
#include "platform/AdmobHelper.h"
#include "platform/ServiceConfig.h"
#include "state/BlockDataManager.h"

#include <cstdlib>
#include <ctime>

namespace {

// The holder is a function-local static, built on the first call, so the entry hook does not
// depend on the order in which statics of other files are set up. It owns the object; instance()
// only lends out the raw pointer.
std::unique_ptr<FuseCellApplication>& owner() {
    static std::unique_ptr<FuseCellApplication> application;
    return application;
}

} // namespace

void FuseCellApplication::nativeEntryHook() {
    engine::Log::debug("main", "JNI_OnLoad: creating the application");
    // A plain new is needed because the constructor is private, where std::make_unique cannot
    // reach it.
    owner().reset(new FuseCellApplication());
}

FuseCellApplication* FuseCellApplication::instance() {
    return owner().get();
}

void FuseCellApplication::destroyInstance() {
    owner().reset();
}

FuseCellApplication::SurfaceAttributes FuseCellApplication::initGLContextAttrs() const {
    return SurfaceAttributes{};
}

// The flag is kept apart from the number, so 0 is a usable seed. It must be set before
// applicationDidFinishLaunching, which reads it once.
void FuseCellApplication::setRandomSeedOverride(unsigned seed) {
    m_hasSeedOverride = true;
    m_seedOverride = seed;
}

void FuseCellApplication::setPreferenceOverrides(std::optional<bool> soundOn,
                                                 std::optional<bool> musicOn) {
    m_soundOverride = soundOn;
    m_musicOverride = musicOn;
}

bool FuseCellApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    if (!director.hasView()) {
        director.createView(kWindowTitle);
    }
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize({kDesignWidth, kDesignHeight},
                                     engine::ResolutionPolicy::eFixedHeight);
    addSearchPaths();
    loadSpriteSheets();
    ScreenDirectionManager::getInstance();
    loadPreferences();
    startMusic();
    ResolutionManager::getInstance()->setStandarResolution({kDesignWidth, kDesignHeight});
    preloadLayouts();
    seedRandomGenerators();
    startAdBridge();
    runFirstScene();
    return true;
}

void FuseCellApplication::addSearchPaths() {
    for (const char* path : kSearchPaths) {
        engine::FileUtils::shared().addSearchPath(path);
    }
}

void FuseCellApplication::loadSpriteSheets() {
    for (const char* sheet : kSpriteSheets) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
}

void FuseCellApplication::loadPreferences() {
    GameManager* game = GameManager::getInstance();
    if (!game->tutorialDone && BlockDataManager::hasPlayedPastTutorial()) {
        // The settings that said so are lost (damaged, deleted, the key dropped), but the save
        // file shows a game played after the tutorial: the tutorial would take its place and
        // its first checkpoint would replace the game in progress and the best.
        game->tutorialDone = true;
        engine::SettingsStore::shared().setBool(GameManager::kTutorialSettingKey, true);
    }
    if (m_soundOverride) {
        game->soundOn = *m_soundOverride;
    }
    if (m_musicOverride) {
        game->musicOn = *m_musicOverride;
    }
}

void FuseCellApplication::startMusic() {
    // Stored even with music off, so that the music switch can start it later.
    GameManager::getInstance()->playBackground(GameManager::kMusicTrack);
}

void FuseCellApplication::preloadLayouts() {
    // Loaded once and dropped: the trees are autoreleased and never added to a scene.
    for (const char* layout : kLayouts) {
        engine::LayoutLoader::createNode(layout);
    }
}

// Runs before the first scene is built, so that whatever the scene draws while it is set up
// already follows the seed. An override of 7 gives 7 to both generators; without one the C
// generator gets the time in whole seconds.
void FuseCellApplication::seedRandomGenerators() {
    const unsigned seed =
        m_hasSeedOverride ? m_seedOverride : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    // The engine's generator is not seeded by the game; a program seed makes whole runs
    // reproducible, so it seeds both.
    if (m_hasSeedOverride) {
        engine::Random::shared().seed(m_seedOverride);
    }
}

void FuseCellApplication::startAdBridge() {
    const ServiceConfig& config = ServiceConfig::shared();
    AdmobHelper* ads = AdmobHelper::getInstance();
    ads->initUnityAdsFunc();
    ads->loadBannerAd(config.getBannerAdUnitId());
    ads->loadInterstitialAd(config.getInterstitialAdUnitId());
    ads->loadRewardAd(config.getRewardedVideoAdUnitId(), true);
    ads->showBanner(false);
    ads->initUnityAdsFunc();
}

void FuseCellApplication::runFirstScene() {
    // The scene starts with one reference that belongs to this function. It is given back on both
    // paths: at once when init fails, otherwise after the director has been handed the scene.
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return;
    }
    engine::Director::shared().runWithScene(scene);
    scene->release();
}

void FuseCellApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
}

void FuseCellApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
}
