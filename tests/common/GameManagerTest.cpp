// The preferences and audio entry point: fields and their settings keys, the sound, music and
// background-track rules, and the lazily created single instance.
#include "common/GameManager.h"

#include "common/Singleton.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/services/SettingsStore.h"
#include "support/GameCoreTest.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Call = engine::RecordingAudioBackend::Call;

// Drives GameManager through its fields and methods and compares the exact sequence of calls that
// reaches a recording audio backend. Ids in the expected texts count up from 1 with each play, and
// 0 stands for no track or effect. The preference tests write a JSON file, open the shared store
// on it and destroy the instance, in that order, because the preferences are read when the next
// instance is created. The last tests check the Singleton template with a probe type that counts
// its constructions and init calls.
constexpr const char* kClick = "res/Sounds/ui_click.mp3";
// The one path that stopSound() treats specially: it stops the kept loop id before stopping
// everything. The match is on the whole path, extension included.
constexpr const char* kCountScore = "res/Sounds/result_countscore.ogg";
constexpr const char* kTrackA = "res/Sounds/track_a.mp3";
constexpr const char* kTrackB = "res/Sounds/track_b.mp3";

// A recorded audio call as short text, so a whole sequence compares and prints at once.
std::string describe(const Call& call) {
    // snprintf cuts off a longer text and still terminates it; the paths used here fit easily.
    char buffer[256];
    if (call.op == "play") {
        // Two decimals hide float rounding, so a volume of 0.4f compares as 0.40. The number after
        // the arrow is the id the play was given.
        std::snprintf(buffer, sizeof buffer, "play %s %s %.2f -> %d", call.path.c_str(),
                      call.loop ? "loop" : "once", static_cast<double>(call.volume), call.id);
    } else if (call.op == "setVolume") {
        std::snprintf(buffer, sizeof buffer, "setVolume %d %.2f", call.id,
                      static_cast<double>(call.volume));
    } else if (call.op == "stop" || call.op == "pause" || call.op == "resume") {
        std::snprintf(buffer, sizeof buffer, "%s %d", call.op.c_str(), call.id);
    } else if (call.id != 0) {
        // stopAll, pauseAll and resumeAll: the id they spared.
        std::snprintf(buffer, sizeof buffer, "%s sparing %d", call.op.c_str(), call.id);
    } else {
        // A bulk call that spared nothing prints its bare name, so a plain "stopAll" in an
        // expectation also states that no music id was passed.
        std::snprintf(buffer, sizeof buffer, "%s", call.op.c_str());
    }
    return buffer;
}

class GameManagerTest : public testsupport::GameCoreTest {
protected:
    // Returns everything recorded since the last clearCalls(), which is why tests clear the log
    // after their setup and before the step they check.
    std::vector<std::string> audioCalls() {
        std::vector<std::string> texts;
        for (const Call& call : audio().calls()) {
            texts.push_back(describe(call));
        }
        return texts;
    }

    // Replaces the settings file with `json` and reloads the store from it, as at a new start.
    void startWithSettingsFile(const std::string& json) {
        const std::string path = dataDir() + engine::SettingsStore::kFileName;
        {
            // The inner scope closes the stream, so the text is on disk before the store opens the
            // file.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << json;
        }
        engine::SettingsStore::shared().open(path);
        // A live instance would keep the values it has already read. With it gone, the next
        // getInstance() reads from the store opened just above.
        GameManager::destroyInstance();
    }

    // Looks the instance up on every call, because startWithSettingsFile() destroys it. A
    // reference kept across that call would dangle.
    GameManager& manager() { return *GameManager::getInstance(); }
};

// ---- Fields and preferences ------------------------------------------------------------------

