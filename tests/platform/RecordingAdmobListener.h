// An ad listener that records every event it receives, in order, as short readable text.
#pragma once

#include "platform/AdmobListener.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platformtests {

// Events without an ad unit id are recorded by name ("onRewarded"), the others as the name, a
// space and the id ("onAdLoaded banner-1").
class RecordingAdmobListener : public AdmobListener {
public:
    void onRewarded() override { record("onRewarded"); }
    void onRewardedVideoAdClosed() override { record("onRewardedVideoAdClosed"); }
    void onRewardedVideoAdFailedToLoad() override { record("onRewardedVideoAdFailedToLoad"); }
    void onRewardedVideoAdLoaded() override { record("onRewardedVideoAdLoaded"); }
    void onRewardedVideoAdOpened() override { record("onRewardedVideoAdOpened"); }
    void onRewardedVideoStarted() override { record("onRewardedVideoStarted"); }
    void onRewardedVideoAdLeftApplication() override { record("onRewardedVideoAdLeftApplication"); }
    void onAdClosed(std::string adUnitId) override { record("onAdClosed " + adUnitId); }
    void onAdFailedToLoad(std::string adUnitId) override { record("onAdFailedToLoad " + adUnitId); }
    void onAdLeftApplication(std::string adUnitId) override {
        record("onAdLeftApplication " + adUnitId);
    }
    void onAdOpened(std::string adUnitId) override { record("onAdOpened " + adUnitId); }
    void onAdLoaded(std::string adUnitId) override { record("onAdLoaded " + adUnitId); }
    void onAdClicked(std::string adUnitId) override { record("onAdClicked " + adUnitId); }
    void onAdImpression(std::string adUnitId) override { record("onAdImpression " + adUnitId); }

    // Runs inside every event, after it is recorded, to act the way a popup might.
    void setOnEvent(std::function<void(const std::string&)> onEvent) {
        m_onEvent = std::move(onEvent);
    }

    const std::vector<std::string>& events() const { return m_events; }

private:
    void record(std::string event) {
        m_events.push_back(std::move(event));
        if (m_onEvent) {
            m_onEvent(m_events.back());
        }
    }

    std::vector<std::string> m_events;
    std::function<void(const std::string&)> m_onEvent;
};

} // namespace platformtests
