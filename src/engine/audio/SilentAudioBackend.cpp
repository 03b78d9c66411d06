// The silent audio backend: ids for every play, state only for the loops still on.
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioEngine.h"

namespace engine {

// Hands out increasing ids but keeps state just for loops, in m_loopStates. A one-shot gets an id
// and no entry, so getState answers kStateError for it at once, as it does for a stopped or
// unknown id. Pausing and resuming rewrite entries that exist, and stopping removes them.
int SilentAudioBackend::play(const std::string& /*path*/, bool loop, float /*volume*/) {
    const int id = m_nextId++;
    // After a one-shot and then a loop the ids are 1 and 2, but the map holds just 2.
    if (loop) {
        m_loopStates[id] = AudioEngine::kStatePlaying;
    }
    return id;
}

void SilentAudioBackend::stop(int id) {
    m_loopStates.erase(id);
}

void SilentAudioBackend::pause(int id) {
    const auto found = m_loopStates.find(id);
    if (found != m_loopStates.end()) {
        found->second = AudioEngine::kStatePaused;
    }
}

void SilentAudioBackend::resume(int id) {
    const auto found = m_loopStates.find(id);
    if (found != m_loopStates.end()) {
        found->second = AudioEngine::kStatePlaying;
    }
}

int SilentAudioBackend::getState(int id) const {
    const auto found = m_loopStates.find(id);
    return found != m_loopStates.end() ? found->second : AudioEngine::kStateError;
}

void SilentAudioBackend::setVolume(int /*id*/, float /*volume*/) {}

void SilentAudioBackend::stopAll() {
    m_loopStates.clear();
}

void SilentAudioBackend::pauseAll() {
    for (auto& [id, state] : m_loopStates) {
        state = AudioEngine::kStatePaused;
    }
}

void SilentAudioBackend::resumeAll() {
    for (auto& [id, state] : m_loopStates) {
        state = AudioEngine::kStatePlaying;
    }
}

} // namespace engine
