// The player's sound, music and vibration preferences, the tutorial flags, and the game's audio.
#pragma once

#include "common/Singleton.h"

#include <string>

// Created at start-up through getInstance() and kept for the whole process. The fields are public
// because the popups, the tutorial and the state manager read and write them directly; the
// settings store keeps the preferences for the next start, the fields take effect at once.
class GameManager final : public Singleton<GameManager> {
public:
    static constexpr const char* kSoundSettingKey = "sound_userdef";
    static constexpr const char* kMusicSettingKey = "music_userdef";
    static constexpr const char* kVibrateSettingKey = "vibrate_userdef";
    static constexpr const char* kTutorialSettingKey = "tut_userdef";
    static constexpr const char* kAdsTutorialSettingKey = "adstut_userdef";
    // The looping count-up sound of the score overlay, the one effect stopSound stops by id.
    static constexpr const char* kCountScoreSound = "res/Sounds/result_countscore.ogg";
    // The background music, started with the game and looped for as long as it runs.
    static constexpr const char* kMusicTrack = "res/Sounds/music_loop.ogg";

    // Plays nothing when sound is off. A looping effect's id is kept so that the count-up sound
    // can be stopped; with sound off that id becomes 0.
    void playEffect(const char* path, bool loop = false);
    // Stops every effect that plays, whatever the path (the music plays on); the count-up
    // sound is also stopped by id.
    void stopSound(const char* path);
    // Remembers the track (and the one before it) even with music off, so it can start later.
    void playBackground(const char* path);
    // Pauses the track, or brings it back: resumed when paused, restarted when the audio engine
    // has forgotten it; with music off it stays as it is. False only when there is no track to
    // restart.
    bool setBackgroundPlaying(bool pause);
    // The sound switch: pauses or resumes every effect, never the music.
    void setPauseAll(bool pause);
    void TurnOffBackgroundPlaying();
    bool isBackgroundPlayed();

    bool soundOn;
    bool musicOn;
    bool vibrateOn;
    bool tutorialDone;
    bool adsTutorialDone;
    // Queue refills counted while the ads tutorial is pending; not persisted.
    int refillCount = 0;
    // The running score, copied here for the popups.
    int currentScore = 0;
    // The best score as it stood when the game started.
    int bestScore = 0;
    // A background track was started and not stopped.
    bool backgroundPlayed = false;
    int backgroundId = 0;
    int loopEffectId = 0;
    std::string backgroundPath;
    std::string previousBackgroundPath;

private:
    friend class Singleton<GameManager>;

    // Reads the five preferences from the settings store, once.
    GameManager();
};
