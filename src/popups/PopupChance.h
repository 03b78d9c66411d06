// The chance offer: a special block for a watched rewarded video, or no thanks.
#pragma once

#include "platform/AdmobListener.h"
#include "popups/BasePopup.h"

// The game layer sets m_blockType and opens the popup when the player touches a reward piece.
// While it lives the popup is the ad bridge's listener. It closes with "chance_watch_msg" when
// the video was watched to its reward and with "chance_no_msg" when the player declined or the
// video closed without the reward. It leaves the popup stack when it removes itself.
class PopupChance : public BasePopup, public AdmobListener {
public:
    static constexpr const char* kLayoutFile = "ChanceLayer.csb";
    // The name of the pointing hand of the tutorial form, and the tag of the running timeline.
    static constexpr const char* kHandName = "SprTutorialHand";
    static constexpr int kTimelineTag = 5401;

    // The kind of block on offer (an EBlockType value), shared by every chance popup: normal,
    // line or golden show their block and animation; any other value shows none. -1 at start.
    static int m_blockType;

    // Registers the popup as the ad bridge's listener.
    PopupChance();
    // Null when the popup cannot be initialised.
    static PopupChance* create();
    using BasePopup::init;
    bool init() override;

    void initRootCSBNode() override;
    void handleButtons() override;
    void handleCheckboxes() override {}
    // Starts the closing; the popup leaves the stack when it removes itself.
    void hide() override;
    void removeSelfCallFunc() override;
    // Plays the offered block's stretch of the layout's timeline, looping.
    void todoAfterShowCallfunc() override;

    void onRewarded() override;
    // The video's end decides: watched to the reward, or not.
    void onRewardedVideoAdClosed() override;
    void onRewardedVideoAdLoaded() override;
    void onRewardedVideoAdFailedToLoad() override;

    // "BtnWatchAds" and, in the tutorial, "BtnTryIt": asks for the video. A second tap while
    // that video is under way does nothing.
    virtual void btnWatchCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    virtual void btnNoCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // True from a watch tap that started a video until that video's close.
    bool isWaitingForVideo() const { return m_videoRequested; }

protected:
    // Leaves the ad bridge if it is still the registered listener.
    ~PopupChance() override;

private:
    void addTutorialHand(engine::Node* watchButton);
    void showBlockOnOffer();

    bool m_rewarded = false;
    engine::RefPtr<engine::Node> m_watchButton;
    bool m_videoRequested = false;
};
