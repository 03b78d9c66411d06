// The desktop AdMob: rewarded, banner and interstitial units behind the Java class AdmobHelper.
#include "host/AdmobStandIn.h"

#include "engine/java/JavaValue.h"
#include "engine/services/Log.h"
#include "platform/AdmobHelper.h"
#include "platform/AdmobListenerNatives.h"
#include "platform/AdmobRewardedVideoListenerNatives.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

// Simulates AdMob by registering handlers for the Java methods the game calls and answering
// through posted native calls. Requests go to one of three simulated units, whose loads advance in
// update and report success or failure when they end. A rewarded video also passes through the
// shared player, whose finish callback posts the reward and the close. The callbacks capture this
// object, so it must outlive the units' loads, the method table's use of it and a running video.
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";

} // namespace

AdmobStandIn::AdmobStandIn(AdsMode mode, VideoPlayer& player, NativeCallQueue& natives)
    : m_player(player), m_natives(natives),
      m_rewarded(kNetworkName, VideoNetwork::admobProfile(mode)),
      m_banner("AdMob banner", VideoNetwork::admobProfile(mode)),
      m_interstitial("AdMob interstitial", VideoNetwork::admobProfile(mode)) {
    m_rewarded.setOnLoadFinished([this](bool loaded) {
        // Rewarded results carry no unit id, unlike those of the banner and interstitial.
        m_natives.post(loaded
                           ? &AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdLoaded
                           : &AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdFailedToLoad);
    });
    m_banner.setOnLoadFinished(
        [this](bool loaded) { reportDisplayUnitResult(m_bannerUnitId, loaded); });
    m_interstitial.setOnLoadFinished(
        [this](bool loaded) { reportDisplayUnitResult(m_interstitialUnitId, loaded); });
}

void AdmobStandIn::registerMethods(HostMethodTable& table) {
    const char* classPath = AdmobHelper::kJavaClassPath;
    table.add(classPath, "LoadRewardAd", kStringToVoid, [this](const Args& args) {
        // The one-string signature it is registered under is what makes reading args[0] valid.
        loadRewarded(args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "IsRewardLoaded", "()Z",
              [this](const Args&) { return JavaValue::ofBool(m_rewarded.isReady()); });
    table.add(classPath, "ShowRewardVideo", "()V", [this](const Args&) {
        showRewarded();
        return JavaValue();
    });
    table.add(classPath, "LoadBannerAd", kStringToVoid, [this](const Args& args) {
        loadDisplayUnit(m_banner, m_bannerUnitId, args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "LoadInterstitialAd", kStringToVoid, [this](const Args& args) {
        loadDisplayUnit(m_interstitial, m_interstitialUnitId, args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "ShowBanner", "(Z)V", [this](const Args& args) {
        // Only the flag changes; no load is started or needed.
        m_bannerVisible = args[0].asBool();
        return JavaValue();
    });
}

void AdmobStandIn::update(float dt) {
    m_rewarded.update(dt);
    m_banner.update(dt);
    m_interstitial.update(dt);
}

double AdmobStandIn::secondsUntilLoadEnds() const {
    // A unit with no load under way counts as infinity, so it never wins the minimum: 2, infinity
    // and 0.5 give 0.5.
    return std::min({m_rewarded.secondsUntilLoadEnds(), m_banner.secondsUntilLoadEnds(),
                     m_interstitial.secondsUntilLoadEnds()});
}

void AdmobStandIn::loadRewarded(const std::string& adUnitId) {
    if (!m_rewarded.requestLoad()) {
        engine::Log::print("AdMob stand-in: rewarded unit %s busy; request dropped",
                           adUnitId.c_str());
    }
}

void AdmobStandIn::showRewarded() {
    if (!m_rewarded.isReady()) {
        engine::Log::print("AdMob stand-in: no rewarded video loaded");
        return;
    }
    // When the player refuses, the unit is left as it was and nothing is reported, so beginShow
    // must wait until play has succeeded.
    if (!m_player.play(kNetworkName, [this](bool watched) { onRewardedFinished(watched); })) {
        return;
    }
    m_rewarded.beginShow();
    m_natives.post(&AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdOpened);
    m_natives.post(&AdmobRewardedVideoListenerNatives::nativeRewardedVideoStarted);
}

void AdmobStandIn::onRewardedFinished(bool watchedToEnd) {
    // The show ends before anything is posted, so the unit is already past it when the close
    // report leads the game to ask for the next load.
    m_rewarded.endShow();
    if (watchedToEnd) {
        m_natives.post(&AdmobRewardedVideoListenerNatives::nativeRewarded);
    }
    m_natives.post(&AdmobRewardedVideoListenerNatives::nativeRewardedVideoAdClosed);
}

void AdmobStandIn::loadDisplayUnit(VideoNetwork& unit, std::string& unitIdSlot,
                                   const std::string& adUnitId) {
    // The id is stored only for an accepted request. If B is dropped while A loads, the result
    // still goes out under A.
    if (unit.requestLoad()) {
        unitIdSlot = adUnitId;
    } else {
        engine::Log::print("%s stand-in: unit busy; request for %s dropped", unit.getName().c_str(),
                           adUnitId.c_str());
    }
}

void AdmobStandIn::reportDisplayUnitResult(const std::string& adUnitId, bool loaded) {
    // The posted call owns a copy of the id, so a later request that overwrites the slot cannot
    // change this report.
    m_natives.post([adUnitId, loaded] {
        if (loaded) {
            AdmobListenerNatives::nativeAdLoaded(adUnitId);
        } else {
            AdmobListenerNatives::nativeAdFailedToLoad(adUnitId);
        }
    });
}

} // namespace host
