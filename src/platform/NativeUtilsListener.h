// The receiver of the Java side's answers to cloud-load and share-dialog requests.
#pragma once

#include <string>

class NativeUtilsListener {
public:
    // Virtual so that an implementation may be owned and deleted through this interface.
    virtual ~NativeUtilsListener() = default;

    // The saved data that a cloud load brought back, as text.
    virtual void onSavedGameLoaded(std::string data) = 0;
    // Whether the share dialog was completed.
    virtual void onShareDialogResult(bool shared) = 0;
};
