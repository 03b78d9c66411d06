// The native methods of the Java class AdmobRewardedVideoListener: AdMob's rewarded-video events.
#include "platform/AdmobRewardedVideoListenerNatives.h"

#include "platform/AdmobHelper.h"
#include "platform/AdmobListener.h"
#include "platform/NativeUtils.h"

namespace {

// The analytics suffix of a load result that no popup was waiting for.
constexpr const char* kNoListenerSource = "GameLayer";

// AdmobListenerNatives.cpp has a function of the same name; the unnamed namespace keeps each one
// local to its own file.
AdmobListener* currentListener() {
    return AdmobHelper::getInstance()->getListener();
}

} // namespace

// The result goes either to the listener or to analytics from here, not to both. The banner and
// interstitial load events differ: they report in either case.
void AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdLoaded() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoAdLoaded();
    } else {
        NativeUtils::AnalyticRewardVideo("reward_loadsuccessful_", kNoListenerSource);
    }
}

void AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdFailedToLoad() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoAdFailedToLoad();
    } else {
        NativeUtils::AnalyticRewardVideo("reward_loadfailed_", kNoListenerSource);
    }
}

// Nothing is kept for a popup that registers later, so the listener must be set before the reward
// arrives or the event is lost.
void AdmobRewardedVideoListenerNatives::nativeRewarded() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewarded();
    }
}

// Leaves the registration in place: later events go to the same listener until setListener changes
// it.
void AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdClosed() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoAdClosed();
    }
}

void AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdOpened() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoAdOpened();
    }
}

void AdmobRewardedVideoListenerNatives::nativeRewardedVideoStarted() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoStarted();
    }
}

// Like the opened and started events, this one has no analytics fallback and vanishes when nobody
// is registered.
void AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdLeftApplication() {
    if (AdmobListener* listener = currentListener()) {
        listener->onRewardedVideoAdLeftApplication();
    }
}
