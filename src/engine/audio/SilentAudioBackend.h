// The audio backend of a run without sound: nothing is heard and nothing piles up.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

namespace engine {

// Unlike the recording backend of the tests, it keeps no history: a one-shot sound ends the
// moment it starts, so a long run holds only the looping sounds that are still on (the music
// track, the count-up loop), which behave as they would on a device.
class SilentAudioBackend : public AudioBackend {
public:
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    int getState(int id) const override;
    void setVolume(int id, float volume) override;
    void stopAll(int spared) override;
    void pauseAll(int spared) override;
    void resumeAll(int spared) override;

    // How many sounds the backend still tracks (only loops that were not stopped).
    std::size_t trackedCount() const { return m_loopStates.size(); }

private:
    void setStatesBut(int spared, int state);

    std::map<int, int> m_loopStates;
    int m_nextId = 1;
};

} // namespace engine
