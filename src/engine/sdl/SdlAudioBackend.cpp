// SDL_mixer audio.
#include "engine/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/sdl/StderrMute.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Plays sound files on a fixed set of mixer channels and lets callers address a sound by id
// instead of by channel. play() loads or reuses a chunk, takes a free channel and records a new id
// for it in m_idOnChannel; the other calls go back from id to channel through channelOf(), which
// gives -1 once the sound has ended, so late calls do nothing. m_pausedChannel runs parallel to
// that table, with the channel number as the index of both. open() must succeed before a backend
// exists, and the destructor undoes its steps in reverse.
constexpr int kChannels = 32;
constexpr int kNoId = 0;

// Out-of-range volumes are clamped before scaling; 0.5 becomes 64 of the mixer's 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* whyNot) {
    bool opened = false;
    std::string failure;
    {
        // Without a device ALSA and PulseAudio print several lines of their own.
        StderrMute mute;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
            if (!opened) {
                // Copied before the cleanup calls below, which could replace the mixer's error
                // text.
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!opened) {
        if (whyNot != nullptr) {
            *whyNot = failure;
        }
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // Both tables get one slot per allocated channel, so a channel the mixer returns can index
    // them directly.
    backend->m_idOnChannel.assign(kChannels, kNoId);
    backend->m_pausedChannel.assign(kChannels, false);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback ends first so that no channel still reads a chunk while it is freed, and the chunks
    // go before the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    const auto found = m_chunks.find(path);
    if (found != m_chunks.end()) {
        return found->second;
    }
    // Found like every other resource, so sounds play wherever the program was started.
    const std::string file = FileUtils::shared().fullPathForFilename(path);
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        Log::print("SdlAudioBackend: cannot load %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    // Kept under the path as requested until the backend is destroyed. Failures are not kept, so a
    // later play tries the file again.
    m_chunks[path] = chunk;
    return chunk;
}

int SdlAudioBackend::play(const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) {
        return -1;
    }
    // The first -1 asks for any free channel. The last argument counts extra repeats: -1 loops
    // without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(m_idOnChannel.size())) {
        Log::print("SdlAudioBackend: no free channel for %s", path.c_str());
        return -1;
    }
    // A channel keeps the volume of its previous sound, so it has to be set on each play.
    Mix_Volume(channel, mixerVolume(volume));
    const int id = m_nextId++;
    m_idOnChannel[static_cast<std::size_t>(channel)] = id;
    // pauseAll() also marks idle channels, so a reused channel must start with the flag cleared.
    m_pausedChannel[static_cast<std::size_t>(channel)] = false;
    return id;
}

int SdlAudioBackend::channelOf(int id) const {
    // Idle channels hold kNoId, so looking it up would match one of them.
    if (id <= kNoId) {
        return -1;
    }
    const auto found = std::find(m_idOnChannel.begin(), m_idOnChannel.end(), id);
    if (found == m_idOnChannel.end()) {
        return -1;
    }
    const auto channel = static_cast<int>(found - m_idOnChannel.begin());
    // An id stays in the table after its sound ends by itself, so the mixer is asked too. A paused
    // channel still counts as playing there, which keeps paused sounds reachable.
    return Mix_Playing(channel) != 0 ? channel : -1;
}

void SdlAudioBackend::stop(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_idOnChannel[static_cast<std::size_t>(channel)] = kNoId;
    }
}

void SdlAudioBackend::pause(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
        m_pausedChannel[static_cast<std::size_t>(channel)] = true;
    }
}

void SdlAudioBackend::resume(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Resume(channel);
        m_pausedChannel[static_cast<std::size_t>(channel)] = false;
    }
}

int SdlAudioBackend::getState(int id) const {
    const int channel = channelOf(id);
    if (channel < 0) {
        return AudioEngine::kStateError;
    }
    // Our own flag rather than Mix_Paused: the mixer stores the pause time as its flag, so a
    // pause within the first millisecond after start-up (time 0) reads as not paused.
    return m_pausedChannel[static_cast<std::size_t>(channel)] ? AudioEngine::kStatePaused
                                                              : AudioEngine::kStatePlaying;
}

void SdlAudioBackend::setVolume(int id, float volume) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

void SdlAudioBackend::stopAll(int spared) {
    for (int channel : channelsBut(spared)) {
        Mix_HaltChannel(channel);
        m_idOnChannel[static_cast<std::size_t>(channel)] = kNoId;
    }
}

void SdlAudioBackend::pauseAll(int spared) {
    for (int channel : channelsBut(spared)) {
        Mix_Pause(channel);
        m_pausedChannel[static_cast<std::size_t>(channel)] = true;
    }
}

void SdlAudioBackend::resumeAll(int spared) {
    for (int channel : channelsBut(spared)) {
        Mix_Resume(channel);
        m_pausedChannel[static_cast<std::size_t>(channel)] = false;
    }
}

std::vector<int> SdlAudioBackend::channelsBut(int spared) const {
    // An ended or unknown id gives -1, which equals no channel, so nothing is spared.
    const int sparedChannel = channelOf(spared);
    std::vector<int> channels;
    for (int channel = 0; channel < static_cast<int>(m_idOnChannel.size()); ++channel) {
        if (channel != sparedChannel) {
            channels.push_back(channel);
        }
    }
    return channels;
}

} // namespace engine
