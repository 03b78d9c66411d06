// The values that identify the app to outside services: ad units, video game id, leaderboard,
// links.
#include "platform/ServiceConfig.h"

#include "engine/services/BoundedFileReader.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>
#include <utility>

// Keeps the service identifiers as seven texts in one shared object, built with default values on
// the first call. loadFromFile can then replace some or all of them: it reads and parses the file,
// fills a copy, and assigns that copy only after each known key present has passed its check. The
// getters return references into the object, so a later load or reset changes the text behind a
// reference already held. Nothing locks these changes against readers on other threads.
ServiceConfig& ServiceConfig::shared() {
    static ServiceConfig instance;
    return instance;
}

ServiceConfig::ServiceConfig() {
    resetToDefaults();
}

// Also called by the constructor, so a new member needs its default here.
void ServiceConfig::resetToDefaults() {
    m_rewardedVideoAdUnitId = "fusecell-rewarded-video";
    m_bannerAdUnitId = "fusecell-banner";
    m_interstitialAdUnitId = "fusecell-interstitial";
    m_unityAdsGameId = "fusecell-unity-game";
    m_leaderboardId = "fusecell-leaderboard-score";
    m_storeLink = "https://fusecell.example/store";
    m_shareLink = "https://fusecell.example/share";
}

bool ServiceConfig::loadFromFile(const std::string& path) {
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status =
        engine::BoundedFileReader::read(path, engine::BoundedFileReader::kJsonLimit, text, whyNot);
    if (status == engine::BoundedFileReader::Status::eMissing) {
        engine::Log::print("ServiceConfig cannot read %s", path.c_str());
        return false;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        engine::Log::print("ServiceConfig cannot read %s: %s", path.c_str(), whyNot.c_str());
        return false;
    }
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::print("ServiceConfig %s is not a JSON object", path.c_str());
        return false;
    }

    // Filled in a copy so that a bad value leaves every current value in place.
    ServiceConfig loaded = *this;
    // A new setting needs a row here to be read from the file.
    const std::pair<const char*, std::string ServiceConfig::*> fields[] = {
        {kKeyRewardedVideoAdUnitId, &ServiceConfig::m_rewardedVideoAdUnitId},
        {kKeyBannerAdUnitId, &ServiceConfig::m_bannerAdUnitId},
        {kKeyInterstitialAdUnitId, &ServiceConfig::m_interstitialAdUnitId},
        {kKeyUnityAdsGameId, &ServiceConfig::m_unityAdsGameId},
        {kKeyLeaderboardId, &ServiceConfig::m_leaderboardId},
        {kKeyStoreLink, &ServiceConfig::m_storeLink},
        {kKeyShareLink, &ServiceConfig::m_shareLink},
    };
    for (const auto& [key, field] : fields) {
        const auto entry = document.find(key);
        // The copy already holds the current value, so files loaded one after another add up.
        if (entry == document.end()) {
            continue;
        }
        // A JSON null counts as not text and fails the load; fields already filled are discarded
        // with `loaded`.
        if (!entry->is_string()) {
            engine::Log::print("ServiceConfig %s in %s is not text", key, path.c_str());
            return false;
        }
        loaded.*field = entry->get<std::string>();
    }
    *this = loaded;
    return true;
}
