// Follows the JSON parser's events to catch a key written twice in one object, which the JSON
// reader would otherwise settle silently by keeping the last one (a copy-paste slip).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine::detail {

class DuplicateKeyWatch {
public:
    // Fits the parser's callback; always keeps the value, so the parse goes on to the end.
    bool onEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);

    bool found() const { return m_found; }
    // Where the first duplicate is: the innermost open object's path, and the key.
    const std::string& path() const { return m_path; }
    const std::string& key() const { return m_key; }

private:
    struct Level {
        bool isArray = false;
        size_t count = 0; // elements seen so far, when an array
        std::string key;  // the key being read, when an object
        std::set<std::string> keys;
    };

    void openLevel(bool isArray);
    void countElement();
    void noteKey(const std::string& key);
    std::string currentPath() const;

    std::vector<Level> m_levels;
    bool m_found = false;
    std::string m_path;
    std::string m_key;
};

} // namespace engine::detail
