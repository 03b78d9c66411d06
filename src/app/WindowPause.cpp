// Pausing the game and its music while the window is not looked at.
#include "app/WindowPause.h"

#include "common/GameManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/services/Log.h"

void WindowPause::focusChanged(bool focused) {
    m_hadFocus = m_hadFocus || focused;
    m_focused = focused;
    attentionMayHaveChanged();
}

void WindowPause::minimisedChanged(bool minimised) {
    m_minimised = minimised;
    attentionMayHaveChanged();
}

void WindowPause::attentionMayHaveChanged() {
    if (!m_hadFocus) {
        return;
    }
    // Minimising usually takes the focus too: the game pauses once for both.
    if (!hasAttention() && !m_paused) {
        m_paused = true;
        pause();
    } else if (hasAttention() && m_paused) {
        m_paused = false;
        resumeMusic();
    }
}

void WindowPause::pause() const {
    engine::Log::print("WindowPause: the window is %s: pausing",
                       m_minimised ? "minimised" : "out of focus");
    if (m_popup == Popup::eOpen) {
        engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
        dispatcher.dispatchKey(engine::KeyCode::ePause, true);
        dispatcher.dispatchKey(engine::KeyCode::ePause, false);
    }
    GameManager::getInstance()->setBackgroundPlaying(true);
}

void WindowPause::resumeMusic() const {
    GameManager* game = GameManager::getInstance();
    engine::Log::print("WindowPause: the window has the focus again; music %s",
                       game->musicOn ? "goes on" : "stays off");
    // The music switch decides: music the player switched off stays off.
    if (game->musicOn) {
        game->setBackgroundPlaying(false);
    }
}
