// One argument or result of a call across the Java call bridge.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

class JavaValue {
public:
    // The JNI type letters: V, Z, I, J, F, D and Ljava/lang/String;.
    enum class Kind { eVoid, eBool, eInt, eLong, eFloat, eDouble, eString };

    JavaValue() = default;
    static JavaValue ofBool(bool value);
    static JavaValue ofInt(std::int32_t value);
    static JavaValue ofLong(std::int64_t value);
    static JavaValue ofFloat(float value);
    static JavaValue ofDouble(double value);
    static JavaValue ofString(std::string value);

    Kind kind() const { return m_kind; }
    bool isVoid() const { return m_kind == Kind::eVoid; }

    // Each accessor gives the value when the kind matches and a zero value otherwise, the way a
    // JNI call of the wrong type would give nothing useful; no accessor throws.
    bool asBool() const { return m_kind == Kind::eBool && m_integer != 0; }
    std::int32_t asInt() const;
    std::int64_t asLong() const { return m_kind == Kind::eLong ? m_integer : 0; }
    float asFloat() const { return m_kind == Kind::eFloat ? static_cast<float>(m_real) : 0.0f; }
    double asDouble() const { return m_kind == Kind::eDouble ? m_real : 0.0; }
    const std::string& asString() const;

    // The JNI descriptor of the kind: "V", "Z", "I", "J", "F", "D", "Ljava/lang/String;".
    static const char* descriptorOf(Kind kind);

    bool operator==(const JavaValue& other) const;
    bool operator!=(const JavaValue& other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::eVoid;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
};

} // namespace engine
