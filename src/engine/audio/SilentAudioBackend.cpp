// The silent audio backend: ids for every play, state only for the loops still on.
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioEngine.h"

#include <iterator>

namespace engine {

// Each play takes a fresh id, but only loops enter the map that the other operations work on. A
// one-shot thus reads as kStateError at once, just like a finished sound. Playing a one-shot and
// then a loop gives ids 1 and 2, with only 2 tracked.
int SilentAudioBackend::play(const std::string& /*path*/, bool loop, float /*volume*/) {
    const int id = m_nextId++;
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
    // One-shot and stopped ids end up here too; they are ignored rather than inserted, which keeps
    // the map to running loops.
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

void SilentAudioBackend::stopAll(int spared) {
    for (auto entry = m_loopStates.begin(); entry != m_loopStates.end();) {
        entry = entry->first == spared ? std::next(entry) : m_loopStates.erase(entry);
    }
}

void SilentAudioBackend::pauseAll(int spared) {
    setStatesBut(spared, AudioEngine::kStatePaused);
}

void SilentAudioBackend::resumeAll(int spared) {
    setStatesBut(spared, AudioEngine::kStatePlaying);
}

// Overwrites whatever state was there, so resumeAll() also resumes a loop that was paused on its
// own by pause().
void SilentAudioBackend::setStatesBut(int spared, int state) {
    for (auto& [id, known] : m_loopStates) {
        if (id != spared) {
            known = state;
        }
    }
}

} // namespace engine
