// The screen-orientation preference: the integer setting "screen_direction", read at start-up.
#pragma once

class ScreenDirectionManager {
public:
    static constexpr const char* kSettingKey = "screen_direction";

    static ScreenDirectionManager* getInstance();
    // The stored orientation (0 when never set); the game does not act on it.
    int getScreenDirection() const { return m_screenDirection; }

private:
    ScreenDirectionManager();
    static ScreenDirectionManager* s_instance;
    int m_screenDirection = 0;
};
