// The popups' shared fixture: the game screen of the scene harness, the Java side faked with
// every call it receives recorded on the harness's timeline, and helpers that open a popup the
// way the game layer does and tap its widgets.
#pragma once

#include "common/ResolutionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "popups/BasePopup.h"
#include "popups/PopupManager.h"
#include "support/SceneHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace popuptest {

// One way a rewarded video can end, played through the natives the Java side calls.
struct VideoEnding {
    const char* name;
    // Which network shows it: AdMob, or Unity Ads when AdMob has none.
    bool viaUnity;
    // What the Java side reports during the show call, and afterwards.
    std::function<void()> duringShow;
    std::function<void()> afterShow;
    bool rewarded;
};

// Watched to the end or closed early on either network, with the reward (or the close too)
// arriving while the show call is still under way.
std::vector<VideoEnding> videoEndings();

// The Java calls the popups make as they appear on the timeline ("java rateApp",
// "java googleTracking reward_ads watchgift 0 0"). Ready tests are answered, not recorded.
class PopupTest : public testsupport::SceneHarness {
protected:
    static constexpr int kPopupZOrder = 1000;

    void SetUp() override;
    void TearDown() override;

    // What the game layer does: create, push on the stack, centre in the window, add at 1000.
    // Null when create() fails.
    template <typename Popup>
    Popup* open() {
        Popup* popup = Popup::create();
        if (popup != nullptr) {
            PopupManager::getInstance()->pushback(popup);
            popup->setPosition(CLDWinCenter());
            scene->addChild(popup, kPopupZOrder);
        }
        return popup;
    }

    // Whether that popup is still in the scene. Compares addresses only, so it is safe to ask
    // about a popup that may have been destroyed.
    bool isOpen(const BasePopup* popup) const;

    static engine::Node* find(BasePopup* popup, const std::string& name) {
        return engine::LayoutLoader::findNodeByName(popup, name);
    }
    // Presses and releases a finger on the centre of the named node, as a player would.
    void tap(BasePopup* popup, const std::string& name);
    static void tapAt(const engine::Vec2& worldPoint);

    // The state of the video networks the Java side reports.
    bool admobReady = false;
    bool unityReady = false;
    // Runs inside the Java side's show call of either network, after it is recorded: a test
    // plays the video's events from here when they arrive during the call.
    std::function<void()> whileShowingVideo;

private:
    // Records every call on the timeline; a show call of a video also runs whileShowingVideo.
    void fake(const std::string& classPath, const std::string& name, const std::string& signature,
              bool showsVideo = false);
    void fakeReadyTests();
};

} // namespace popuptest
