// One simulated ad network: timed loads that end ready or failed, and one show per load.
#include "host/VideoNetwork.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace host {

VideoNetwork::LoadProfile VideoNetwork::admobProfile(AdsMode mode) {
    switch (mode) {
    case AdsMode::eReady:
        return {0.5, true};
    case AdsMode::eSlow:
        return {6.0, true};
    case AdsMode::eFailing:
        return {1.0, false};
    case AdsMode::eOffline:
        return {0.0, false};
    }
    // Reached by a mode that has no case above; the default profile takes 0 s and succeeds.
    return {};
}

VideoNetwork::LoadProfile VideoNetwork::unityProfile(AdsMode mode) {
    switch (mode) {
    case AdsMode::eReady:
        return {0.5, true};
    case AdsMode::eSlow:
        return {6.0, true};
    case AdsMode::eFailing:
        return {3.0, true};
    case AdsMode::eOffline:
        return {0.0, false};
    }
    return {};
}

VideoNetwork::VideoNetwork(std::string name, LoadProfile profile)
    : m_name(std::move(name)), m_profile(profile) {}

void VideoNetwork::setOnLoadFinished(std::function<void(bool loaded)> callback) {
    m_onLoadFinished = std::move(callback);
}

bool VideoNetwork::requestLoad() {
    if (m_state != State::eIdle && m_state != State::eFailed) {
        return false;
    }
    m_state = State::eLoading;
    // Even a load of 0 s stays in the loading state until the next update, so the callback does
    // not run inside requestLoad.
    m_remaining = m_profile.seconds;
    return true;
}

void VideoNetwork::update(float dt) {
    if (m_state != State::eLoading) {
        return;
    }
    m_remaining -= static_cast<double>(dt);
    // A small tolerance, so that 0.5 s of 1/60 s frames ends on the 30th frame and not on the
    // 31st because of rounding.
    if (m_remaining <= 1e-6) {
        finishLoad();
    }
}

double VideoNetwork::secondsUntilLoadEnds() const {
    if (m_state != State::eLoading) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, m_remaining);
}

// The new state is set before the callback, which can therefore see the outcome and, after a
// failure, request the next load at once. Nothing is changed after the callback, so such a request
// stands.
void VideoNetwork::finishLoad() {
    m_state = m_profile.succeeds ? State::eReady : State::eFailed;
    engine::Log::print("%s stand-in: load %s", m_name.c_str(),
                       m_profile.succeeds ? "finished" : "failed");
    if (m_onLoadFinished) {
        m_onLoadFinished(m_profile.succeeds);
    }
}

// Leaving the ready state here makes isReady false and a second show of the same load impossible.
bool VideoNetwork::beginShow() {
    if (m_state != State::eReady) {
        return false;
    }
    m_state = State::eShowing;
    return true;
}

// Other states are left alone, so a stray call cannot throw away a ready ad or a load under way.
// The placement goes back to idle, not ready, and needs a new load before the next show.
void VideoNetwork::endShow() {
    if (m_state == State::eShowing) {
        m_state = State::eIdle;
    }
}

} // namespace host
