// Plays one simulated video at a time as an overlay on the running scene and reports how it
// ended.
#pragma once

#include "engine/base/RefPtr.h"
#include "host/VideoOverlay.h"

#include <functional>
#include <string>

namespace host {

class VideoPlayer {
public:
    // `watchedToEnd`: the viewer closed the video after its countdown, so the reward is earned.
    using Finished = std::function<void(bool watchedToEnd)>;

    explicit VideoPlayer(float videoSeconds);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Puts a video overlay titled `networkName` on the running scene. False, with a log line,
    // when a video is already playing or there is no running scene to show it on.
    bool play(const std::string& networkName, Finished finished);
    bool isPlaying() const { return static_cast<bool>(m_overlay); }
    // The overlay on screen, or null.
    VideoOverlay* getOverlay() const { return m_overlay.get(); }

    // Runs the countdown and ends the video when its close button was tapped. A video whose
    // scene went away (a scene change, a director reset) ends as closed at that point. The
    // countdown stands still while the director's animation is stopped, as a phone pauses a
    // video when the app leaves the screen.
    void update(float dt);

    // Takes the overlay down without reporting anything (the host is being taken down).
    void stop();

private:
    void finish();

    float m_videoSeconds;
    engine::RefPtr<VideoOverlay> m_overlay;
    Finished m_finished;
};

} // namespace host
