// Plays one simulated video at a time as an overlay on the running scene.
#include "host/VideoPlayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

#include <utility>

namespace host {

// Holds one overlay and one callback. play() attaches the overlay to the running scene and stores
// both, repeated update() calls drive its clock, and finish() detaches it and reports the outcome.
// A non-null m_overlay is what marks a video as playing. stop(), also run by the destructor, drops
// the callback without calling it.
VideoPlayer::VideoPlayer(float videoSeconds) : m_videoSeconds(videoSeconds) {}

VideoPlayer::~VideoPlayer() {
    stop();
}

bool VideoPlayer::play(const std::string& networkName, Finished finished) {
    if (isPlaying()) {
        engine::Log::print("%s stand-in: a video is already on screen", networkName.c_str());
        return false;
    }
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) {
        engine::Log::print("%s stand-in: no running scene to show a video on", networkName.c_str());
        return false;
    }
    VideoOverlay* overlay = VideoOverlay::create(networkName, m_videoSeconds);
    if (overlay == nullptr) {
        return false;
    }
    scene->addChild(overlay, VideoOverlay::kZOrder);
    m_overlay = overlay;
    m_finished = std::move(finished);
    engine::Log::print("%s stand-in: video started", networkName.c_str());
    return true;
}

void VideoPlayer::update(float dt) {
    if (!m_overlay) {
        return;
    }
    // Tested before the clock moves, so a close tapped at 4.9 of 5 seconds is judged at 4.9 and
    // earns nothing.
    if (m_overlay->isCloseRequested() || !m_overlay->isRunning()) {
        finish();
        return;
    }
    if (engine::Director::shared().isAnimating()) {
        m_overlay->advance(dt);
    }
}

void VideoPlayer::finish() {
    // Has to be read while the overlay is still held.
    const bool watchedToEnd = m_overlay->isCountdownDone();
    m_overlay->removeFromParent();
    m_overlay.reset();
    // Moved out first: the callback may start the next video.
    Finished finished = std::move(m_finished);
    // A moved-from std::function has an unspecified state, so it is emptied here. Doing this after
    // the call would wipe the callback of a video started inside it.
    m_finished = nullptr;
    if (finished) {
        finished(watchedToEnd);
    }
}

void VideoPlayer::stop() {
    if (m_overlay) {
        m_overlay->removeFromParent();
        m_overlay.reset();
    }
    m_finished = nullptr;
}

} // namespace host
