// The engine's audio API on SDL_mixer: each play takes a mixer channel and gets a fresh id.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null when there is none, with the reason in `whyNot`, so the
    // caller can fall back to silence and say so once. The system libraries' own complaints
    // about a missing device are muted.
    static std::unique_ptr<SdlAudioBackend> open(std::string* whyNot = nullptr);
    ~SdlAudioBackend() override;

    int play(const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    int getState(int id) const override;
    void setVolume(int id, float volume) override;
    void stopAll(int spared) override;
    void pauseAll(int spared) override;
    void resumeAll(int spared) override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    // The channel still playing the sound of `id`, or -1 once it ended or was reused.
    int channelOf(int id) const;
    // Every mixer channel but the one still playing `spared`.
    std::vector<int> channelsBut(int spared) const;

    std::map<std::string, Mix_Chunk*> m_chunks;
    // Which id each mixer channel plays now.
    std::vector<int> m_idOnChannel;
    // Whether each channel was paused by us.
    std::vector<bool> m_pausedChannel;
    int m_nextId = 1;
};

} // namespace engine
