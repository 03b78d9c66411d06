// One argument or result of a call across the Java call bridge: construction and comparison.
#include "engine/java/JavaValue.h"

namespace engine {

// Builds tagged values for calls across the bridge, reads them back and compares them. Each
// factory starts from a default value, which is void, then sets the kind and the one storage field
// that kind uses: booleans, ints and longs share the integer, floats and doubles share the real,
// and strings have the text. Reading and comparing check the kind before the storage, so nothing
// converts between kinds: an int of 5 read through asLong gives 0.
JavaValue JavaValue::ofBool(bool value) {
    JavaValue result;
    result.m_kind = Kind::eBool;
    result.m_integer = value ? 1 : 0;
    return result;
}

JavaValue JavaValue::ofInt(std::int32_t value) {
    JavaValue result;
    result.m_kind = Kind::eInt;
    result.m_integer = value;
    return result;
}

JavaValue JavaValue::ofLong(std::int64_t value) {
    JavaValue result;
    result.m_kind = Kind::eLong;
    result.m_integer = value;
    return result;
}

JavaValue JavaValue::ofFloat(float value) {
    JavaValue result;
    result.m_kind = Kind::eFloat;
    // Widening to double is exact, so the narrowing in asFloat gives back the same number.
    result.m_real = value;
    return result;
}

JavaValue JavaValue::ofDouble(double value) {
    JavaValue result;
    result.m_kind = Kind::eDouble;
    result.m_real = value;
    return result;
}

JavaValue JavaValue::ofString(std::string value) {
    JavaValue result;
    result.m_kind = Kind::eString;
    result.m_text = std::move(value);
    return result;
}

std::int32_t JavaValue::asInt() const {
    return m_kind == Kind::eInt ? static_cast<std::int32_t>(m_integer) : 0;
}

const std::string& JavaValue::asString() const {
    // Static, so the reference returned for a mismatched kind outlives the call.
    static const std::string empty;
    return m_kind == Kind::eString ? m_text : empty;
}

const char* JavaValue::descriptorOf(Kind kind) {
    switch (kind) {
    case Kind::eVoid:
        return "V";
    case Kind::eBool:
        return "Z";
    case Kind::eInt:
        return "I";
    case Kind::eLong:
        return "J";
    case Kind::eFloat:
        return "F";
    case Kind::eDouble:
        return "D";
    case Kind::eString:
        return "Ljava/lang/String;";
    }
    return "?";
}

bool JavaValue::operator==(const JavaValue& other) const {
    // Needed because kinds share storage: ofInt(1) and ofLong(1) both hold 1 in m_integer, yet
    // must differ.
    if (m_kind != other.m_kind) {
        return false;
    }
    switch (m_kind) {
    case Kind::eVoid:
        return true;
    case Kind::eBool:
    case Kind::eInt:
    case Kind::eLong:
        return m_integer == other.m_integer;
    case Kind::eFloat:
    case Kind::eDouble:
        return m_real == other.m_real;
    case Kind::eString:
        return m_text == other.m_text;
    }
    return false;
}

} // namespace engine
