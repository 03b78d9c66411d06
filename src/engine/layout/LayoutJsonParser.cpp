// Turns a layout file's text into a JSON tree, with the nesting limit and the duplicate-key check.
#include "engine/layout/LayoutJsonParser.h"

#include "engine/layout/DuplicateKeyWatch.h"

#include <nlohmann/json.hpp>

namespace engine::detail {
namespace {

// True when arrays and objects nest deeper than `limit` anywhere in `text`. Brackets inside
// strings do not count. Done before parsing so that a hostile file costs nothing.
bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// What the reader's exception says, without the library's "[json.exception...] " prefix. It
// may quote the offending bytes, so anything outside printable ASCII becomes '?' to keep the
// log line clean.
std::string jsonErrorText(const Json::exception& error) {
    std::string text = error.what();
    const size_t end = text.find("] ");
    if (end != std::string::npos) {
        text.erase(0, end + 2);
    }
    for (char& c : text) {
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return text;
}

} // namespace

bool LayoutJsonParser::parse(const std::string& text, Json& out) {
    if (nestsDeeperThan(text, m_maxDepth)) {
        return refuse("", "arrays and objects nested deeper than " + std::to_string(m_maxDepth) +
                              " levels");
    }
    DuplicateKeyWatch watch;
    try {
        out = Json::parse(text, [&watch](int, Json::parse_event_t event, Json& parsed) {
            return watch.onEvent(event, parsed);
        });
    } catch (const Json::exception& error) {
        return refuse("", "not valid JSON: " + jsonErrorText(error));
    }
    if (watch.found()) {
        return refuse(watch.path(), "duplicate field " + inQuotes(watch.key()));
    }
    return true;
}

bool LayoutJsonParser::refuse(const std::string& path, const std::string& message) {
    m_faultPath = path;
    m_faultMessage = message;
    return false;
}

} // namespace engine::detail
