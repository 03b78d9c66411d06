// The player's sound, music and vibration preferences, the tutorial flags, and the game's audio.
#include "common/GameManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/services/SettingsStore.h"

#include <cstring>

namespace {

constexpr float kEffectVolume = 1.0f;
constexpr float kBackgroundPlayVolume = 1.0f;
// The track is started at full volume and turned down at once, so effects stand out over it.
constexpr float kBackgroundVolume = 0.4f;

bool readSetting(const char* key, bool defaultValue) {
    return engine::SettingsStore::shared().getBool(key, defaultValue);
}

} // namespace

// With nothing stored yet, sound, music and vibration start on and both tutorials count as not
// done.
GameManager::GameManager()
    : soundOn(readSetting(kSoundSettingKey, true)), musicOn(readSetting(kMusicSettingKey, true)),
      vibrateOn(readSetting(kVibrateSettingKey, true)),
      tutorialDone(readSetting(kTutorialSettingKey, false)),
      adsTutorialDone(readSetting(kAdsTutorialSettingKey, false)) {}

void GameManager::playEffect(const char* path, bool loop) {
    if (path == nullptr) {
        return;
    }
    if (!soundOn) {
        if (loop) {
            loopEffectId = 0;
        }
        return;
    }
    const int id = engine::AudioEngine::play(path, loop, kEffectVolume);
    // A one-shot effect leaves loopEffectId alone, so a short sound played over the count-up loop
    // does not lose the id stopSound needs.
    if (loop) {
        loopEffectId = id;
    }
}

void GameManager::stopSound(const char* path) {
    if (path != nullptr && std::strcmp(path, kCountScoreSound) == 0 && loopEffectId != 0) {
        engine::AudioEngine::stop(loopEffectId);
    }
    // The music is not an effect: it plays on over the result screen.
    engine::AudioEngine::stopAll(backgroundId);
}

void GameManager::playBackground(const char* path) {
    // Copied first: the caller may pass backgroundPath itself.
    const std::string track = path != nullptr ? path : "";
    // After track A and then B, previousBackgroundPath is A; after the very first track it is
    // still empty.
    if (!backgroundPath.empty()) {
        previousBackgroundPath = backgroundPath;
    }
    backgroundPath = track;
    // The old track stops before its id is overwritten, since afterwards nothing could stop it by
    // id; this happens with music off too.
    engine::AudioEngine::stop(backgroundId);
    if (musicOn) {
        backgroundId = engine::AudioEngine::play(track, true, kBackgroundPlayVolume);
        engine::AudioEngine::setVolume(backgroundId, kBackgroundVolume);
        backgroundPlayed = true;
    }
}

bool GameManager::setBackgroundPlaying(bool pause) {
    const int state = engine::AudioEngine::getState(backgroundId);
    if (pause) {
        engine::AudioEngine::pause(backgroundId);
        return true;
    }
    if (state == engine::AudioEngine::kStateError && backgroundPath.empty()) {
        return false;
    }
    if (!musicOn) {
        // Whoever brings the game back (the window regaining focus, say) need not know the
        // switch: music switched off stays off.
        return true;
    }
    if (state == engine::AudioEngine::kStateError) {
        playBackground(backgroundPath.c_str());
    } else if (state == engine::AudioEngine::kStatePaused) {
        engine::AudioEngine::resume(backgroundId);
    }
    return true;
}

void GameManager::setPauseAll(bool pause) {
    // The sound switch is for the effects; the music has a switch of its own.
    if (pause) {
        engine::AudioEngine::pauseAll(backgroundId);
    } else {
        engine::AudioEngine::resumeAll(backgroundId);
    }
}

void GameManager::TurnOffBackgroundPlaying() {
    // Only the flag changes; the audio engine is not touched.
    backgroundPlayed = false;
}

bool GameManager::isBackgroundPlayed() {
    return backgroundPlayed;
}