TEST_F(GameManagerTest, AFreshInstallHasEverythingOnAndNoTutorialDone) {
    const GameManager& gm = manager();

    EXPECT_TRUE(gm.soundOn);
    EXPECT_TRUE(gm.musicOn);
    EXPECT_TRUE(gm.vibrateOn);
    EXPECT_FALSE(gm.tutorialDone);
    EXPECT_FALSE(gm.adsTutorialDone);
    EXPECT_EQ(gm.refillCount, 0);
    EXPECT_EQ(gm.currentScore, 0);
    EXPECT_EQ(gm.bestScore, 0);
    EXPECT_FALSE(gm.backgroundPlayed);
    EXPECT_EQ(gm.backgroundId, 0);
    EXPECT_EQ(gm.loopEffectId, 0);
    EXPECT_EQ(gm.backgroundPath, "");
    EXPECT_EQ(gm.previousBackgroundPath, "");
    // Reading the defaults writes nothing.
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey("sound_userdef"));
    // Creating the instance must not start any sound either.
    EXPECT_TRUE(audio().calls().empty());
}

struct PreferenceCase {
    // Spelled out by hand next to the constant below, so that a changed constant fails a test
    // instead of silently losing the settings players already have.
    const char* key;
    const char* constantKey;
    bool defaultValue;
    // A pointer to member, so one loop can check every preference of any instance.
    bool GameManager::*field;
};

const PreferenceCase kPreferences[] = {
    {"sound_userdef", GameManager::kSoundSettingKey, true, &GameManager::soundOn},
    {"music_userdef", GameManager::kMusicSettingKey, true, &GameManager::musicOn},
    {"vibrate_userdef", GameManager::kVibrateSettingKey, true, &GameManager::vibrateOn},
    {"tut_userdef", GameManager::kTutorialSettingKey, false, &GameManager::tutorialDone},
    {"adstut_userdef", GameManager::kAdsTutorialSettingKey, false, &GameManager::adsTutorialDone},
};

TEST_F(GameManagerTest, EachPreferenceComesFromItsOwnKeyInTheSettingsFile) {
    for (const PreferenceCase& preference : kPreferences) {
        SCOPED_TRACE(preference.key);
        // Stores the opposite of the default, for example {"tut_userdef": true} where the default
        // is false. With the default itself in the file, a value that was read would look the same
        // as one that fell back. The other fields are compared too, which catches two keys that
        // were swapped.
        const bool stored = !preference.defaultValue;
        startWithSettingsFile(std::string("{\"") + preference.key +
                              "\": " + (stored ? "true" : "false") + "}");

        const GameManager& gm = manager();

        // Only this field leaves its default.
        for (const PreferenceCase& other : kPreferences) {
            const bool expected = other.field == preference.field ? stored : other.defaultValue;
            EXPECT_EQ(gm.*(other.field), expected) << other.key;
        }
    }
}

TEST_F(GameManagerTest, TheKeyConstantsTheOwnersWriteAreTheKeysItReads) {
    for (const PreferenceCase& preference : kPreferences) {
        SCOPED_TRACE(preference.key);
        EXPECT_STREQ(preference.constantKey, preference.key);
    }
}

TEST_F(GameManagerTest, PreferencesAreReadOnceAndAWrittenFlagIsSeenAtTheNextStart) {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    ASSERT_TRUE(manager().vibrateOn);

    // What the pause popup does when vibration is switched off: the store and the field.
    settings.setBool(GameManager::kVibrateSettingKey, false);
    // The instance does not follow the store once it has read it, so code that flips a switch has
    // to set both the key and the field.
    EXPECT_TRUE(manager().vibrateOn);
    manager().vibrateOn = false;
    EXPECT_FALSE(GameManager::getInstance()->vibrateOn);

    // The next start reads the file again.
    startWithSettingsFile(
        "{\"vibrate_userdef\": false, \"tut_userdef\": true, \"sound_userdef\": false}");
    EXPECT_FALSE(manager().vibrateOn);
    EXPECT_TRUE(manager().tutorialDone);
    EXPECT_FALSE(manager().soundOn);
    EXPECT_TRUE(manager().musicOn);
}

TEST_F(GameManagerTest, AValueOfAnotherTypeUnderAPreferenceKeyGivesTheDefault) {
    // Each number is the opposite of its default if read as a boolean: 0 would turn sound off and
    // 1 would mark the tutorial done. A conversion would therefore show.
    startWithSettingsFile("{\"sound_userdef\": 0, \"tut_userdef\": 1}");

    EXPECT_TRUE(manager().soundOn);
    EXPECT_FALSE(manager().tutorialDone);
}

