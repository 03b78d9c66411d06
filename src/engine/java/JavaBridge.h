// The Java call bridge: static methods registered by class path, name and JNI signature.
#pragma once

#include "engine/java/JavaValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {

class JavaBridge {
public:
    // A registered static method: takes the call's arguments, returns its result (a void
    // JavaValue for "V" methods).
    using StaticMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    static JavaBridge& shared();

    // Registers (or replaces) the implementation of one static method. The signature is a JNI
    // method descriptor such as "(Ljava/lang/String;I)V"; a malformed one is logged and refused.
    bool registerStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature, StaticMethod method);
    void unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature);
    void unregisterClass(const std::string& classPath);
    void clear();

    // Lookups and calls take views and copy none of the three names: the game asks whether a
    // video is ready after every move.

    // True when a method of exactly that class, name and signature is registered: the lookup a
    // JNI caller makes before calling. A different signature is a different method.
    bool hasStaticMethod(std::string_view classPath, std::string_view name,
                         std::string_view signature) const;

    // Looks the method up and calls it. False, with `result` untouched, when the method is not
    // registered or the arguments do not match the signature's parameters (which is logged).
    // The result is checked against the signature's return type; a mismatch gives the zero
    // value of the declared type. The implementation may register or unregister methods.
    bool callStaticMethod(std::string_view classPath, std::string_view name,
                          std::string_view signature, const std::vector<JavaValue>& args,
                          JavaValue* result = nullptr);

    // Splits a JNI method descriptor into its parameter kinds and return kind. False for a
    // malformed descriptor or a type the bridge does not carry (arrays, other classes).
    static bool parseSignature(const std::string& signature,
                               std::vector<JavaValue::Kind>& parameters,
                               JavaValue::Kind& returnKind);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;

    // Orders stored keys and looked-up views alike, so a lookup needs no stored key built.
    struct KeyLess {
        using is_transparent = void;
        static KeyView view(const Key& key) {
            return KeyView(std::get<0>(key), std::get<1>(key), std::get<2>(key));
        }
        static const KeyView& view(const KeyView& key) { return key; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
    };

    // The signature is parsed once, when the method is registered.
    struct Entry {
        StaticMethod method;
        std::vector<JavaValue::Kind> parameters;
        JavaValue::Kind returnKind = JavaValue::Kind::eVoid;
    };

    std::map<Key, Entry, KeyLess> m_methods;
};

} // namespace engine
