// The engine's audio API: a static front that forwards every call to the installed backend.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"

#include <utility>

namespace engine {
namespace {

// Every static call here goes through backend(), which reaches the one owning pointer kept in this
// function's local static. The pointer is therefore built on first use and does not depend on the
// initialisation order of other source files. No sound state is held at this level: an id has
// meaning only to the backend that gave it out.
std::unique_ptr<AudioBackend>& installedBackend() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

} // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Assigning destroys the previous backend, so a reference taken from backend() earlier dangles
    // after this.
    installedBackend() = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

AudioBackend& AudioEngine::backend() {
    std::unique_ptr<AudioBackend>& installed = installedBackend();
    // Empty only until the first setBackend() or backend() call, as both leave a backend in place.
    if (!installed) {
        installed = std::make_unique<RecordingAudioBackend>();
    }
    return *installed;
}

int AudioEngine::play(const std::string& path, bool loop, float volume) {
    return backend().play(path, loop, volume);
}

void AudioEngine::stop(int id) {
    backend().stop(id);
}

void AudioEngine::pause(int id) {
    backend().pause(id);
}

void AudioEngine::resume(int id) {
    backend().resume(id);
}

int AudioEngine::getState(int id) {
    return backend().getState(id);
}

void AudioEngine::setVolume(int id, float volume) {
    backend().setVolume(id, volume);
}

void AudioEngine::stopAll(int spared) {
    backend().stopAll(spared);
}

void AudioEngine::pauseAll(int spared) {
    backend().pauseAll(spared);
}

void AudioEngine::resumeAll(int spared) {
    backend().resumeAll(spared);
}

} // namespace engine
