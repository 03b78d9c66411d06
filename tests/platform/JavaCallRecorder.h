// Fake static Java methods for one class path that record every call reaching them.
#pragma once

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platformtests {

// A value as short readable text ("I:-7", "S:alpha", "D:1.5"), so failures print clearly.
inline std::string describe(const engine::JavaValue& value) {
    using Kind = engine::JavaValue::Kind;
    char buffer[64];
    switch (value.kind()) {
    case Kind::eVoid:
        return "V";
    case Kind::eBool:
        return value.asBool() ? "Z:true" : "Z:false";
    case Kind::eInt:
        return "I:" + std::to_string(value.asInt());
    case Kind::eLong:
        return "J:" + std::to_string(value.asLong());
    case Kind::eFloat:
        std::snprintf(buffer, sizeof buffer, "F:%g", static_cast<double>(value.asFloat()));
        return buffer;
    case Kind::eDouble:
        std::snprintf(buffer, sizeof buffer, "D:%g", value.asDouble());
        return buffer;
    case Kind::eString:
        return "S:" + value.asString();
    }
    return "?";
}

inline std::vector<std::string> describe(const std::vector<engine::JavaValue>& values) {
    std::vector<std::string> texts;
    for (const engine::JavaValue& value : values) {
        texts.push_back(describe(value));
    }
    return texts;
}

class JavaCallRecorder {
public:
    struct Call {
        std::string name;
        std::string signature;
        std::vector<std::string> args;
    };

    explicit JavaCallRecorder(std::string classPath) : m_classPath(std::move(classPath)) {}
    ~JavaCallRecorder() { engine::JavaBridge::shared().unregisterClass(m_classPath); }
    JavaCallRecorder(const JavaCallRecorder&) = delete;
    JavaCallRecorder& operator=(const JavaCallRecorder&) = delete;

    // Registers a fake that records its call and answers `result` (void by default).
    bool fake(const std::string& name, const std::string& signature,
              engine::JavaValue result = engine::JavaValue()) {
        return engine::JavaBridge::shared().registerStaticMethod(
            m_classPath, name, signature,
            [this, name, signature, result](const std::vector<engine::JavaValue>& args) {
                m_calls.push_back(Call{name, signature, describe(args)});
                if (m_onCall) {
                    m_onCall(m_calls.back());
                }
                return result;
            });
    }

    void remove(const std::string& name, const std::string& signature) {
        engine::JavaBridge::shared().unregisterStaticMethod(m_classPath, name, signature);
    }

    // Runs inside every recorded call, to see what the caller had done before calling.
    void setOnCall(std::function<void(const Call&)> onCall) { m_onCall = std::move(onCall); }

    const std::string& classPath() const { return m_classPath; }
    const std::vector<Call>& calls() const { return m_calls; }

private:
    std::string m_classPath;
    std::vector<Call> m_calls;
    std::function<void(const Call&)> m_onCall;
};

} // namespace platformtests
