// The desktop stand-in for the phone app's Java side: registration, per-frame simulation and
// delivery of the native callbacks.
#include "host/DesktopHost.h"

#include "engine/java/JavaBridge.h"
#include "engine/services/FileUtils.h"
#include "host/AdmobStandIn.h"
#include "host/AnalyticsLog.h"
#include "host/HostMethodTable.h"
#include "host/LocalGameServices.h"
#include "host/LocalLeaderboard.h"
#include "host/NativeCallQueue.h"
#include "host/StoreAndShare.h"
#include "host/UnityAdsStandIn.h"
#include "host/VideoPlayer.h"
#include "platform/AppActivityNatives.h"

#include <algorithm>
#include <limits>

namespace host {

// In construction order; destroyed the other way round, so the registered methods, declared
// last, are gone before the services they call into.
struct DesktopHost::Services {
    // Nearly every service takes a reference to `player` or `natives` or reads the options, so
    // those two members have to stay declared above the services that use them: members are
    // initialised in declaration order, whatever order this list has.
    explicit Services(const HostOptions& options)
        : player(options.videoSeconds), admob(options.adsMode, player, natives),
          unityAds(options.adsMode, player, natives), analytics(options), leaderboard(options),
          gameServices(options, natives), storeAndShare(options, natives),
          methods(engine::JavaBridge::shared()) {}

    NativeCallQueue natives;
    VideoPlayer player;
    AdmobStandIn admob;
    UnityAdsStandIn unityAds;
    AnalyticsLog analytics;
    LocalLeaderboard leaderboard;
    LocalGameServices gameServices;
    StoreAndShare storeAndShare;
    HostMethodTable methods;
};

// Defined here rather than in the header because the unique_ptr member needs the complete Services
// type to destroy it.
DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() {
    uninstall();
}

void DesktopHost::install(const HostOptions& options) {
    // Retires the old set with its full shutdown order first; assigning over m_services alone
    // would skip stopping the video and closing the overlays.
    uninstall();
    m_options = options;
    // An empty directory stands for the engine's writable path (see HostOptions::dataPath), so
    // there is nothing to create.
    if (!m_options.dataDirectory.empty()) {
        engine::FileUtils::createDirectories(m_options.dataDirectory);
    }
    m_services = std::make_unique<Services>(m_options);
    Services& services = *m_services;
    services.admob.registerMethods(services.methods);
    services.unityAds.registerMethods(services.methods);
    services.analytics.registerMethods(services.methods);
    services.leaderboard.registerMethods(services.methods);
    services.gameServices.registerMethods(services.methods);
    services.storeAndShare.registerMethods(services.methods);
    services.leaderboard.load();
}

void DesktopHost::uninstall() {
    if (!m_services) {
        return;
    }
    // The methods go first, so the bridge can no longer lead a call into a service being shut
    // down. The queue is cleared after the video and overlays are closed, so anything their
    // closing might post is dropped too. The early return lets the destructor follow an explicit
    // uninstall().
    m_services->methods.removeAll();
    m_services->player.stop();
    m_services->leaderboard.closeOverlay();
    m_services->storeAndShare.closeNotes();
    m_services->natives.clear();
    m_services.reset();
}

void DesktopHost::reportInternetAtStart() {
    // Calls the game directly instead of through the queue, and reads only m_options, which
    // outlive uninstall().
    if (m_options.adsMode == AdsMode::eOffline) {
        AppActivityNatives::onNativeInternetDisconnected();
    } else {
        AppActivityNatives::onNativeInternetConnected();
    }
}

void DesktopHost::update(float dt) {
    if (!m_services) {
        return;
    }
    // Delivery comes last, so a load or video that ends in this frame is answered in this same
    // call. A video started by a delivered callback first advances on the next update().
    m_services->admob.update(dt);
    m_services->unityAds.update(dt);
    m_services->player.update(dt);
    m_services->natives.deliver();
}

double DesktopHost::secondsUntilNextUpdate() const {
    if (!m_services) {
        return std::numeric_limits<double>::infinity();
    }
    if (m_services->natives.size() > 0 || m_services->player.isPlaying()) {
        return 0.0;
    }
    // With one load ending in 1.5 seconds and the other network idle (infinity), this gives 1.5;
    // with both idle it stays infinity.
    return std::min(m_services->admob.secondsUntilLoadEnds(),
                    m_services->unityAds.secondsUntilLoadEnds());
}

VideoPlayer* DesktopHost::getVideoPlayer() const {
    // Points into m_services, as the getters below do, so a kept pointer dangles after uninstall()
    // or another install().
    return m_services ? &m_services->player : nullptr;
}

AdmobStandIn* DesktopHost::getAdmob() const {
    return m_services ? &m_services->admob : nullptr;
}

UnityAdsStandIn* DesktopHost::getUnityAds() const {
    return m_services ? &m_services->unityAds : nullptr;
}

AnalyticsLog* DesktopHost::getAnalytics() const {
    return m_services ? &m_services->analytics : nullptr;
}

LocalLeaderboard* DesktopHost::getLeaderboard() const {
    return m_services ? &m_services->leaderboard : nullptr;
}

LocalGameServices* DesktopHost::getGameServices() const {
    return m_services ? &m_services->gameServices : nullptr;
}

StoreAndShare* DesktopHost::getStoreAndShare() const {
    return m_services ? &m_services->storeAndShare : nullptr;
}

} // namespace host
