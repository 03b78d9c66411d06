// The desktop Unity Ads: the static methods of the Java class UnityAdsJNI, with one simulated
// "rewardedVideo" placement, answering through UnityAdsJNINatives::reward.
#pragma once

#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/NativeCallQueue.h"
#include "host/VideoNetwork.h"
#include "host/VideoPlayer.h"

#include <string>

namespace host {

// Like the real SDK, the placement fills itself: the first initialisation starts a load (later
// ones are accepted and change nothing), and every shown video starts the next load. A
// placement that failed to fill stays empty. Showing reports nothing until the video closes;
// then one reward call says whether it was watched to the end.
class UnityAdsStandIn {
public:
    static constexpr const char* kNetworkName = "Unity Ads";
    static constexpr const char* kVersion = "desktop-1.0";

    UnityAdsStandIn(AdsMode mode, VideoPlayer& player, NativeCallQueue& natives);
    UnityAdsStandIn(const UnityAdsStandIn&) = delete;
    UnityAdsStandIn& operator=(const UnityAdsStandIn&) = delete;

    // The nine methods the exported video-network functions call.
    void registerMethods(HostMethodTable& table);
    // Advances the placement's load.
    void update(float dt);
    // Seconds until the placement's load ends; infinity when none is under way.
    double secondsUntilLoadEnds() const { return m_placement.secondsUntilLoadEnds(); }

    bool isInitialized() const { return m_initialized; }
    const VideoNetwork& getPlacement() const { return m_placement; }

    // The SDK's placement states: "NOT_AVAILABLE" for an unknown placement or before
    // initialisation, "WAITING" while it fills or plays, "READY", "NO_FILL" after a failed load.
    std::string placementState(const std::string& placementId) const;

private:
    void initialize(const std::string& gameId);
    bool isReady(const std::string& placementId) const;
    void show(const std::string& placementId);
    void onVideoFinished(bool watchedToEnd);
    bool isOurPlacement(const std::string& placementId) const;

    VideoPlayer& m_player;
    NativeCallQueue& m_natives;
    VideoNetwork m_placement;
    bool m_initialized = false;
    bool m_debugMode = false;
};

} // namespace host
