// The native end of the ad bridge: loads and shows ads through the Java side, answers whether a
// rewarded video is ready, and holds the one listener the Java side's ad events go to.
#include "platform/AdmobHelper.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/services/Log.h"
#include "platform/JniHelpers.h"
#include "platform/ServiceConfig.h"
#include "platform/UnityAdsJNI.h"

AdmobHelper* AdmobHelper::s_instance = nullptr;

namespace {

// A "(Z)V" call, which JniHelpers does not offer: its int overload would turn the flag into a
// Java int and look up "(I)V" instead. Missing, it is skipped like every other Java call here.
void callVoidWithFlag(const char* method, bool flag) {
    const char* signature = "(Z)V";
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    if (!bridge.hasStaticMethod(AdmobHelper::kJavaClassPath, method, signature)) {
        return;
    }
    bridge.callStaticMethod(AdmobHelper::kJavaClassPath, method, signature,
                            {engine::JavaValue::ofBool(flag)});
}

} // namespace

AdmobHelper* AdmobHelper::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new AdmobHelper();
    }
    return s_instance;
}

void AdmobHelper::destroyInstanceForTests() {
    delete s_instance;
    s_instance = nullptr;
}

void AdmobHelper::loadRewardAd(const std::string& adUnitId, bool force) {
    if (!force && !getInternetConnected()) {
        engine::Log::print("AdmobHelper cantloadRewardAds");
        return;
    }
    engine::Log::print("AdmobHelper loadRewardAd %s", adUnitId.c_str());
    JniHelpers::jniCommonVoidCall("LoadRewardAd", kJavaClassPath, adUnitId.c_str());
}

void AdmobHelper::loadBannerAd(const std::string& adUnitId) {
    JniHelpers::jniCommonVoidCall("LoadBannerAd", kJavaClassPath, adUnitId.c_str());
}

void AdmobHelper::loadInterstitialAd(const std::string& adUnitId) {
    JniHelpers::jniCommonVoidCall("LoadInterstitialAd", kJavaClassPath, adUnitId.c_str());
}

void AdmobHelper::showBanner(bool visible) {
    engine::Log::print("cpp AdmobHelper showBanner visible %d", visible ? 1 : 0);
    callVoidWithFlag("ShowBanner", visible);
}

bool AdmobHelper::isAdmobRewardLoaded() {
    return JniHelpers::jniCommonBoolCall("IsRewardLoaded", kJavaClassPath);
}

bool AdmobHelper::isUnityRewardLoaded() {
    return UnityAdsIsReady(kUnityRewardedPlacement);
}

bool AdmobHelper::isRewardLoaded() {
    return isAdmobRewardLoaded() || UnityAdsIsReady(kUnityRewardedPlacement);
}

bool AdmobHelper::showRewardAd() {
    if (isAdmobRewardLoaded()) {
        JniHelpers::jniCommonVoidCall("ShowRewardVideo", kJavaClassPath);
        return true;
    }
    if (UnityAdsIsReady(kUnityRewardedPlacement)) {
        UnityAdsShow(kUnityRewardedPlacement);
        return true;
    }
    return false;
}

void AdmobHelper::initUnityAdsFunc() {
    UnityAdsInit(ServiceConfig::shared().getUnityAdsGameId().c_str(), false);
}

void AdmobHelper::showUnityAdsFunc() {
    if (UnityAdsIsReady(kUnityRewardedPlacement)) {
        UnityAdsShow(kUnityRewardedPlacement);
    }
}
