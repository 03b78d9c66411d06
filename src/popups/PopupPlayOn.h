// The continue offer at the end of a game: the score, a five-second countdown, and a rewarded
// video to play on, or give up.
#pragma once

#include "engine/base/RefPtr.h"
#include "platform/AdmobListener.h"
#include "popups/BasePopup.h"

namespace engine {
class ProgressTimer;
}

// The game layer opens it when no piece fits and a video is ready. While it lives the popup is
// the ad bridge's listener. It closes with "play_on_continue_msg" when the video was watched
// to its reward, and with "play_on_giveup_msg" when the player declines, the countdown runs
// out or the video closes without the reward. It leaves the popup stack when it starts closing.
class PopupPlayOn : public BasePopup, public AdmobListener {
public:
    static constexpr const char* kLayoutFile = "PlayOnLayer.csb";
    static constexpr float kCountdownTime = 5.0f;
    // The name of the countdown ring, under the timer image's parent.
    static constexpr const char* kRingName = "PrgCountdown";

    // Registers the popup as the ad bridge's listener.
    PopupPlayOn();
    // Null when the popup cannot be initialised.
    static PopupPlayOn* create();
    using BasePopup::init;
    bool init() override;

    void initRootCSBNode() override;
    void handleButtons() override;
    void handleCheckboxes() override {}
    // Leaves the stack at once, then closes.
    void hide() override;
    // Starts the countdown.
    void todoAfterShowCallfunc() override;

    // "BtnPlayOn": asks for the video and freezes the countdown. A second tap while that video
    // is under way does nothing.
    void btnPlayOnCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnNoCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The end of the countdown: gives up, if still showing.
    void OnPlayOnGiveUp();
    // Closes with the continue message the same way.
    void OnPlayOnContinue();

    void onRewarded() override;
    // The video's end decides: watched to the reward, or not.
    void onRewardedVideoAdClosed() override;
    void onRewardedVideoAdLoaded() override;
    void onRewardedVideoAdFailedToLoad() override;

    // True from a play-on tap that started a video until that video's close.
    bool isWaitingForVideo() const { return m_videoRequested; }
    // Null until the countdown starts.
    engine::ProgressTimer* getCountdownRing() const;

protected:
    // Leaves the ad bridge if it is still the registered listener.
    ~PopupPlayOn() override;

private:
    // Freezes the ring where it is; nothing before the countdown started.
    void stopCountdown();
    void closeWith(const char* message);

    engine::RefPtr<engine::ProgressTimer> m_countdownRing;
    bool m_rewarded = false;
    engine::RefPtr<engine::Node> m_playOnButton;
    bool m_videoRequested = false;
};
