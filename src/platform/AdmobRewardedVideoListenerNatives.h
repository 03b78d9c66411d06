// The native methods of the Java class AdmobRewardedVideoListener: AdMob's rewarded-video events.
#pragma once

// Called by the desktop host (the Java side) on the main thread; each event reaches the listener
// registered with AdmobHelper directly, on that thread. With no listener an event reaches no
// popup; only the load results are still reported to analytics, as the game layer's.
class AdmobRewardedVideoListenerNatives {
public:
    // Our Java class; the desktop host calls the native methods below on its behalf.
    static constexpr const char* kJavaClassPath = "com/fusecell/app/AdmobRewardedVideoListener";

    AdmobRewardedVideoListenerNatives() = delete;

    static void nativeRewardedVideoAdLoaded();
    static void nativeRewardedVideoAdFailedToLoad();
    // The reward was earned; the close follows separately.
    static void nativeRewarded();
    static void nativeRewardedVideoAdClosed();
    static void nativeRewardedVideoAdOpened();
    static void nativeRewardedVideoStarted();
    static void nativeRewardedVideoAdLeftApplication();
};
