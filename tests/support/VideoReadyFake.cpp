// The fake ready tests of the rewarded-video bridge.
#include "support/VideoReadyFake.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "platform/AdmobHelper.h"
#include "platform/UnityAdsJNINatives.h"

#include <utility>
#include <vector>

namespace testsupport {

// `ready` is asked anew at each query, so a test can change the answer after registering. An empty
// function counts as "not ready", because it is tested before it is called.
void fakeVideoReady(std::function<bool()> ready) {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    bridge.registerStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z",
                                [ready = std::move(ready)](const std::vector<engine::JavaValue>&) {
                                    return engine::JavaValue::ofBool(ready && ready());
                                });
    // Answers false whatever string it is given, so only `ready` can make a video available.
    bridge.registerStaticMethod(
        UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady", "(Ljava/lang/String;)Z",
        [](const std::vector<engine::JavaValue>&) { return engine::JavaValue::ofBool(false); });
}

} // namespace testsupport
