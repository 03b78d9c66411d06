// The values that identify the app to outside services: ad units, video game id, leaderboard,
// links.
#pragma once

#include <string>

// Placeholder values of our own until a build supplies its file. The file is one JSON object
// whose keys are the kKey constants below, each with a text value; unknown keys are ignored and
// keys it leaves out keep their current values.
class ServiceConfig {
public:
    static constexpr const char* kKeyRewardedVideoAdUnitId = "rewarded_video_ad_unit_id";
    static constexpr const char* kKeyBannerAdUnitId = "banner_ad_unit_id";
    static constexpr const char* kKeyInterstitialAdUnitId = "interstitial_ad_unit_id";
    static constexpr const char* kKeyUnityAdsGameId = "unity_ads_game_id";
    static constexpr const char* kKeyLeaderboardId = "leaderboard_id";
    static constexpr const char* kKeyStoreLink = "store_link";
    static constexpr const char* kKeyShareLink = "share_link";

    // The instance the game reads; start-up loads the build's file into it.
    static ServiceConfig& shared();

    // An instance holding the placeholder values.
    ServiceConfig();

    // All or nothing: a missing or unreadable file (one that is not a regular file or is over
    // BoundedFileReader::kJsonLimit included), malformed JSON, a top level that is not an object
    // or a known key whose value is not text gives false, a log line, and no change.
    bool loadFromFile(const std::string& path);
    // Back to the placeholder values (tests).
    void resetToDefaults();

    const std::string& getRewardedVideoAdUnitId() const { return m_rewardedVideoAdUnitId; }
    const std::string& getBannerAdUnitId() const { return m_bannerAdUnitId; }
    const std::string& getInterstitialAdUnitId() const { return m_interstitialAdUnitId; }
    const std::string& getUnityAdsGameId() const { return m_unityAdsGameId; }
    const std::string& getLeaderboardId() const { return m_leaderboardId; }
    const std::string& getStoreLink() const { return m_storeLink; }
    const std::string& getShareLink() const { return m_shareLink; }

private:
    std::string m_rewardedVideoAdUnitId;
    std::string m_bannerAdUnitId;
    std::string m_interstitialAdUnitId;
    std::string m_unityAdsGameId;
    std::string m_leaderboardId;
    std::string m_storeLink;
    std::string m_shareLink;
};
