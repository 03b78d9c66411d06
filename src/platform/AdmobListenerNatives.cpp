// The native methods of the Java class AdmobListener: banner and interstitial events.
#include "platform/AdmobListenerNatives.h"

#include "platform/AdmobHelper.h"
#include "platform/AdmobListener.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <utility>

namespace {

// Asked anew for each event, because the registration can be replaced or cleared between two
// events. Null means that no listener is registered, which callers must check.
AdmobListener* currentListener() {
    return AdmobHelper::getInstance()->getListener();
}

// Reports a load result under the label of the configured unit it belongs to; other units
// are not reported.
void reportLoadResult(const std::string& adUnitId, const char* bannerLabel,
                      const char* interstitialLabel) {
    const ServiceConfig& config = ServiceConfig::shared();
    // The banner id is compared first, so if both units were configured with the same id, the
    // result would be reported under the banner label.
    if (adUnitId == config.getBannerAdUnitId()) {
        NativeUtils::AnalyticRewardVideo(bannerLabel, "");
    } else if (adUnitId == config.getInterstitialAdUnitId()) {
        NativeUtils::AnalyticRewardVideo(interstitialLabel, "");
    }
}

} // namespace

// Hands the listener a copy of the id, because reportLoadResult still compares it afterwards.
// Moving it, as the events further down do, would leave an unspecified string to compare.
void AdmobListenerNatives::nativeAdLoaded(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdLoaded(adUnitId);
    }
    reportLoadResult(adUnitId, "banner_loadsuccessful", "interstitial_loadsuccessful");
}

// Keeps the order of nativeAdLoaded: the listener hears of the failure first, then analytics.
void AdmobListenerNatives::nativeAdFailedToLoad(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdFailedToLoad(adUnitId);
    }
    reportLoadResult(adUnitId, "banner_loadfailed", "interstitial_loadfailed");
}

// The id is not needed after the call, so it is moved into the listener's by-value parameter.
// Without a listener the event is dropped, and unlike a load result it is not reported. The events
// below work the same way.
void AdmobListenerNatives::nativeAdClosed(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdClosed(std::move(adUnitId));
    }
}

void AdmobListenerNatives::nativeAdOpened(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdOpened(std::move(adUnitId));
    }
}

void AdmobListenerNatives::nativeAdLeftApplication(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdLeftApplication(std::move(adUnitId));
    }
}

void AdmobListenerNatives::nativeAdClicked(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdClicked(std::move(adUnitId));
    }
}

void AdmobListenerNatives::nativeAdImpression(std::string adUnitId) {
    if (AdmobListener* listener = currentListener()) {
        listener->onAdImpression(std::move(adUnitId));
    }
}