// ---- Sound effects ---------------------------------------------------------------------------

TEST_F(GameManagerTest, AnEffectPlaysOnceAtFullVolumeAndLeavesTheLoopIdAlone) {
    // A marker that the play below cannot return by chance, since its id is 1.
    manager().loopEffectId = 17;

    manager().playEffect(kClick, false);

    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"play res/Sounds/ui_click.mp3 once 1.00 -> 1"}));
    EXPECT_EQ(manager().loopEffectId, 17);
}

TEST_F(GameManagerTest, TheLoopFlagDefaultsToOnce) {
    manager().playEffect(kClick);

    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_FALSE(audio().calls()[0].loop);
}

TEST_F(GameManagerTest, ALoopingEffectKeepsItsId) {
    // Takes id 1 first, so the loop's id must be 2 and cannot be confused with that of the effect
    // before it.
    manager().playEffect(kClick, false);
    manager().playEffect(kCountScore, true);

    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"play res/Sounds/ui_click.mp3 once 1.00 -> 1",
                                        "play res/Sounds/result_countscore.ogg loop 1.00 -> 2"}));
    EXPECT_EQ(manager().loopEffectId, 2);
}

TEST_F(GameManagerTest, WithSoundOffNothingPlaysAndALoopingRequestClearsTheLoopId) {
    GameManager& gm = manager();
    gm.playEffect(kCountScore, true);
    ASSERT_NE(gm.loopEffectId, 0);
    const int keptId = gm.loopEffectId;
    audio().clearCalls();
    gm.soundOn = false;

    // The one-shot comes first because it must leave the kept id alone; the looping request after
    // it sets the id to 0, so no stale id remains for a later stop.
    gm.playEffect(kClick, false);
    EXPECT_EQ(gm.loopEffectId, keptId);
    gm.playEffect(kCountScore, true);
    EXPECT_EQ(gm.loopEffectId, 0);

    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameManagerTest, SoundReadAsOffFromTheSettingsPlaysNothing) {
    startWithSettingsFile("{\"sound_userdef\": false}");

    manager().playEffect(kClick, false);

    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameManagerTest, ANullEffectPathPlaysNothing) {
    manager().playEffect(nullptr, true);

    EXPECT_TRUE(audio().calls().empty());
}

// ---- Stopping --------------------------------------------------------------------------------

TEST_F(GameManagerTest, StoppingTheCountUpSoundStopsItsIdThenEverything) {
    GameManager& gm = manager();
    gm.playEffect(kCountScore, true);
    audio().clearCalls();

    gm.stopSound(kCountScore);

    // No music was started, so the stopAll spares nothing and prints without an id.
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stop 1", "stopAll"}));
}

TEST_F(GameManagerTest, StoppingAnyOtherPathOnlyStopsEverything) {
    GameManager& gm = manager();
    gm.playEffect(kCountScore, true);
    // The same name with another extension, an empty path and null all count as other paths, so
    // "stop 1" must be missing although a loop was started.
    const char* otherPaths[] = {kClick, "res/Sounds/result_countscore.mp3", "", nullptr};
    for (const char* path : otherPaths) {
        SCOPED_TRACE(path != nullptr ? path : "(null)");
        audio().clearCalls();

        gm.stopSound(path);

        EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stopAll"}));
    }
}

TEST_F(GameManagerTest, WithSoundOffTheCountUpSoundHasNoIdToStop) {
    GameManager& gm = manager();
    gm.soundOn = false;
    gm.playEffect(kCountScore, true);

    gm.stopSound(kCountScore);

    // The looping request left the loop id at 0, so the single stop is skipped and only the bulk
    // stop goes out.
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stopAll"}));
}

