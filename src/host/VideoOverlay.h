// The screen of a simulated rewarded video: a dark full-screen layer over the game with a
// placeholder picture, a countdown, a progress bar and a close button.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Layer.h"

#include <string>

namespace host {

// Added on top of the running scene while a video plays. It claims and swallows every touch, so
// the game below hears none. Its clock is advanced by its owner (VideoPlayer) rather than by the
// engine's scheduler, so the countdown runs with the rest of the host's simulation. Tapping
// the close button only raises a request; the owner takes the overlay down and reports the
// outcome, so nothing is destroyed inside the touch callback. The back key does what the close
// button does (before the end it forfeits the reward) and no key reaches the game meanwhile.
class VideoOverlay : public engine::Layer {
public:
    static constexpr const char* kName = "host_video_overlay";
    static constexpr const char* kCloseButtonName = "host_video_close";
    static constexpr const char* kCountdownLabelName = "host_video_countdown";
    static constexpr const char* kProgressFillName = "host_video_progress";
    // Above anything the game puts in its scene.
    static constexpr int kZOrder = 1000000;

    VideoOverlay();
    // `title` names the network on the placeholder; `seconds` is the length of the video.
    static VideoOverlay* create(const std::string& title, float seconds);
    using engine::Layer::init;
    bool init(const std::string& title, float seconds);

    // Runs the video on by `dt`.
    void advance(float dt);
    // True once the video ran to its end: closing now earns the reward.
    bool isCountdownDone() const;
    float getRemainingSeconds() const;
    float getDuration() const { return m_duration; }
    // Set by a tap on the close button or the back key; the overlay hides itself at once.
    bool isCloseRequested() const { return m_closeRequested; }
    // Where to tap to close, in world (design) points.
    engine::Vec2 getCloseButtonCenter() const;
    // Null when the font is missing.
    engine::Label* getCountdownLabel() const { return m_countdownLabel; }

protected:
    ~VideoOverlay() override;

private:
    void buildPanel(const std::string& title);
    void buildCloseButton();
    void installTouchListener();
    void installKeyListener();
    // Raises the close request and hides the overlay; once only.
    void requestClose();
    // Places the pieces for the visible screen, which may change while the video plays.
    void layout(const engine::Size& visible);
    void refreshCountdown();
    bool isOnCloseButton(const engine::Vec2& worldPoint) const;

    double m_duration = 0.0;
    double m_elapsed = 0.0;
    bool m_closeRequested = false;
    bool m_pressStartedOnClose = false;
    int m_shownSeconds = -1;
    bool m_shownDone = false;
    engine::Size m_laidOutFor;

    // Children, owned by the scene graph.
    engine::LayerColor* m_dim = nullptr;
    engine::LayerColor* m_panel = nullptr;
    engine::LayerColor* m_progressFill = nullptr;
    engine::LayerColor* m_closeButton = nullptr;
    engine::Label* m_countdownLabel = nullptr;
};

} // namespace host
