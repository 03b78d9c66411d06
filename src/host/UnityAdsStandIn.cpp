// The desktop Unity Ads: one self-filling "rewardedVideo" placement behind the Java class
// UnityAdsJNI.
#include "host/UnityAdsStandIn.h"

#include "engine/java/JavaValue.h"
#include "engine/services/Log.h"
#include "platform/AdmobHelper.h"
#include "platform/UnityAdsJNINatives.h"

#include <vector>

namespace host {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

// The first argument of the reward call is not read by the game; we send the placement's index
// among our placements.
constexpr int kRewardedPlacementIndex = 0;

} // namespace

// The player and the queue are kept by reference and must outlive this object. The placement
// starts idle; no load runs until initialize asks for one.
UnityAdsStandIn::UnityAdsStandIn(AdsMode mode, VideoPlayer& player, NativeCallQueue& natives)
    : m_player(player), m_natives(natives),
      m_placement(kNetworkName, VideoNetwork::unityProfile(mode)) {}

void UnityAdsStandIn::registerMethods(HostMethodTable& table) {
    const char* classPath = UnityAdsJNINatives::kJavaClassPath;
    // The second argument, a boolean, is accepted to match the signature and is not read.
    table.add(classPath, "UnityAdsInitialize", "(Ljava/lang/String;Z)V", [this](const Args& args) {
        initialize(args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "UnityAdsIsReady", "(Ljava/lang/String;)Z",
              [this](const Args& args) { return JavaValue::ofBool(isReady(args[0].asString())); });
    table.add(classPath, "UnityAdsShow", "(Ljava/lang/String;)V", [this](const Args& args) {
        show(args[0].asString());
        return JavaValue();
    });
    // The debug flag is stored and handed back; nothing else in this class depends on it.
    table.add(classPath, "UnityAdsGetDebugMode", "()Z",
              [this](const Args&) { return JavaValue::ofBool(m_debugMode); });
    table.add(classPath, "UnityAdsSetDebugMode", "(Z)V", [this](const Args& args) {
        m_debugMode = args[0].asBool();
        return JavaValue();
    });
    table.add(classPath, "UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;",
              [this](const Args& args) {
                  return JavaValue::ofString(placementState(args[0].asString()));
              });
    table.add(classPath, "UnityAdsGetVersion", "()Ljava/lang/String;",
              [](const Args&) { return JavaValue::ofString(kVersion); });
    table.add(classPath, "UnityAdsIsInitialized", "()Z",
              [this](const Args&) { return JavaValue::ofBool(m_initialized); });
    table.add(classPath, "UnityAdsIsSupported", "()Z",
              [](const Args&) { return JavaValue::ofBool(true); });
}

void UnityAdsStandIn::update(float dt) {
    m_placement.update(dt);
}

// The early return does more than avoid a second log line: requestLoad also accepts a failed
// placement, so without it a repeated initialisation would retry a load that is meant to stay
// failed.
void UnityAdsStandIn::initialize(const std::string& gameId) {
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    engine::Log::print("Unity Ads stand-in: initialised with game id %s", gameId.c_str());
    m_placement.requestLoad();
}

bool UnityAdsStandIn::isOurPlacement(const std::string& placementId) const {
    return placementId == AdmobHelper::kUnityRewardedPlacement;
}

// No test of m_initialized is needed, because the first load is requested by initialize and a
// placement cannot be ready without a load.
bool UnityAdsStandIn::isReady(const std::string& placementId) const {
    return isOurPlacement(placementId) && m_placement.isReady();
}

std::string UnityAdsStandIn::placementState(const std::string& placementId) const {
    // Before initialisation the placement is idle, which the switch below would report as
    // "WAITING", so that case is answered here.
    if (!m_initialized || !isOurPlacement(placementId)) {
        return "NOT_AVAILABLE";
    }
    switch (m_placement.getState()) {
    case VideoNetwork::State::eReady:
        return "READY";
    case VideoNetwork::State::eFailed:
        return "NO_FILL";
    case VideoNetwork::State::eIdle:
    case VideoNetwork::State::eLoading:
    case VideoNetwork::State::eShowing:
        break;
    }
    return "WAITING";
}

// The placement is marked as showing once the player has accepted the video, so a refusal leaves
// the ad ready for another try and posts no reward call. This order needs the player to call back
// after play has returned: inside play, endShow would find no show to end and requestLoad would
// turn down a ready ad.
void UnityAdsStandIn::show(const std::string& placementId) {
    if (!isReady(placementId)) {
        engine::Log::print("Unity Ads stand-in: placement %s is not ready", placementId.c_str());
        return;
    }
    if (!m_player.play(kNetworkName, [this](bool watched) { onVideoFinished(watched); })) {
        return;
    }
    m_placement.beginShow();
}

// endShow must come before requestLoad, which drops requests while an ad is showing. The result is
// captured by value because the reward call runs at a later delivery, and it is posted for an
// abandoned video too, with false.
void UnityAdsStandIn::onVideoFinished(bool watchedToEnd) {
    m_placement.endShow();
    m_placement.requestLoad();
    m_natives.post(
        [watchedToEnd] { UnityAdsJNINatives::reward(kRewardedPlacementIndex, watchedToEnd); });
}

} // namespace host
