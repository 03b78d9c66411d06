// Construction, typed reads and dictionary lookup of property-list values.
#include "engine/formats/PlistValue.h"

#include <cmath>
#include <utility>

namespace engine {

// Keeps a property-list value as a kind tag plus the storage that kind uses. The factories set the
// tag; the typed reads check it and return the caller's fallback on a mismatch, converting only
// between integer and real. Array items and dict values share m_items, and a dict adds m_keys in
// step with it and m_index from key to position. A dict can thus be walked by index in insertion
// order or searched by key.
PlistValue PlistValue::ofBool(bool value) {
    PlistValue result;
    result.m_kind = Kind::eBool;
    result.m_bool = value;
    return result;
}

PlistValue PlistValue::ofInteger(std::int64_t value) {
    PlistValue result;
    result.m_kind = Kind::eInteger;
    result.m_integer = value;
    return result;
}

PlistValue PlistValue::ofReal(double value) {
    PlistValue result;
    result.m_kind = Kind::eReal;
    result.m_real = value;
    return result;
}

PlistValue PlistValue::ofString(std::string text) {
    PlistValue result;
    result.m_kind = Kind::eString;
    result.m_text = std::move(text);
    return result;
}

// Stored like a string, with the tag changed afterwards; the text is not checked to be a date.
PlistValue PlistValue::ofDate(std::string text) {
    PlistValue result = ofString(std::move(text));
    result.m_kind = Kind::eDate;
    return result;
}

// The base64 text is kept as given, not decoded.
PlistValue PlistValue::ofData(std::string base64) {
    PlistValue result = ofString(std::move(base64));
    result.m_kind = Kind::eData;
    return result;
}

PlistValue PlistValue::makeArray() {
    PlistValue result;
    result.m_kind = Kind::eArray;
    return result;
}

PlistValue PlistValue::makeDict() {
    PlistValue result;
    result.m_kind = Kind::eDict;
    return result;
}

// One shared instance that lives until the program ends, so at() and get() can return a reference
// on a miss.
const PlistValue& PlistValue::null() {
    static const PlistValue value;
    return value;
}

// Numbers do not convert: an integer 1 gives the fallback.
bool PlistValue::asBool(bool fallback) const {
    return m_kind == Kind::eBool ? m_bool : fallback;
}

std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    if (m_kind == Kind::eInteger) {
        return m_integer;
    }
    // 2^63 is exactly representable as a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Converting a NaN or an out-of-range double to an integer is undefined, so the bounds come
    // before the cast. The cast drops the fraction toward zero: -2.7 gives -2.
    if (m_kind == Kind::eReal && std::isfinite(m_real) && m_real > -kLimit && m_real < kLimit) {
        return static_cast<std::int64_t>(m_real);
    }
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (m_kind == Kind::eReal) {
        return m_real;
    }
    if (m_kind == Kind::eInteger) {
        // Integers beyond 2^53 may be rounded here.
        return static_cast<double>(m_integer);
    }
    return fallback;
}

float PlistValue::asFloat(float fallback) const {
    // A large real can come out infinite, so callers that need a finite float must test for it.
    return isNumber() ? static_cast<float>(asReal()) : fallback;
}

std::string PlistValue::asString(const std::string& fallback) const {
    const bool hasText = m_kind == Kind::eString || m_kind == Kind::eDate || m_kind == Kind::eData;
    return hasText ? m_text : fallback;
}

const PlistValue& PlistValue::at(std::size_t index) const {
    return index < m_items.size() ? m_items[index] : null();
}

const std::string& PlistValue::keyAt(std::size_t index) const {
    static const std::string empty;
    return index < m_keys.size() ? m_keys[index] : empty;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (m_kind != Kind::eDict) {
        return nullptr;
    }
    const auto found = m_index.find(key);
    return found != m_index.end() ? &m_items[found->second] : nullptr;
}

// Cannot tell an absent key from a stored null; find() can.
const PlistValue& PlistValue::get(const std::string& key) const {
    const PlistValue* value = find(key);
    return value != nullptr ? *value : null();
}

bool PlistValue::append(PlistValue item) {
    if (m_kind != Kind::eArray) {
        return false;
    }
    m_items.push_back(std::move(item));
    return true;
}

// A repeated key is refused and the first entry stays.
bool PlistValue::insert(std::string key, PlistValue value) {
    if (m_kind != Kind::eDict || m_index.count(key) != 0) {
        return false;
    }
    // Must run before the two pushes: m_items.size() is still the new value's position, and `key`
    // is copied here before the next line moves it away.
    m_index.emplace(key, m_items.size());
    m_keys.push_back(std::move(key));
    m_items.push_back(std::move(value));
    return true;
}

const char* PlistValue::kindName(Kind kind) {
    switch (kind) {
    case Kind::eNull:
        return "null";
    case Kind::eBool:
        return "bool";
    case Kind::eInteger:
        return "integer";
    case Kind::eReal:
        return "real";
    case Kind::eString:
        return "string";
    case Kind::eDate:
        return "date";
    case Kind::eData:
        return "data";
    case Kind::eArray:
        return "array";
    case Kind::eDict:
        return "dict";
    }
    return "null";
}

} // namespace engine
