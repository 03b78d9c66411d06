// The video-network functions: Unity Ads driven through static methods of the Java class
// UnityAdsJNI (its class path is UnityAdsJNINatives::kJavaClassPath).
#pragma once

// Exported with C linkage. Each looks its Java method up on every call; a missing method writes
// "Failed to find static method of <method>" to the system log at debug priority under the tag
// "UnityAdsJNI" and gives false or empty text. A null text argument travels as an empty string.
//
// Text results point into storage owned by the function that returned them. The text stays
// valid until the next call of that same function; callers copy it to keep it longer. (A C
// function cannot hand out a std::string, and a pointer into a temporary would dangle.)
extern "C" {

void UnityAdsInit(const char* gameId, bool testMode);
bool UnityAdsIsReady(const char* placementId);
void UnityAdsShow(const char* placementId);
bool UnityAdsGetDebugMode();
const char* UnityAdsGetPlacementState(const char* placementId);
const char* UnityAdsGetVersion();
bool UnityAdsIsInitialized();
bool UnityAdsIsSupported();
void UnityAdsSetDebugMode(bool debugMode);
}
