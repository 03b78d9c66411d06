// One value of a property list: a scalar, an array or a dictionary that keeps its keys in file
// order. The atlas, particle and other loaders read their records from these trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class PlistValue {
public:
    // eNull is the value of a failed parse and of a missing dictionary entry; the others are the
    // property-list elements. Dates and data blobs keep their text (data without whitespace).
    enum class Kind { eNull, eBool, eInteger, eReal, eString, eDate, eData, eArray, eDict };

    PlistValue() = default;
    static PlistValue ofBool(bool value);
    static PlistValue ofInteger(std::int64_t value);
    static PlistValue ofReal(double value);
    static PlistValue ofString(std::string text);
    static PlistValue ofDate(std::string text);
    static PlistValue ofData(std::string base64);
    static PlistValue makeArray();
    static PlistValue makeDict();

    // The shared null value that lookups hand back when there is nothing to find.
    static const PlistValue& null();

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::eNull; }
    bool isDict() const { return m_kind == Kind::eDict; }
    bool isArray() const { return m_kind == Kind::eArray; }
    bool isString() const { return m_kind == Kind::eString; }
    // Integers and reals: emitter files write the same key either way.
    bool isNumber() const { return m_kind == Kind::eInteger || m_kind == Kind::eReal; }

    // Typed reads give `fallback` when the kind does not fit, so a caller can chain lookups
    // without checking each step. Numbers convert between integer and real; a real read as an
    // integer is truncated toward zero, and one outside the 64-bit range gives the fallback.
    bool asBool(bool fallback = false) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const;
    // The text of a string, a date or a data blob.
    std::string asString(const std::string& fallback = std::string()) const;

    // Array items or dictionary entries; 0 for scalars.
    std::size_t size() const { return m_items.size(); }
    // The item (array) or entry value (dict) at `index`, or null() when out of range.
    const PlistValue& at(std::size_t index) const;
    // The key of the dictionary entry at `index`, or an empty string.
    const std::string& keyAt(std::size_t index) const;
    // The dictionary entry of that key, or nullptr (also for non-dictionaries).
    const PlistValue* find(const std::string& key) const;
    // Like find() but null() when missing, for chained reads: root.get("metadata").get("format").
    const PlistValue& get(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }

    // Builders used by the parser. append() works on arrays only; insert() on dictionaries only
    // and refuses a key that is already present. Both report whether the value was taken.
    bool append(PlistValue item);
    bool insert(std::string key, PlistValue value);

    // The element spelling of a kind ("dict", "integer", ...) for log lines; "null" for eNull.
    static const char* kindName(Kind kind);

private:
    Kind m_kind = Kind::eNull;
    bool m_bool = false;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
    // Array items, or dictionary values parallel to m_keys (file order).
    std::vector<PlistValue> m_items;
    std::vector<std::string> m_keys;
    // Key to position in m_items, so a sheet with hundreds of frames looks names up directly.
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace engine