// The result screen stops its count-up sound and every other effect when the count ends; the
// music is not an effect and plays on.
TEST_F(GameManagerTest, StoppingSoundsSilencesTheEffectsButNotTheMusic) {
    for (const char* path : {kCountScore, kClick}) {
        SCOPED_TRACE(path);
        GameManager& gm = manager();
        gm.playBackground(kTrackA);
        gm.playEffect(kCountScore, true);
        // Started directly on the engine, so GameManager does not know its id and only the bulk
        // stop can silence it.
        const int effect = audio().play(kClick, false, 1.0f);
        audio().clearCalls();

        gm.stopSound(path);

        // Only the last call is compared, because the count-up path puts a single stop in front of
        // it and the click path does not.
        EXPECT_EQ(audioCalls().back(), "stopAll sparing " + std::to_string(gm.backgroundId));
        // The engine reports kStateError for an id that it has stopped.
        EXPECT_EQ(audio().getState(gm.loopEffectId), engine::AudioEngine::kStateError);
        EXPECT_EQ(audio().getState(effect), engine::AudioEngine::kStateError);
        EXPECT_EQ(audio().getState(gm.backgroundId), engine::AudioEngine::kStatePlaying);
        EXPECT_TRUE(gm.isBackgroundPlayed());
        // Clears ids and paths before the second path is tried. The reference gm is taken inside
        // the loop for the same reason.
        GameManager::destroyInstance();
    }
}

// ---- Background track ------------------------------------------------------------------------

TEST_F(GameManagerTest, PlayingABackgroundTrackLoopsItAndTurnsItDown) {
    GameManager& gm = manager();

    gm.playBackground(kTrackA);

    // The current id is stopped without asking whether there is one, hence "stop 0" on the first
    // track. The volume comes last because it needs the id that play returns.
    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"stop 0", "play res/Sounds/track_a.mp3 loop 1.00 -> 1",
                                        "setVolume 1 0.40"}));
    EXPECT_EQ(gm.backgroundId, 1);
    EXPECT_EQ(gm.backgroundPath, kTrackA);
    EXPECT_EQ(gm.previousBackgroundPath, "");
    EXPECT_TRUE(gm.backgroundPlayed);
    EXPECT_TRUE(gm.isBackgroundPlayed());
}

TEST_F(GameManagerTest, ANewTrackStopsTheOldOneAndRemembersItsPath) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    audio().clearCalls();

    gm.playBackground(kTrackB);

    // The old track is stopped before the new one starts, so the two never sound together.
    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"stop 1", "play res/Sounds/track_b.mp3 loop 1.00 -> 2",
                                        "setVolume 2 0.40"}));
    EXPECT_EQ(gm.backgroundPath, kTrackB);
    EXPECT_EQ(gm.previousBackgroundPath, kTrackA);
    EXPECT_EQ(audio().getState(1), engine::AudioEngine::kStateError);
}

TEST_F(GameManagerTest, WithMusicOffATrackIsRememberedButNotPlayed) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    audio().clearCalls();
    gm.musicOn = false;

    gm.playBackground(kTrackB);

    // The old track stops and the paths still move on with music off. backgroundPath is what a
    // later unpause restarts from once music is on again.
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stop 1"}));
    EXPECT_EQ(gm.backgroundPath, kTrackB);
    EXPECT_EQ(gm.previousBackgroundPath, kTrackA);
}

TEST_F(GameManagerTest, MusicReadAsOffFromTheSettingsStartsNoTrack) {
    startWithSettingsFile("{\"music_userdef\": false}");

    manager().playBackground(kTrackA);

    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"stop 0"}));
    EXPECT_FALSE(manager().isBackgroundPlayed());
}

TEST_F(GameManagerTest, AnEmptyPreviousPathIsNotCopiedOverTheOneBefore) {
    GameManager& gm = manager();
    // backgroundPath is still empty here, so copying it without a check would wipe this value.
    gm.previousBackgroundPath = kTrackB;

    gm.playBackground(kTrackA);

    EXPECT_EQ(gm.previousBackgroundPath, kTrackB);
}

TEST_F(GameManagerTest, PausingTheTrackPausesItsId) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    audio().clearCalls();

    // The argument says whether to pause: true pauses the track and false lets it go on.
    EXPECT_TRUE(gm.setBackgroundPlaying(true));

    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"pause 1"}));
    EXPECT_EQ(audio().getState(1), engine::AudioEngine::kStatePaused);
}

