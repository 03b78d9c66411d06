// The engine's audio API: play, stop, pause, resume, state and volume by integer id.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    // The states getState reports.
    static constexpr int kStateError = -1;
    static constexpr int kStateInitializing = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStatePaused = 2;

    // Installs the backend (SDL_mixer in the program). Until one is installed, and after
    // setBackend(nullptr), a RecordingAudioBackend is used, so headless runs stay silent.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();

    static int play(const std::string& path, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static int getState(int id);
    static void setVolume(int id, float volume);
    // Every sound but the one of `spared`, if any.
    static void stopAll(int spared = 0);
    static void pauseAll(int spared = 0);
    static void resumeAll(int spared = 0);
};

} // namespace engine
