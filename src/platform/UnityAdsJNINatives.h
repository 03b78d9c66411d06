// The native method of the Java class UnityAdsJNI: the end of a Unity Ads video.
#pragma once

// Called by the desktop host (the Java side) on the main thread; the event reaches the listener
// registered with AdmobHelper directly, on that thread.
class UnityAdsJNINatives {
public:
    // Our Java class; the desktop host registers the video-network static methods under this
    // path (see UnityAdsJNI.h).
    static constexpr const char* kJavaClassPath = "com/fusecell/app/UnityAdsJNI";

    UnityAdsJNINatives() = delete;

    // Unity Ads reports the reward and the close at once: with a listener, first onRewarded()
    // when `rewarded`, then onRewardedVideoAdClosed() in every case, both to the listener
    // registered when the call arrived. `placement` is not read.
    static void reward(int placement, bool rewarded);
};
