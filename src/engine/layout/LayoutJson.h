// The JSON vocabulary the layout readers share: one field of an object with the paths that
// messages about it name, and how those paths and names are spelt.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The layout readers live in engine::detail: they trade in nlohmann types, which the engine keeps
// out of its public headers, and only LayoutDocument is meant to drive them.
namespace engine::detail {

using Json = nlohmann::json;

// One field of an object: its value when present, and the paths for messages about it.
struct Field {
    const Json* value = nullptr; // null when the object lacks the field
    std::string parentPath;
    std::string key;
    std::string path;
};

Field field(const Json& object, const std::string& path, const char* key);

// "nodes[2]" + "opacity" gives "nodes[2].opacity"; the top level has the empty path.
std::string joinPath(const std::string& path, const std::string& key);
std::string indexPath(const std::string& path, size_t index);

std::string inQuotes(const std::string& text);

} // namespace engine::detail
