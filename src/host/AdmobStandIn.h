// The desktop AdMob: the static methods of the Java class AdmobHelper, with a simulated
// rewarded-video unit and banner and interstitial units, answering through the native methods
// of AdmobRewardedVideoListener and AdmobListener.
#pragma once

#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/NativeCallQueue.h"
#include "host/VideoNetwork.h"
#include "host/VideoPlayer.h"

#include <string>

namespace host {

// A load that is asked for while one is under way, or while a video waits, is dropped; after a
// shown video the unit is empty until the game asks again (the game reloads after every close).
// A shown video reports opened and started at once and, when it is closed, the reward (only
// when it ran to the end) and then the close. Banners and interstitials load and report their
// results but are never drawn: the game keeps the banner hidden and shows no interstitial.
class AdmobStandIn {
public:
    static constexpr const char* kNetworkName = "AdMob";

    AdmobStandIn(AdsMode mode, VideoPlayer& player, NativeCallQueue& natives);
    AdmobStandIn(const AdmobStandIn&) = delete;
    AdmobStandIn& operator=(const AdmobStandIn&) = delete;

    // LoadRewardAd, IsRewardLoaded, ShowRewardVideo, LoadBannerAd, LoadInterstitialAd and
    // ShowBanner.
    void registerMethods(HostMethodTable& table);
    // Advances the loads under way.
    void update(float dt);
    // Seconds until the first of the loads under way ends; infinity when none is.
    double secondsUntilLoadEnds() const;

    const VideoNetwork& getRewardedUnit() const { return m_rewarded; }
    bool isBannerVisible() const { return m_bannerVisible; }

private:
    void loadRewarded(const std::string& adUnitId);
    void showRewarded();
    void onRewardedFinished(bool watchedToEnd);
    // Starts a banner or interstitial load and remembers the unit id its result will carry.
    void loadDisplayUnit(VideoNetwork& unit, std::string& unitIdSlot, const std::string& adUnitId);
    void reportDisplayUnitResult(const std::string& adUnitId, bool loaded);

    VideoPlayer& m_player;
    NativeCallQueue& m_natives;
    VideoNetwork m_rewarded;
    VideoNetwork m_banner;
    VideoNetwork m_interstitial;
    std::string m_bannerUnitId;
    std::string m_interstitialUnitId;
    bool m_bannerVisible = false;
};

} // namespace host
