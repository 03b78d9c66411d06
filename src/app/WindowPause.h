// What the program does when its window stops having the player's attention (the keyboard
// focus went to another window, or it was minimised or hidden) and when it has it again: the
// game pauses and the music stops, and the music goes on again when it is switched on.
#pragma once

class WindowPause {
public:
    // Whether the game's pause popup opens; a bot at the controls is not paused.
    enum class Popup { eOpen, eKeepPlaying };

    explicit WindowPause(Popup popup) : m_popup(popup) {}

    void focusChanged(bool focused);
    void minimisedChanged(bool minimised);
    bool hasAttention() const { return m_focused && !m_minimised; }

private:
    void attentionMayHaveChanged();
    // The pause key the game hears (and a replay records), then the music paused.
    void pause() const;
    void resumeMusic() const;

    Popup m_popup;
    // Nothing counts until the window has had the focus once: a window manager hides a new
    // window and shows it again as it frames it, and a window system without focus events
    // never pauses the game.
    bool m_hadFocus = false;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_paused = false;
};
