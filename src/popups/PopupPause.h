// The in-game menu: Resume, Replay, Rate, the leaderboard, and the music, sound and vibration
// switches kept in the settings store.
#pragma once

#include "popups/BasePopup.h"

// Opened by the game layer's pause button and back key. Resume (and the back key's
// "btn_esc_msg") closes it without a message; Replay closes it and posts "pause_replay_msg".
// The check boxes work at any time, the buttons while it is showing. It leaves the popup stack
// when it removes itself.
class PopupPause : public BasePopup {
public:
    static constexpr const char* kLayoutFile = "PauseLayer.csb";

    // Subscribes to "btn_esc_msg" for as long as the popup lives.
    PopupPause();
    // Null when the popup cannot be initialised.
    static PopupPause* create();
    using BasePopup::init;
    bool init() override;

    void initRootCSBNode() override;
    void handleButtons() override;
    void handleCheckboxes() override;
    void show() override;
    // Starts the closing; the popup leaves the stack when it removes itself.
    void hide() override;
    // The back key: the same as a tap on Resume.
    void onBtnEscCallback(engine::Ref* sender) override;
    void removeSelfCallFunc() override;
    void todoAfterShowCallfunc() override;

    void btnResumeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnReplayCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnRateCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void btnGooglePlayCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Each toggles its stored setting whatever the event says.
    void boxSwitchMusicCallback(engine::Ref* sender, engine::CheckBox::EventType type);
    void boxSwitchSoundCallback(engine::Ref* sender, engine::CheckBox::EventType type);
    void boxSwitchVibrateCallback(engine::Ref* sender, engine::CheckBox::EventType type);

protected:
    ~PopupPause() override;
};
