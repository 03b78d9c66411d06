// The JSON vocabulary the layout readers share: field lookup and path spelling.
#include "engine/layout/LayoutJson.h"

#include <nlohmann/json.hpp>

namespace engine::detail {

// Looks up object fields and spells the paths that messages use. A missing key still gets its full
// path, so a caller can name the field it lacks. The value points into the given object, which
// must outlive it unchanged.
Field field(const Json& object, const std::string& path, const char* key) {
    Field result;
    result.parentPath = path;
    result.key = key;
    result.path = joinPath(path, key);
    const auto found = object.find(key);
    if (found != object.end()) {
        result.value = &*found;
    }
    return result;
}

std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string indexPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace engine::detail
