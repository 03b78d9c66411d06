// A silent audio backend that records every call: the headless default and the tests' probe.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    // One recorded call. `op` is the operation's name ("play", "stop", "pause", "resume",
    // "setVolume", "stopAll", "pauseAll", "resumeAll"); unused fields keep their defaults. The
    // id of the last three is the one they spared (0 for none).
    struct Call {
        std::string op;
        int id = 0;
        std::string path;
        bool loop = false;
        float volume = 0.0f;
    };

    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    int getState(int id) const override;
    void setVolume(int id, float volume) override;
    void stopAll(int spared) override;
    void pauseAll(int spared) override;
    void resumeAll(int spared) override;

    // Simulates a sound that played to its end: its id becomes unknown (-1).
    void finish(int id);

    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The paths played so far, in order.
    std::vector<std::string> playedPaths() const;

private:
    void setStatesBut(int spared, int state);

    std::vector<Call> m_calls;
    std::map<int, int> m_states;
    int m_nextId = 1;
};

} // namespace engine
