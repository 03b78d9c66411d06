// Pausing the game and its music while the window is not looked at.
#include "app/WindowPause.h"

#include "common/GameManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"

void WindowPause::focusChanged(bool focused) {
    m_focused = focused;
    attentionMayHaveChanged();
}

void WindowPause::minimisedChanged(bool minimised) {
    m_minimised = minimised;
    attentionMayHaveChanged();
}

void WindowPause::attentionMayHaveChanged() {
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
    if (m_popup == Popup::eOpen) {
        engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
        dispatcher.dispatchKey(engine::KeyCode::ePause, true);
        dispatcher.dispatchKey(engine::KeyCode::ePause, false);
    }
    GameManager::getInstance()->setBackgroundPlaying(true);
}

void WindowPause::resumeMusic() const {
    GameManager* game = GameManager::getInstance();
    // The music switch decides: music the player switched off stays off.
    if (game->musicOn) {
        game->setBackgroundPlaying(false);
    }
}
