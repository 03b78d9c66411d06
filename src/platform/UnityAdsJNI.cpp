// The video-network functions: Unity Ads driven through static methods of the Java class
// UnityAdsJNI.
#include "platform/UnityAdsJNI.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/services/Log.h"
#include "platform/UnityAdsJNINatives.h"

#include <string>
#include <vector>

namespace {

using engine::JavaValue;

constexpr const char* kLogTag = "UnityAdsJNI";

JavaValue javaString(const char* text) {
    return JavaValue::ofString(text != nullptr ? text : "");
}

// The lookup and the call. False, with `result` untouched, when the method is missing; that is
// the one failure these functions report, so that a broken Java side shows in the system log.
bool callUnityAds(const char* method, const char* signature, const std::vector<JavaValue>& args,
                  JavaValue* result = nullptr) {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    if (!bridge.hasStaticMethod(UnityAdsJNINatives::kJavaClassPath, method, signature)) {
        engine::Log::debug(kLogTag, "Failed to find static method of %s", method);
        return false;
    }
    return bridge.callStaticMethod(UnityAdsJNINatives::kJavaClassPath, method, signature, args,
                                   result);
}

bool callBool(const char* method, const char* signature, const std::vector<JavaValue>& args) {
    JavaValue result = JavaValue::ofBool(false);
    callUnityAds(method, signature, args, &result);
    return result.asBool();
}

// The bridge carries Java strings as UTF-8 already, so the text is the answer's bytes; a missing
// method or an answer of another type leaves it empty.
const char* callText(const char* method, const char* signature, const std::vector<JavaValue>& args,
                     std::string& storage) {
    JavaValue result = JavaValue::ofString("");
    callUnityAds(method, signature, args, &result);
    storage = result.asString();
    return storage.c_str();
}

} // namespace

extern "C" {

void UnityAdsInit(const char* gameId, bool testMode) {
    callUnityAds("UnityAdsInitialize", "(Ljava/lang/String;Z)V",
                 {javaString(gameId), JavaValue::ofBool(testMode)});
}

bool UnityAdsIsReady(const char* placementId) {
    return callBool("UnityAdsIsReady", "(Ljava/lang/String;)Z", {javaString(placementId)});
}

void UnityAdsShow(const char* placementId) {
    callUnityAds("UnityAdsShow", "(Ljava/lang/String;)V", {javaString(placementId)});
}

bool UnityAdsGetDebugMode() {
    return callBool("UnityAdsGetDebugMode", "()Z", {});
}

const char* UnityAdsGetPlacementState(const char* placementId) {
    static std::string lastState;
    return callText("UnityAdsGetPlacementState", "(Ljava/lang/String;)Ljava/lang/String;",
                    {javaString(placementId)}, lastState);
}

const char* UnityAdsGetVersion() {
    static std::string lastVersion;
    return callText("UnityAdsGetVersion", "()Ljava/lang/String;", {}, lastVersion);
}

bool UnityAdsIsInitialized() {
    return callBool("UnityAdsIsInitialized", "()Z", {});
}

bool UnityAdsIsSupported() {
    return callBool("UnityAdsIsSupported", "()Z", {});
}

void UnityAdsSetDebugMode(bool debugMode) {
    callUnityAds("UnityAdsSetDebugMode", "(Z)V", {JavaValue::ofBool(debugMode)});
}
}
