// The desktop stand-in for the phone app's Java side: it registers every static Java method the
// game calls and delivers the Java side's native callbacks, once per frame, on the main thread.
#pragma once

#include "host/HostOptions.h"

#include <memory>

namespace host {

class AdmobStandIn;
class AnalyticsLog;
class LocalGameServices;
class LocalLeaderboard;
class StoreAndShare;
class UnityAdsStandIn;
class VideoPlayer;

// The composition root of the host. The program makes one, installs it before the game starts,
// calls update() once per frame and uninstalls it (or lets it go) at the end. The Java methods
// never call the game back while the game is inside the call; every answer is posted and
// delivered by update(), after the simulated networks and the video on screen have advanced.
class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers the methods of the Java classes AdmobHelper, UnityAdsJNI and NativeUtils on the
    // engine's Java bridge and reads the local leaderboard. Installing again starts over with
    // the new options.
    void install(const HostOptions& options);
    // Unregisters exactly what install() registered, takes the overlays down and drops the
    // callbacks not yet delivered. Not from inside a native callback: update() is delivering it.
    void uninstall();
    bool isInstalled() const { return static_cast<bool>(m_services); }

    // Tells the game whether the device is online, as the app does when it starts: disconnected
    // in the offline ads mode, connected in every other.
    void reportInternetAtStart();

    // Advances the ad loads and the video on screen by `dt` and delivers the native callbacks
    // that are due. Does nothing while not installed.
    void update(float dt);
    // Seconds until update() next has something to do: 0 while a video plays or a callback
    // waits to be delivered, else until the first ad load ends; infinity when nothing is due
    // (or while not installed).
    double secondsUntilNextUpdate() const;

    const HostOptions& getOptions() const { return m_options; }
    // The services, for the program's automatic player and for tests; null while not installed.
    VideoPlayer* getVideoPlayer() const;
    AdmobStandIn* getAdmob() const;
    UnityAdsStandIn* getUnityAds() const;
    AnalyticsLog* getAnalytics() const;
    LocalLeaderboard* getLeaderboard() const;
    LocalGameServices* getGameServices() const;
    StoreAndShare* getStoreAndShare() const;

private:
    struct Services;

    HostOptions m_options;
    std::unique_ptr<Services> m_services;
};

} // namespace host
