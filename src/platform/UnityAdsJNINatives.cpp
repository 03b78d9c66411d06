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
    // The reward and the close are one video's end: both go to the listener that was waiting
    // for it, even if another one registered while the reward was taken.
    if (rewarded) {
        listener->onRewarded();
    }
    listener->onRewardedVideoAdClosed();
}
