// The receiver of the ad networks' events: the popup currently waiting for a rewarded video.
#pragma once

#include <string>

// Registered with AdmobHelper::setListener, non-owning. The four rewarded-video outcomes a popup
// must handle are pure; the other events do nothing unless an implementation cares. There is no
// virtual destructor on purpose: the listener is a second base of a popup, which the scene graph
// owns and destroys through its own base, never through this interface.
class AdmobListener {
public:
    // The viewer earned the reward.
    virtual void onRewarded() = 0;
    // The video was closed, after a reward or not.
    virtual void onRewardedVideoAdClosed() = 0;
    virtual void onRewardedVideoAdFailedToLoad() = 0;
    virtual void onRewardedVideoAdLoaded() = 0;

    virtual void onRewardedVideoAdOpened() {}
    virtual void onRewardedVideoStarted() {}
    virtual void onRewardedVideoAdLeftApplication() {}

    // Banner and interstitial events, each with the ad unit id it concerns.
    virtual void onAdClosed(std::string /*adUnitId*/) {}
    virtual void onAdFailedToLoad(std::string /*adUnitId*/) {}
    virtual void onAdLeftApplication(std::string /*adUnitId*/) {}
    virtual void onAdOpened(std::string /*adUnitId*/) {}
    virtual void onAdLoaded(std::string /*adUnitId*/) {}
    virtual void onAdClicked(std::string /*adUnitId*/) {}
    virtual void onAdImpression(std::string /*adUnitId*/) {}
};
