// The in-game menu: buttons, the three preference switches and the back key.
#include "popups/PopupPause.h"

#include "common/BusMessages.h"
#include "common/CSBHelper.h"
#include "common/GameManager.h"
#include "engine/base/CreateObject.h"
#include "engine/services/EventBus.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupManager.h"

namespace {

// Runs the in-game menu: its buttons close it, open a platform service or restart the game, and
// its switches change the music, sound and vibration preferences. Each switch flips the value in
// the settings store, copies the result to the game manager that the running game reads, and
// reports it to analytics. The back key arrives as a bus message and takes the same path as
// Resume. Closing has two steps: hide() ends the showing state and starts the animation, and
// removeSelfCallFunc() takes the popup off the stack at the end.
constexpr const char* kSettingCategory = "setting";

void trackSetting(const char* label) {
    NativeUtils::googleTracking(kSettingCategory, label, 0, 0);
}

// Reads a switch's stored state, stores its opposite and returns the old state.
bool toggleSetting(const char* key) {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    // A setting that was never stored counts as on, so the first toggle stores false and returns
    // true.
    const bool old = settings.getBool(key, true);
    settings.setBool(key, !old);
    return old;
}

} // namespace

PopupPause::PopupPause() {
    // The subscription ends in the destructor, so the handler never outlives the popup.
    engine::EventBus::shared().addObserver(this, BusMessages::kBtnEsc,
                                           [this] { onBtnEscCallback(nullptr); });
}

PopupPause::~PopupPause() {
    engine::EventBus::shared().removeAllObservers(this);
}

PopupPause* PopupPause::create() {
    return engine::createObject<PopupPause>();
}

bool PopupPause::init() {
    return BasePopup::init(ePopupPause);
}

void PopupPause::initRootCSBNode() {
    if (loadRootLayout(kLayoutFile) == nullptr) {
        return;
    }
    m_bodyNode = findNode("NdoCenter");
    m_backgroundNode = findNode("ImgBg");
}

void PopupPause::handleButtons() {
    registerButton("BtnRate", &PopupPause::btnRateCallback);
    registerButton("BtnResume", &PopupPause::btnResumeCallback);
    registerButton("BtnReplay", &PopupPause::btnReplayCallback);
    registerButton("BtnGooglePlay", &PopupPause::btnGooglePlayCallback);
}

void PopupPause::handleCheckboxes() {
    registerCheckBox("CBoxMusic", &PopupPause::boxSwitchMusicCallback);
    registerCheckBox("CBoxSound", &PopupPause::boxSwitchSoundCallback);
    registerCheckBox("CBoxVibrate", &PopupPause::boxSwitchVibrateCallback);
    const GameManager* game = GameManager::getInstance();
    // The boxes are set from the game manager's flags, while a toggle works from the stored value.
    // The switch callbacks therefore update both, or a reopened menu would show the old state.
    CSBHelper::setCheckBoxSelected(getRootNode(), "CBoxMusic", game->musicOn);
    CSBHelper::setCheckBoxSelected(getRootNode(), "CBoxSound", game->soundOn);
    CSBHelper::setCheckBoxSelected(getRootNode(), "CBoxVibrate", game->vibrateOn);
}

void PopupPause::show() {
    BasePopup::show();
}

void PopupPause::hide() {
    // BasePopup::hide() is not called here, so the popup keeps its stack entry while the closing
    // animation runs. Ending the showing state first makes further button taps and back keys
    // during that time do nothing.
    clearShowing();
    runClosingAnimation();
}

void PopupPause::onBtnEscCallback(engine::Ref* sender) {
    // The key is passed on as a finished tap, so it meets the same showing check and is ignored
    // once the menu is closing. The sender may be null because Resume does not use it.
    btnResumeCallback(sender, engine::Widget::TouchEventType::eEnded);
}

void PopupPause::removeSelfCallFunc() {
    // The entry goes first, while the popup is certainly still alive: the base call removes it
    // from the scene, and the stack holds plain pointers that do not keep it alive.
    PopupManager::getInstance()->pop(this);
    BasePopup::removeSelfCallFunc();
}

void PopupPause::todoAfterShowCallfunc() {
    runWiggle(findNode("BtnResume"));
}

void PopupPause::btnResumeCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    hide();
}

void PopupPause::btnReplayCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    // This message is what sets Replay apart from Resume, which closes the same way without one.
    // It has to be set before the closing starts.
    setExitMessage(BusMessages::kPauseReplay);
    hide();
}

void PopupPause::btnRateCallback(engine::Ref* /*sender*/, engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    NativeUtils::rateApp();
    engine::Log::print("btn rate callback");
}

void PopupPause::btnGooglePlayCallback(engine::Ref* /*sender*/,
                                       engine::Widget::TouchEventType type) {
    if (!isTapWhileShowing(type)) {
        return;
    }
    playClickSound();
    NativeUtils::showLeaderboard(ServiceConfig::shared().getLeaderboardId().c_str());
}

void PopupPause::boxSwitchMusicCallback(engine::Ref* /*sender*/,
                                        engine::CheckBox::EventType /*type*/) {
    playClickSound();
    // The toggle returns the old state, so its negation is the new one: music that was on is
    // stored as false, and the flag and the label follow as off.
    const bool musicOn = !toggleSetting(GameManager::kMusicSettingKey);
    GameManager* game = GameManager::getInstance();
    game->musicOn = musicOn;
    game->setBackgroundPlaying(!musicOn);
    trackSetting(musicOn ? "music_on" : "music_off");
}

void PopupPause::boxSwitchSoundCallback(engine::Ref* /*sender*/,
                                        engine::CheckBox::EventType /*type*/) {
    // The click sounds under the old setting: switching sound off still clicks.
    playClickSound();
    const bool wasOn = toggleSetting(GameManager::kSoundSettingKey);
    GameManager* game = GameManager::getInstance();
    game->soundOn = !wasOn;
    // Switching sound off passes true here: with the old state on, the store gets false, soundOn
    // becomes false and the label is "sound_off".
    game->setPauseAll(wasOn);
    trackSetting(wasOn ? "sound_off" : "sound_on");
}

void PopupPause::boxSwitchVibrateCallback(engine::Ref* /*sender*/,
                                          engine::CheckBox::EventType /*type*/) {
    playClickSound();
    const bool wasOn = toggleSetting(GameManager::kVibrateSettingKey);
    GameManager::getInstance()->vibrateOn = !wasOn;
    // "vibtate_off" is the label the analytics vocabulary fixes for switching vibration off.
    trackSetting(wasOn ? "vibtate_off" : "vibrate_on");
}
