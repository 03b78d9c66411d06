// Start-up: the sequence's order and effects, the game scene, background and foreground.
#include "common/GameManager.h"
#include "common/ResolutionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/FuseCellApplication.h"
#include "game/GameScene.h"
#include "platform/AdmobHelper.h"
#include "platform/JavaCallRecorder.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNINatives.h"
#include "support/GameCoreTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platformtests::JavaCallRecorder;

class StartupTest : public testsupport::GameCoreTest {
protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::Director::shared().reset();
        engine::FileUtils::shared().setSearchPaths({});
        AdmobHelper::destroyInstanceForTests();
        ServiceConfig::shared().resetToDefaults();
        // Only the title is kept and success reported, so viewTitles tells how many views were
        // asked for and under which name.
        engine::Director::shared().setViewFactory([this](const std::string& title) {
            viewTitles.push_back(title);
            return true;
        });
        // Each recorder's own calls() holds one Java class only; pushing both into javaCalls keeps
        // the order between the two classes.
        for (JavaCallRecorder* recorder : {&admob, &unity}) {
            recorder->setOnCall(
                [this](const JavaCallRecorder::Call& call) { javaCalls.push_back(call.name); });
        }
        // These are JNI descriptors: a String argument and void result, a boolean for ShowBanner,
        // and a String followed by a boolean for UnityAdsInitialize.
        admob.fake("LoadBannerAd", "(Ljava/lang/String;)V");
        admob.fake("LoadInterstitialAd", "(Ljava/lang/String;)V");
        admob.fake("LoadRewardAd", "(Ljava/lang/String;)V");
        admob.fake("ShowBanner", "(Z)V");
        unity.fake("UnityAdsInitialize", "(Ljava/lang/String;Z)V");
    }

    void TearDown() override {
        // The application goes first, while the director and the base fixture's services it was
        // started on still exist.
        FuseCellApplication::destroyInstance();
        engine::Director::shared().reset();
        engine::FileUtils::shared().setSearchPaths({});
        AdmobHelper::destroyInstanceForTests();
        GameCoreTest::TearDown();
    }

    // Creates the application and runs its launch with a fixed seed, set before launching because
    // the launch already builds the game scene. The check is an EXPECT since a gtest ASSERT cannot
    // be used in a function that returns a value. The reference is good until the instance is
    // destroyed or the hook runs again.
    FuseCellApplication& launch() {
        FuseCellApplication::nativeEntryHook();
        FuseCellApplication* application = FuseCellApplication::instance();
        application->setRandomSeedOverride(kSeed);
        EXPECT_TRUE(application->applicationDidFinishLaunching());
        return *application;
    }

    JavaCallRecorder admob{AdmobHelper::kJavaClassPath};
    JavaCallRecorder unity{UnityAdsJNINatives::kJavaClassPath};
    std::vector<std::string> javaCalls;
    std::vector<std::string> viewTitles;
};

TEST_F(StartupTest, EntryHookLogsAndReplacesTheApplication) {
    testsupport::LogCapture log;
    FuseCellApplication::nativeEntryHook();
    FuseCellApplication* first = FuseCellApplication::instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can match only there, so this is a prefix test; the size
    // assertion above keeps the index valid.
    EXPECT_EQ(log.lines()[0].rfind("D/main: ", 0), 0u) << log.lines()[0];
    FuseCellApplication::nativeEntryHook();
    // A new object may get the old one's address, so the two pointers are not compared.
    EXPECT_NE(FuseCellApplication::instance(), nullptr);
}

TEST_F(StartupTest, LaunchSetsTheScreenPathsServicesAndRunsTheGameScene) {
    launch();
    engine::Director& director = engine::Director::shared();
    EXPECT_EQ(viewTitles, std::vector<std::string>{"FuseCell"});
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(director.getDesignResolutionSize().height, 1136.0f);
    EXPECT_EQ(director.getFrameSize(), engine::Size(640, 1136));
    // Vector equality makes the order of the folders part of the check, not just their presence.
    EXPECT_EQ(
        engine::FileUtils::shared().getSearchPaths(),
        (std::vector<std::string>{"res/", "res/Block/", "res/Common/", "res/Font/", "res/GamePlay/",
                                  "res/Pause/", "res/PlayOn/", "res/Particle/"}));
    EXPECT_NE(GameManager::t, nullptr);
    EXPECT_FLOAT_EQ(ResolutionManager::getInstance()->getScaleRatio(), 1.0f);
    // The cast gives null for a scene of another type and also when no scene is running, so both
    // fail here.
    EXPECT_NE(dynamic_cast<GameScene*>(director.getRunningScene()), nullptr);
}

