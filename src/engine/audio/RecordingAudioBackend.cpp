// A silent audio backend that records every call and keeps the state of each id it handed out.
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioEngine.h"

#include <iterator>

namespace engine {

// Two records are kept side by side: a log of the operations asked for, and a map from id to state
// for the sounds still on. play() adds to both; stopping erases from the map, while pausing and
// resuming rewrite the state there. Ids count up from 1 and are not handed out again, so a spared
// id of 0 matches no entry.
int RecordingAudioBackend::play(const std::string& path, bool loop, float volume) {
    const int id = m_nextId++;
    m_calls.push_back(Call{"play", id, path, loop, volume});
    // Nothing is heard, so even a one-shot sound stays playing until finish() or a stop.
    m_states[id] = AudioEngine::kStatePlaying;
    return id;
}

void RecordingAudioBackend::stop(int id) {
    m_calls.push_back(Call{"stop", id, std::string(), false, 0.0f});
    m_states.erase(id);
}

void RecordingAudioBackend::pause(int id) {
    m_calls.push_back(Call{"pause", id, std::string(), false, 0.0f});
    const auto found = m_states.find(id);
    // An id not in the map is logged but gets no state; writing through m_states[id] would bring a
    // stopped sound back as paused.
    if (found != m_states.end()) {
        found->second = AudioEngine::kStatePaused;
    }
}

void RecordingAudioBackend::resume(int id) {
    m_calls.push_back(Call{"resume", id, std::string(), false, 0.0f});
    const auto found = m_states.find(id);
    if (found != m_states.end()) {
        found->second = AudioEngine::kStatePlaying;
    }
}

int RecordingAudioBackend::getState(int id) const {
    const auto found = m_states.find(id);
    return found != m_states.end() ? found->second : AudioEngine::kStateError;
}

void RecordingAudioBackend::setVolume(int id, float volume) {
    m_calls.push_back(Call{"setVolume", id, std::string(), false, volume});
}

void RecordingAudioBackend::stopAll(int spared) {
    m_calls.push_back(Call{"stopAll", spared, std::string(), false, 0.0f});
    for (auto entry = m_states.begin(); entry != m_states.end();) {
        // erase() returns the entry after the removed one, as the erased iterator can't be
        // advanced. With ids 1, 2 and 3 and spared 2, entries 1 and 3 go and 2 keeps its state.
        entry = entry->first == spared ? std::next(entry) : m_states.erase(entry);
    }
}

void RecordingAudioBackend::pauseAll(int spared) {
    m_calls.push_back(Call{"pauseAll", spared, std::string(), false, 0.0f});
    setStatesBut(spared, AudioEngine::kStatePaused);
}

void RecordingAudioBackend::resumeAll(int spared) {
    m_calls.push_back(Call{"resumeAll", spared, std::string(), false, 0.0f});
    setStatesBut(spared, AudioEngine::kStatePlaying);
}

void RecordingAudioBackend::setStatesBut(int spared, int state) {
    for (auto& [id, known] : m_states) {
        if (id != spared) {
            known = state;
        }
    }
}

// Adds nothing to the log, so a sound that ran out can be told from one that was stopped.
void RecordingAudioBackend::finish(int id) {
    m_states.erase(id);
}

std::vector<std::string> RecordingAudioBackend::playedPaths() const {
    std::vector<std::string> paths;
    for (const Call& call : m_calls) {
        // Taken from the log rather than the map: stopped sounds are included, a path played twice
        // appears twice, and clearCalls() empties the result.
        if (call.op == "play") {
            paths.push_back(call.path);
        }
    }
    return paths;
}

} // namespace engine
