// The native methods of the Java class AppActivity: the device's internet state.
#pragma once

// Called by the desktop host (the Java side) on the main thread whenever connectivity changes.
class AppActivityNatives {
public:
    // Our Java class; the desktop host calls the native methods below on its behalf.
    static constexpr const char* kJavaClassPath = "com/fusecell/app/AppActivity";

    AppActivityNatives() = delete;

    // Set AdmobHelper's internet flag and log the change.
    static void onNativeInternetConnected();
    static void onNativeInternetDisconnected();
};