TEST_F(GameManagerTest, UnpausingResumesAPausedTrack) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    gm.setBackgroundPlaying(true);
    audio().clearCalls();

    EXPECT_TRUE(gm.setBackgroundPlaying(false));

    // The resume goes out because the engine reports the track as paused; for one that is already
    // playing, the next test expects no call.
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"resume 1"}));
    EXPECT_EQ(audio().getState(1), engine::AudioEngine::kStatePlaying);
}

TEST_F(GameManagerTest, UnpausingAPlayingTrackDoesNothing) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    audio().clearCalls();

    EXPECT_TRUE(gm.setBackgroundPlaying(false));

    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameManagerTest, UnpausingATrackTheEngineForgotRestartsTheStoredPath) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    // Ends the track inside the engine, which then no longer knows the id, while backgroundPath
    // still names the track.
    audio().finish(gm.backgroundId);
    audio().clearCalls();

    EXPECT_TRUE(gm.setBackgroundPlaying(false));

    // The restart takes the same steps as playBackground(): it stops the stale id 1, plays the
    // stored path under the new id 2 and turns it down to 0.40.
    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"stop 1", "play res/Sounds/track_a.mp3 loop 1.00 -> 2",
                                        "setVolume 2 0.40"}));
    EXPECT_EQ(gm.backgroundId, 2);
    EXPECT_EQ(gm.backgroundPath, kTrackA);
    EXPECT_TRUE(gm.isBackgroundPlayed());
}

// The window's focus coming back unpauses the music without asking the switch: music switched
// off stays paused, and a track the engine forgot is not restarted.
TEST_F(GameManagerTest, WithMusicOffUnpausingNeitherResumesNorRestarts) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    gm.setBackgroundPlaying(true);
    gm.musicOn = false;
    audio().clearCalls();

    // Leaving the music alone because its switch is off counts as success, so the result is true
    // although nothing was resumed.
    EXPECT_TRUE(gm.setBackgroundPlaying(false));
    EXPECT_EQ(audio().getState(gm.backgroundId), engine::AudioEngine::kStatePaused);

    audio().finish(gm.backgroundId);
    EXPECT_TRUE(gm.setBackgroundPlaying(false));
    // The log was last cleared before the first unpause, so this covers both the paused and the
    // forgotten track.
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameManagerTest, UnpausingWithNoStoredTrackPlaysNothingAndFails) {
    GameManager& gm = manager();

    // With no stored path there is nothing to restart, and the call reports that with false.
    EXPECT_FALSE(gm.setBackgroundPlaying(false));

    EXPECT_TRUE(audio().calls().empty());
    EXPECT_FALSE(gm.isBackgroundPlayed());
}

TEST_F(GameManagerTest, PausingWithNoTrackStillSucceeds) {
    // Unlike unpausing, pausing needs no track: the call goes out with id 0 and the result is
    // true.
    EXPECT_TRUE(manager().setBackgroundPlaying(true));

    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"pause 0"}));
}

TEST_F(GameManagerTest, PauseAllAndResumeAllFollowTheFlag) {
    GameManager& gm = manager();
    gm.playEffect(kCountScore, true);

    gm.setPauseAll(true);
    EXPECT_EQ(audio().getState(gm.loopEffectId), engine::AudioEngine::kStatePaused);
    gm.setPauseAll(false);
    EXPECT_EQ(audio().getState(gm.loopEffectId), engine::AudioEngine::kStatePlaying);

    // No track is playing, so both bulk calls carry id 0 and print without a spared id.
    EXPECT_EQ(audioCalls(),
              (std::vector<std::string>{"play res/Sounds/result_countscore.ogg loop 1.00 -> 1",
                                        "pauseAll", "resumeAll"}));
}

// The sound switch is for the effects: the music neither pauses with them nor comes back with
// them when its own switch has paused it.
TEST_F(GameManagerTest, PauseAllAndResumeAllLeaveTheMusicAsItIs) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    gm.playEffect(kCountScore, true);

    gm.setPauseAll(true);
    EXPECT_EQ(audio().getState(gm.loopEffectId), engine::AudioEngine::kStatePaused);
    EXPECT_EQ(audio().getState(gm.backgroundId), engine::AudioEngine::kStatePlaying);

    // The music is paused while the effects are paused too, so a resume that did not spare its id
    // would show up as a playing track below.
    gm.setBackgroundPlaying(true);
    gm.setPauseAll(false);
    EXPECT_EQ(audio().getState(gm.loopEffectId), engine::AudioEngine::kStatePlaying);
    EXPECT_EQ(audio().getState(gm.backgroundId), engine::AudioEngine::kStatePaused);
}

