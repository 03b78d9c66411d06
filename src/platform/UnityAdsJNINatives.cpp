// The native method of the Java class UnityAdsJNI: the end of a Unity Ads video.
#include "platform/UnityAdsJNINatives.h"

#include "platform/AdmobHelper.h"
#include "platform/AdmobListener.h"

void UnityAdsJNINatives::reward(int /*placement*/, bool rewarded) {
    AdmobHelper* helper = AdmobHelper::getInstance();
    AdmobListener* listener = helper->getListener();
    if (listener == nullptr) {
        return;
    }
    if (rewarded) {
        listener->onRewarded();
        // A listener that unregistered itself while taking the reward is gone: the close is
        // dropped rather than sent to a popup that may no longer exist.
        listener = helper->getListener();
        if (listener == nullptr) {
            return;
        }
    }
    listener->onRewardedVideoAdClosed();
}
