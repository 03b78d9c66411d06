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

#include <string>

namespace popuptest {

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

private:
    void fake(const std::string& classPath, const std::string& name, const std::string& signature);
    void fakeReadyTests();
};

} // namespace popuptest
