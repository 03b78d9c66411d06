// The native methods of the Java class AppActivity: the device's internet state.
#include "platform/AppActivityNatives.h"

#include "engine/services/Log.h"
#include "platform/AdmobHelper.h"

void AppActivityNatives::onNativeInternetConnected() {
    AdmobHelper::getInstance()->setInternetConnected(true);
    engine::Log::print("AdmobHelper setInternetConnected true");
}

void AppActivityNatives::onNativeInternetDisconnected() {
    AdmobHelper::getInstance()->setInternetConnected(false);
    engine::Log::print("AdmobHelper setInternetConnected false");
}
