// The app's Java side as far as the game asks whether a rewarded video is ready.
#pragma once

#include <functional>

namespace testsupport {

// Registers the two ready tests on the Java bridge: the AdMob side answers `ready()`, the Unity
// Ads fallback never has a video.
void fakeVideoReady(std::function<bool()> ready);

} // namespace testsupport
