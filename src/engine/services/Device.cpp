// Device vibration through the backend's handler.
#include "engine/services/Device.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

Device::VibrateHandler& vibrateHandler() {
    static Device::VibrateHandler handler;
    return handler;
}

} // namespace

void Device::vibrate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    // A copy: the handler may replace itself.
    const VibrateHandler handler = vibrateHandler();
    if (handler) {
        handler(seconds);
    }
}

void Device::setVibrateHandler(VibrateHandler handler) {
    vibrateHandler() = std::move(handler);
}

} // namespace engine