TEST_F(GameManagerTest, TurningOffTheBackgroundFlagTouchesNoAudio) {
    GameManager& gm = manager();
    gm.playBackground(kTrackA);
    audio().clearCalls();

    gm.TurnOffBackgroundPlaying();

    EXPECT_FALSE(gm.isBackgroundPlayed());
    EXPECT_TRUE(audio().calls().empty());
    // Only the flag falls. The track plays on under its id, so a caller who wants silence has to
    // pause it as well.
    EXPECT_EQ(audio().getState(gm.backgroundId), engine::AudioEngine::kStatePlaying);
}

// ---- The single instance ---------------------------------------------------------------------

TEST_F(GameManagerTest, TheInstanceIsCreatedOnFirstUseAndThenKept) {
    // Reads the stored pointer directly, because getInstance() would create the very instance that
    // must not exist yet.
    EXPECT_EQ(Singleton<GameManager>::t, nullptr);

    GameManager* first = GameManager::getInstance();
    first->currentScore = 812;

    EXPECT_EQ(Singleton<GameManager>::t, first);
    EXPECT_EQ(GameManager::getInstance(), first);
    EXPECT_EQ(GameManager::getInstance()->currentScore, 812);
    EXPECT_TRUE(first->init());
}

// A type of our own, to see when the template constructs and initialises.
class SingletonProbe final : public Singleton<SingletonProbe> {
public:
    SingletonProbe() { ++constructions; }

    bool init() override {
        ++initCalls;
        // True only when getInstance() stored the pointer before calling init(). That order lets
        // an init() use getInstance() itself without constructing a second object.
        storedBeforeInit = Singleton<SingletonProbe>::t == this;
        return true;
    }

    // Static, so the counts outlive the instances that the tests destroy. A test has to reset the
    // counts it compares.
    static int constructions;
    static int initCalls;
    static bool storedBeforeInit;
};

int SingletonProbe::constructions = 0;
int SingletonProbe::initCalls = 0;
bool SingletonProbe::storedBeforeInit = false;

TEST(SingletonTest, ConstructsLazilyStoresTheInstanceThenInitialisesItOnce) {
    // Removes whatever an earlier test left, and comes before the resets so that the counts start
    // with no instance alive. It may run when there is none, which destroyInstance() has to
    // accept.
    SingletonProbe::destroyInstance();
    SingletonProbe::constructions = 0;
    SingletonProbe::initCalls = 0;
    EXPECT_EQ(SingletonProbe::constructions, 0);

    SingletonProbe* instance = SingletonProbe::getInstance();
    SingletonProbe* again = SingletonProbe::getInstance();

    EXPECT_EQ(instance, again);
    EXPECT_EQ(SingletonProbe::constructions, 1);
    EXPECT_EQ(SingletonProbe::initCalls, 1);
    EXPECT_TRUE(SingletonProbe::storedBeforeInit);
    SingletonProbe::destroyInstance();
}

TEST(SingletonTest, DestroyingTheInstanceLetsTheNextUseStartFresh) {
    SingletonProbe::destroyInstance();
    SingletonProbe::constructions = 0;
    SingletonProbe::getInstance();

    SingletonProbe::destroyInstance();
    EXPECT_EQ(Singleton<SingletonProbe>::t, nullptr);
    SingletonProbe::getInstance();

    // One construction before the destroy and one after it; a destroy that kept the old object
    // would leave the count at 1.
    EXPECT_EQ(SingletonProbe::constructions, 2);
    SingletonProbe::destroyInstance();
}

TEST(SingletonTest, TheBaseInitSucceeds) {
    // Has no init() of its own, so the call below reaches the template's. The pointer belongs to
    // this type alone and is separate from the probe's.
    struct Plain final : Singleton<Plain> {};

    EXPECT_TRUE(Plain::getInstance()->init());
    Plain::destroyInstance();
}

} // namespace
