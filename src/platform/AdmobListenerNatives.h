// The native methods of the Java class AdmobListener: banner and interstitial events.
#pragma once

#include <string>

// Called by the desktop host (the Java side) on the main thread with the ad unit id of the event;
// each event reaches the listener registered with AdmobHelper directly, on that thread. Load
// results of the configured banner and interstitial units are reported to analytics whether or
// not a listener is registered.
class AdmobListenerNatives {
public:
    // Our Java class; the desktop host calls the native methods below on its behalf.
    static constexpr const char* kJavaClassPath = "com/fusecell/app/AdmobListener";

    AdmobListenerNatives() = delete;

    static void nativeAdLoaded(std::string adUnitId);
    static void nativeAdFailedToLoad(std::string adUnitId);
    static void nativeAdClosed(std::string adUnitId);
    static void nativeAdOpened(std::string adUnitId);
    static void nativeAdLeftApplication(std::string adUnitId);
    static void nativeAdClicked(std::string adUnitId);
    static void nativeAdImpression(std::string adUnitId);
};
