// One simulated ad network: a load takes time and ends ready or failed, a ready ad can be
// shown once.
#pragma once

#include "host/HostOptions.h"

#include <functional>
#include <string>

namespace host {

class VideoNetwork {
public:
    enum class State { eIdle, eLoading, eReady, eFailed, eShowing };

    // How long a load takes and how it ends.
    struct LoadProfile {
        double seconds = 0.0;
        bool succeeds = true;
    };

    // What each --ads mode does to each network:
    //
    //   mode     AdMob (first choice)        Unity Ads (fallback)
    //   ready    loaded after 0.5 s          ready 0.5 s after start-up
    //   slow     loaded after 6 s            ready 6 s after start-up
    //   failing  fails after 1 s             ready 3 s after start-up
    //   offline  fails at once               fails at once (never ready)
    //
    // "failing" is the mode that plays the fallback: every AdMob request fails while Unity Ads
    // still fills, so the offers show Unity videos. "slow" lets a popup open with no video and
    // see one arrive while it waits. Offline also reports the device as disconnected (see
    // DesktopHost::reportInternetAtStart). Banner and interstitial units behave like AdMob's
    // rewarded unit.
    static LoadProfile admobProfile(AdsMode mode);
    static LoadProfile unityProfile(AdsMode mode);

    // `name` appears in the log lines and on the video overlay ("AdMob", "Unity Ads").
    VideoNetwork(std::string name, LoadProfile profile);

    // Called at the end of every load with its outcome.
    void setOnLoadFinished(std::function<void(bool loaded)> callback);

    // Starts a load from idle or failed. A load already under way, a ready ad or an ad on
    // screen is kept and the request is dropped (false), as the real networks do.
    bool requestLoad();
    // Advances a load under way; a load of 0 s ends on the first update after the request.
    void update(float dt);
    // Seconds of load still to go (0: the next update ends it); infinity when none is under way.
    double secondsUntilLoadEnds() const;

    bool isReady() const { return m_state == State::eReady; }
    State getState() const { return m_state; }
    const std::string& getName() const { return m_name; }
    const LoadProfile& getProfile() const { return m_profile; }

    // A ready ad goes on screen (false otherwise); ending the show uses it up.
    bool beginShow();
    void endShow();

private:
    void finishLoad();

    std::string m_name;
    LoadProfile m_profile;
    State m_state = State::eIdle;
    double m_remaining = 0.0;
    std::function<void(bool)> m_onLoadFinished;
};

} // namespace host
