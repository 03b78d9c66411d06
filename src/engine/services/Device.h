// The device's own outputs that are not drawing or sound: vibration. The backend installs the
// handler that really does it; without one, the calls do nothing (headless runs and tests).
#pragma once

#include <functional>

namespace engine {

class Device {
public:
    using VibrateHandler = std::function<void(float seconds)>;

    // Vibrates for `seconds`; a duration that is not a positive finite number does nothing.
    static void vibrate(float seconds);
    // An empty handler uninstalls the current one.
    static void setVibrateHandler(VibrateHandler handler);
};

} // namespace engine