// The program's --sound and --music hold from the moment the preferences are read; the saved
// choice stays as it was.
TEST_F(StartupTest, PreferenceOverridesHoldForTheRunOnly) {
    // The saved values are the opposite of the overrides below, so each flag shows which source
    // won.
    engine::SettingsStore::shared().setBool(GameManager::kSoundSettingKey, true);
    engine::SettingsStore::shared().setBool(GameManager::kMusicSettingKey, false);
    FuseCellApplication::nativeEntryHook();
    FuseCellApplication* application = FuseCellApplication::instance();
    // launch() is not used here because the overrides have to be set between the hook and the
    // launch that reads the preferences.
    application->setPreferenceOverrides(false, true);
    application->applicationDidFinishLaunching();
    EXPECT_FALSE(GameManager::getInstance()->soundOn);
    EXPECT_TRUE(GameManager::getInstance()->musicOn);
    // Each fallback is the opposite of the expected value, so a key that had vanished would fail
    // instead of passing by default.
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(GameManager::kSoundSettingKey, false));
    EXPECT_FALSE(engine::SettingsStore::shared().getBool(GameManager::kMusicSettingKey, true));
}

// The music as start-up left it: the id of the looped play of the track, its volume, its state.
struct StartedMusic {
    int plays = 0;
    bool loop = false;
    // Lies outside the volume range, so a track that was never played cannot pass for one with a
    // real volume.
    float volume = -1.0f;
    int state = engine::AudioEngine::kStateError;
};

// Replays the recorded calls in order. A play of the music track sets the id, and a later
// setVolume on that id replaces the volume, so a play at 1.0 followed by setVolume 0.4 gives 0.4.
// Other sounds are passed over. With several plays, the count covers them all while the other
// fields describe the last.
StartedMusic musicAfterStartUp(const engine::RecordingAudioBackend& audio) {
    StartedMusic music;
    int id = 0;
    for (const engine::RecordingAudioBackend::Call& call : audio.calls()) {
        if (call.op == "play" && call.path == GameManager::kMusicTrack) {
            ++music.plays;
            id = call.id;
            music.loop = call.loop;
            music.volume = call.volume;
        } else if (call.op == "setVolume" && call.id == id && id != 0) {
            music.volume = call.volume;
        }
    }
    music.state = audio.getState(id);
    return music;
}

struct MusicStartCase {
    const char* name;
    std::optional<bool> saved;      // "music_userdef" in the settings; none is a fresh install
    std::optional<bool> forThisRun; // --music
    // Expected result: the override decides if there is one, else the saved value, and with
    // neither the music is on.
    bool plays;
};

const MusicStartCase kMusicStarts[] = {
    {"a fresh install", std::nullopt, std::nullopt, true},
    {"music saved on", true, std::nullopt, true},
    {"music saved off", false, std::nullopt, false},
    {"saved on, --music off", true, false, false},
    {"saved off, --music on", false, true, true},
};

// The game starts its music with itself, looped and turned down under the effects, whenever the
// music is on for this run; with music off it only remembers the track for the switch.
TEST_F(StartupTest, TheMusicStartsWithTheGameWhenItIsOn) {
    for (const MusicStartCase& start : kMusicStarts) {
        SCOPED_TRACE(start.name);
        // Each case starts from a settings file of its own.
        engine::SettingsStore::shared().open(dataDir() + start.name + ".json");
        // A fresh install leaves the key unwritten, so the default is what gets tested.
        if (start.saved) {
            engine::SettingsStore::shared().setBool(GameManager::kMusicSettingKey, *start.saved);
        }
        // A manager kept from the previous case would still hold that case's musicOn, and old
        // audio calls would be counted as plays of this one.
        GameManager::destroyInstance();
        audio().clearCalls();
        FuseCellApplication::nativeEntryHook();
        FuseCellApplication* application = FuseCellApplication::instance();
        application->setPreferenceOverrides(std::nullopt, start.forThisRun);

        application->applicationDidFinishLaunching();

        const StartedMusic music = musicAfterStartUp(audio());
        EXPECT_EQ(GameManager::getInstance()->backgroundPath, GameManager::kMusicTrack);
        if (start.plays) {
            EXPECT_EQ(music.plays, 1);
            EXPECT_TRUE(music.loop);
            EXPECT_FLOAT_EQ(music.volume, 0.4f);
            EXPECT_EQ(music.state, engine::AudioEngine::kStatePlaying);
        } else {
            // Loop, volume and state say nothing without a play, so only the count is checked.
            EXPECT_EQ(music.plays, 0);
        }
        // Start-up must not write the setting itself, neither the default nor the override: the
        // key exists afterwards only if the case saved it.
        EXPECT_EQ(engine::SettingsStore::shared().hasKey(GameManager::kMusicSettingKey),
                  start.saved.has_value());
        FuseCellApplication::destroyInstance();
        engine::Director::shared().reset();
    }
}

