// Reads and checks single values of a layout file (shapes, scalars, points, sizes, colours) and
// reports the first fault as one log line "<sourceName>: <path>: <what>".
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/layout/LayoutJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

// Every reader returns false after logging the first fault, so callers only pass the false on.
// The `read...` functions treat an absent field as fine and leave the output untouched;
// `require` makes a field mandatory.
class LayoutValueReader {
public:
    explicit LayoutValueReader(const std::string& sourceName) : m_sourceName(sourceName) {}

    // Logs the fault (an empty path: the file as a whole) and returns false.
    bool fail(const std::string& path, const std::string& message) const;

    // ---- Shapes and types ----

    bool require(const Field& f) const;
    bool expect(bool ok, const Json& value, const std::string& path, const char* what) const;
    bool expectObject(const Json& value, const std::string& path) const;
    // Refuses any field of `object` outside the two lists, so that a misspelt field is an
    // error instead of a property silently left at its default.
    bool checkFields(const Json& object, const std::string& path,
                     const std::vector<const char*>& allowed,
                     const std::vector<const char*>& alsoAllowed) const;
    bool exclusive(const Json& object, const std::string& path, const char* first,
                   const char* second) const;

    // ---- Scalars ----

    bool readString(const Field& f, bool allowEmpty, std::string& out) const;
    bool readBool(const Field& f, bool& out) const;
    bool readInt(const Field& f, int64_t min, int64_t max, int64_t& out) const;
    bool readInt32(const Field& f, int& out) const;
    bool readByte(const Field& f, uint8_t& out) const;
    // Finite and within float range.
    bool readNumber(const Field& f, float& out) const;
    bool readNonNegative(const Field& f, float& out) const;
    bool readPositive(const Field& f, float& out) const;

    // ---- Small objects ----

    bool readPoint(const Field& f, Vec2& out) const; // {"x": .., "y": ..}
    bool readOptionalPoint(const Field& f, std::optional<Vec2>& out) const;
    // A size's sides are never negative; a design size's must also be positive.
    bool readSize(const Field& f, bool positive, Size& out) const;
    bool readOptionalSize(const Field& f, std::optional<Size>& out) const;
    bool readColor3(const Field& f, Color3B& out) const; // {"r", "g", "b"}, each 0..255
    bool readColor4(const Field& f, std::optional<Color4B>& out) const; // and "a"

private:
    static bool contains(const std::vector<const char*>& names, const std::string& name);
    bool readVec2(const Field& f, const char* xKey, const char* yKey, Vec2& out) const;
    bool readColorChannels(const Json& object, const std::string& path, uint8_t& r, uint8_t& g,
                           uint8_t& b) const;

    std::string m_sourceName;
};

} // namespace engine::detail
