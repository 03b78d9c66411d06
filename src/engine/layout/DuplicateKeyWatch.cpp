// Catches a key written twice in one JSON object while the parser reads it.
#include "engine/layout/DuplicateKeyWatch.h"

namespace engine::detail {

using Json = nlohmann::json;

// Keeps a stack with one level per open array or object, driven by the parser's events in document
// order. Start events push a level, end events pop it, and keys and values update the innermost
// one. Only the first duplicate is recorded, with its path taken at that moment, because the stack
// has unwound by the time the parse ends.
bool DuplicateKeyWatch::onEvent(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
    case Json::parse_event_t::object_start:
        openLevel(false);
        break;
    case Json::parse_event_t::array_start:
        openLevel(true);
        break;
    case Json::parse_event_t::object_end:
    case Json::parse_event_t::array_end:
        if (!m_levels.empty()) {
            m_levels.pop_back();
        }
        break;
    case Json::parse_event_t::key:
        noteKey(parsed.get<std::string>());
        break;
    case Json::parse_event_t::value:
        countElement();
        break;
    }
    return true;
}

void DuplicateKeyWatch::openLevel(bool isArray) {
    // Counted before the push, while the enclosing array is still the innermost level.
    countElement();
    m_levels.emplace_back();
    m_levels.back().isArray = isArray;
}

void DuplicateKeyWatch::countElement() {
    if (!m_levels.empty() && m_levels.back().isArray) {
        ++m_levels.back().count;
    }
}

void DuplicateKeyWatch::noteKey(const std::string& key) {
    if (m_levels.empty()) {
        return;
    }
    Level& object = m_levels.back();
    if (!object.keys.insert(key).second && !m_found) {
        m_found = true;
        m_path = currentPath();
        m_key = key;
    }
    // Set for duplicates too, so paths of anything nested under this key are spelt correctly.
    object.key = key;
}

// Spelt like the readers' paths, so the message points where their messages would.
std::string DuplicateKeyWatch::currentPath() const {
    std::string path;
    // Each level is located by its parent, so the innermost adds no key of its own. With "nodes"
    // open at its third element, the array's count is 3 and the result is "nodes[2]".
    for (size_t i = 1; i < m_levels.size(); ++i) {
        const Level& parent = m_levels[i - 1];
        if (parent.isArray) {
            path += "[" + std::to_string(parent.count - 1) + "]";
        } else {
            path += (path.empty() ? "" : ".") + parent.key;
        }
    }
    return path;
}

} // namespace engine::detail