// What the music switch (and the window's focus) does to the started track: a pause holds it, an
// unpause resumes it; with music off at start-up, switching it on starts the stored track.
TEST_F(StartupTest, TheStartedTrackPausesResumesAndStartsLater) {
    launch();
    GameManager* game = GameManager::getInstance();
    const int started = game->backgroundId;
    // The argument true means pause, and false means play on.
    game->setBackgroundPlaying(true);
    EXPECT_EQ(audio().getState(started), engine::AudioEngine::kStatePaused);
    game->setBackgroundPlaying(false);
    EXPECT_EQ(audio().getState(started), engine::AudioEngine::kStatePlaying);
    // The same id shows that the track was resumed, not played anew.
    EXPECT_EQ(game->backgroundId, started);

    FuseCellApplication::destroyInstance();
    engine::Director::shared().reset();
    GameManager::destroyInstance();
    // Without this the first launch's play would still be in the record and the count of 0 below
    // would fail.
    audio().clearCalls();
    FuseCellApplication::nativeEntryHook();
    FuseCellApplication::instance()->setPreferenceOverrides(std::nullopt, false);
    FuseCellApplication::instance()->applicationDidFinishLaunching();
    ASSERT_EQ(musicAfterStartUp(audio()).plays, 0);
    // The earlier pointer died with destroyInstance, so the manager is fetched again.
    game = GameManager::getInstance();
    game->musicOn = true;
    game->setBackgroundPlaying(false);
    const StartedMusic music = musicAfterStartUp(audio());
    EXPECT_EQ(music.plays, 1);
    EXPECT_FLOAT_EQ(music.volume, 0.4f);
    EXPECT_EQ(music.state, engine::AudioEngine::kStatePlaying);
}

TEST_F(StartupTest, AdBridgeStartsInItsOrderAndKeepsTheBannerHidden) {
    launch();
    EXPECT_EQ(javaCalls,
              (std::vector<std::string>{"UnityAdsInitialize", "LoadBannerAd", "LoadInterstitialAd",
                                        "LoadRewardAd", "ShowBanner", "UnityAdsInitialize"}));
    const ServiceConfig& config = ServiceConfig::shared();
    // The indexes count within one recorder: admob has the banner at 0, the interstitial at 1, the
    // reward ad at 2 and ShowBanner at 3. Arguments are recorded as text with their JNI type in
    // front, S for a string and Z for a boolean.
    EXPECT_EQ(admob.calls()[0].args, std::vector<std::string>{"S:" + config.getBannerAdUnitId()});
    EXPECT_EQ(admob.calls()[2].args,
              std::vector<std::string>{"S:" + config.getRewardedVideoAdUnitId()});
    EXPECT_EQ(admob.calls()[3].args, std::vector<std::string>{"Z:false"});
    EXPECT_EQ(unity.calls()[0].args,
              (std::vector<std::string>{"S:" + config.getUnityAdsGameId(), "Z:false"}));
}

TEST_F(StartupTest, AnExistingViewIsKept) {
    engine::Director::shared().createView("FuseCell");
    // createView has itself put a title in the list through the factory; once that is cleared, any
    // title left after the launch would be a second view.
    viewTitles.clear();
    launch();
    EXPECT_TRUE(viewTitles.empty());
}

TEST_F(StartupTest, BackgroundOnlyStopsTheAnimation) {
    FuseCellApplication& application = launch();
    engine::Director& director = engine::Director::shared();
    application.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    application.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(StartupTest, SurfaceAttributesAreTheTabledOnes) {
    // The hook alone is enough: the attributes are asked of an application that has not been
    // launched.
    FuseCellApplication::nativeEntryHook();
    const FuseCellApplication::SurfaceAttributes attributes =
        FuseCellApplication::instance()->initGLContextAttrs();
    EXPECT_EQ(attributes.redBits, 8);
    EXPECT_EQ(attributes.greenBits, 8);
    EXPECT_EQ(attributes.blueBits, 8);
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
    EXPECT_EQ(attributes.multisamplingCount, 0);
}

} // namespace
