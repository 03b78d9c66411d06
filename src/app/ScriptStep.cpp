// The names of the keys a game script presses.
#include "app/ScriptStep.h"

#include <utility>

// Finds a key by exact, case-sensitive comparison down a small table, where "back" and "Escape"
// both give eBack. A key added here belongs in kKeyNames too, since the two lists are kept by
// hand.
engine::KeyCode ScriptStep::keyNamed(const std::string& name) {
    using engine::KeyCode;
    static const std::pair<const char*, KeyCode> kKeys[] = {
        {"back", KeyCode::eBack},   {"Escape", KeyCode::eBack}, {"Left", KeyCode::eLeft},
        {"Right", KeyCode::eRight}, {"Up", KeyCode::eUp},       {"Down", KeyCode::eDown},
        {"W", KeyCode::eW},         {"A", KeyCode::eA},         {"S", KeyCode::eS},
        {"D", KeyCode::eD},         {"Enter", KeyCode::eEnter}, {"Space", KeyCode::eSpace},
        {"R", KeyCode::eR},         {"Tab", KeyCode::eTab},
    };
    for (const auto& [keyName, key] : kKeys) {
        if (name == keyName) {
            return key;
        }
    }
    return KeyCode::eUnknown;
}
