// Screen-orientation preference.
#include "common/ScreenDirectionManager.h"

#include "engine/services/SettingsStore.h"

ScreenDirectionManager* ScreenDirectionManager::s_instance = nullptr;

ScreenDirectionManager* ScreenDirectionManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new ScreenDirectionManager();
    }
    return s_instance;
}

// The setting is read once, when the first getInstance() creates the object, so a value stored
// later shows only after the next start.
ScreenDirectionManager::ScreenDirectionManager()
    : m_screenDirection(engine::SettingsStore::shared().getInt(kSettingKey, 0)) {}
