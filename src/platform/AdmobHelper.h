// The native end of the ad bridge: loads and shows ads through the Java side, answers whether a
// rewarded video is ready, and holds the one listener the Java side's ad events go to.
#pragma once

#include "platform/AdmobListener.h"

#include <string>

// A process-wide singleton, created on first use and never destroyed by the game. Used only on
// the main thread. AdMob is the first choice for rewarded videos, Unity Ads the fallback.
class AdmobHelper final {
public:
    // Our Java class; the desktop host registers its static methods under this path.
    static constexpr const char* kJavaClassPath = "com/fusecell/app/AdmobHelper";
    // The Unity Ads placement that plays rewarded videos.
    static constexpr const char* kUnityRewardedPlacement = "rewardedVideo";

    static AdmobHelper* getInstance();

    // For tests only: deletes the instance so that the next getInstance() starts fresh (no
    // listener, offline). The game never calls it; pointers taken earlier dangle afterwards.
    static void destroyInstanceForTests();

    AdmobHelper(const AdmobHelper&) = delete;
    AdmobHelper& operator=(const AdmobHelper&) = delete;

    // Non-owning; null when no popup is waiting. A later registration replaces an earlier one.
    virtual AdmobListener* getListener() const { return m_listener; }
    virtual void setListener(AdmobListener* listener) { m_listener = listener; }
    // As the Java side last reported it; false until it reports.
    virtual bool getInternetConnected() const { return m_internetConnected; }
    virtual void setInternetConnected(bool connected) { m_internetConnected = connected; }

    // Asks for a rewarded video. Without `force` the request is dropped while offline, so that
    // a popup's reload after every close does not pile up failing requests.
    void loadRewardAd(const std::string& adUnitId, bool force);
    void loadBannerAd(const std::string& adUnitId);
    void loadInterstitialAd(const std::string& adUnitId);
    void showBanner(bool visible);

    bool isAdmobRewardLoaded();
    bool isUnityRewardLoaded();
    // The one ready test of every video offer: AdMob, or else the Unity Ads placement.
    bool isRewardLoaded();
    // Plays the AdMob video when one is loaded, otherwise the Unity Ads one when ready;
    // with neither, nothing happens. True when a video was asked for, so that a popup knows a
    // close is coming.
    bool showRewardAd();

    // Initialises Unity Ads with the configured game id, test mode off.
    void initUnityAdsFunc();
    void showUnityAdsFunc();

private:
    AdmobHelper() = default;
    ~AdmobHelper() = default;

    static AdmobHelper* s_instance;

    AdmobListener* m_listener = nullptr;
    bool m_internetConnected = false;
};
