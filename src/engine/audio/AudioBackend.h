// What an audio backend provides: the operations of the engine's audio API by integer id.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts playing a file and returns its id (1 and up), or -1 when it cannot be played.
    virtual int play(const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // -1 for an id the backend does not know (never played, stopped or finished), 0 while
    // initialising, 1 playing, 2 paused.
    virtual int getState(int id) const = 0;
    virtual void setVolume(int id, float volume) = 0;
    // Every sound but `spared` (0, never an id, spares none): the game's music lives through
    // what it does to the effects.
    virtual void stopAll(int spared) = 0;
    virtual void pauseAll(int spared) = 0;
    virtual void resumeAll(int spared) = 0;
};

} // namespace engine
