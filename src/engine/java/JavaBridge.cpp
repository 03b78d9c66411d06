// The Java call bridge: the method registry, descriptor parsing and checked calls.
#include "engine/java/JavaBridge.h"

#include "engine/services/Log.h"

#include <utility>

namespace engine {
namespace {

// The one class type the bridge carries, compared as a whole with its closing semicolon, so
// "Ljava/lang/Object;" is refused.
constexpr const char* kStringDescriptor = "Ljava/lang/String;";

// Reads one field type at `position` and moves past it; false for a type the bridge does not
// carry. V is accepted here and refused by the caller where it may not stand.
bool readType(const std::string& signature, size_t& position, JavaValue::Kind& kind) {
    if (position >= signature.size()) {
        return false;
    }
    switch (signature[position]) {
    case 'V':
        kind = JavaValue::Kind::eVoid;
        break;
    case 'Z':
        kind = JavaValue::Kind::eBool;
        break;
    case 'I':
        kind = JavaValue::Kind::eInt;
        break;
    case 'J':
        kind = JavaValue::Kind::eLong;
        break;
    case 'F':
        kind = JavaValue::Kind::eFloat;
        break;
    case 'D':
        kind = JavaValue::Kind::eDouble;
        break;
    case 'L': {
        const std::string string = kStringDescriptor;
        // compare() stops at the end of the signature, so a descriptor cut short, such as
        // "Ljava/lang/Str", is simply unequal and nothing is read past the end.
        if (signature.compare(position, string.size(), string) != 0) {
            return false;
        }
        kind = JavaValue::Kind::eString;
        position += string.size();
        return true;
    }
    // Arrays ('['), the byte, char and short letters and stray characters end here, with
    // `position` and `kind` unchanged.
    default:
        return false;
    }
    ++position;
    return true;
}

// Spells the kinds actually passed, for the log line of a refused call: a string and an int give
// "(Ljava/lang/String;I)", with no return type because none is known from the arguments.
std::string descriptorOfArguments(const std::vector<JavaValue>& args) {
    std::string descriptor = "(";
    for (const JavaValue& arg : args) {
        descriptor += JavaValue::descriptorOf(arg.kind());
    }
    return descriptor + ")";
}

// Kinds must be equal position by position, with no widening: an int passed for a J parameter does
// not match. A void argument never matches, since parseSignature refuses V as a parameter.
bool argumentsMatch(const std::vector<JavaValue>& args,
                    const std::vector<JavaValue::Kind>& parameters) {
    if (args.size() != parameters.size()) {
        return false;
    }
    for (size_t index = 0; index < args.size(); ++index) {
        if (args[index].kind() != parameters[index]) {
            return false;
        }
    }
    return true;
}

// The result keeps the requested kind, so a caller that asked for a string still gets a JavaValue
// of kind eString, holding empty text.
JavaValue zeroValueOf(JavaValue::Kind kind) {
    switch (kind) {
    case JavaValue::Kind::eVoid:
        return JavaValue();
    case JavaValue::Kind::eBool:
        return JavaValue::ofBool(false);
    case JavaValue::Kind::eInt:
        return JavaValue::ofInt(0);
    case JavaValue::Kind::eLong:
        return JavaValue::ofLong(0);
    case JavaValue::Kind::eFloat:
        return JavaValue::ofFloat(0.0f);
    case JavaValue::Kind::eDouble:
        return JavaValue::ofDouble(0.0);
    case JavaValue::Kind::eString:
        return JavaValue::ofString(std::string());
    }
    return JavaValue();
}

// The length of a view for a "%.*s" conversion.
int printable(std::string_view text) {
    // The '*' precision is read from the variable arguments as an int, so passing a size_t there
    // would be undefined behaviour.
    return static_cast<int>(text.size());
}

} // namespace

JavaBridge& JavaBridge::shared() {
    static JavaBridge bridge;
    return bridge;
}

bool JavaBridge::registerStaticMethod(const std::string& classPath, const std::string& name,
                                      const std::string& signature, StaticMethod method) {
    std::vector<JavaValue::Kind> parameters;
    JavaValue::Kind returnKind = JavaValue::Kind::eVoid;
    // Parsing fills locals, so a refused registration leaves an earlier entry under the same key
    // as it was.
    if (!parseSignature(signature, parameters, returnKind)) {
        Log::print("JavaBridge: refusing %s.%s: unsupported signature \"%s\"", classPath.c_str(),
                   name.c_str(), signature.c_str());
        return false;
    }
    // An empty std::function would throw when called, so it is turned away here and
    // callStaticMethod need not test for it.
    if (classPath.empty() || name.empty() || !method) {
        Log::print("JavaBridge: refusing %s.%s%s: empty class, name or implementation",
                   classPath.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    m_methods[Key(classPath, name, signature)] =
        Entry{std::move(method), std::move(parameters), returnKind};
    return true;
}

// Removes just this signature; overloads of the same name stay. Nothing happens when the key is
// not registered.
void JavaBridge::unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature) {
    m_methods.erase(Key(classPath, name, signature));
}

void JavaBridge::unregisterClass(const std::string& classPath) {
    // Keys sort by class path first, and empty strings sort before all others, so this finds the
    // first entry of the class, and the rest of its entries follow it directly.
    auto it = m_methods.lower_bound(KeyView(classPath, std::string_view(), std::string_view()));
    while (it != m_methods.end() && std::get<0>(it->first) == classPath) {
        // erase() returns the next entry; the erased iterator itself may not be advanced.
        it = m_methods.erase(it);
    }
}

void JavaBridge::clear() {
    m_methods.clear();
}

bool JavaBridge::hasStaticMethod(std::string_view classPath, std::string_view name,
                                 std::string_view signature) const {
    return m_methods.find(KeyView(classPath, name, signature)) != m_methods.end();
}

bool JavaBridge::callStaticMethod(std::string_view classPath, std::string_view name,
                                  std::string_view signature, const std::vector<JavaValue>& args,
                                  JavaValue* result) {
    const auto found = m_methods.find(KeyView(classPath, name, signature));
    // An unregistered method is an ordinary answer and is not logged, unlike mismatched arguments
    // below.
    if (found == m_methods.end()) {
        return false;
    }
    const Entry& entry = found->second;
    // Checked before the call, so an implementation can index `args` by its registered parameters
    // without testing count or kinds.
    if (!argumentsMatch(args, entry.parameters)) {
        Log::print("JavaBridge: not calling %.*s.%.*s%.*s with arguments %s", printable(classPath),
                   classPath.data(), printable(name), name.data(), printable(signature),
                   signature.data(), descriptorOfArguments(args).c_str());
        return false;
    }
    // Copies, so the method may unregister or replace itself while it runs.
    const JavaValue::Kind returnKind = entry.returnKind;
    const StaticMethod method = entry.method;
    JavaValue value = method(args);
    if (value.kind() != returnKind) {
        Log::print("JavaBridge: %.*s.%.*s%.*s returned %s; using the zero value of %s",
                   printable(classPath), classPath.data(), printable(name), name.data(),
                   printable(signature), signature.data(), JavaValue::descriptorOf(value.kind()),
                   JavaValue::descriptorOf(returnKind));
        // The method has already run, so the call still counts as made and returns true, with a
        // result of the declared kind.
        value = zeroValueOf(returnKind);
    }
    if (result != nullptr) {
        *result = std::move(value);
    }
    return true;
}

// Walks the descriptor once from left to right. For "(Ljava/lang/String;I)V", `position` goes from
// 1 to 19 after the string, 20 after the I, 21 past the ')' and 22 after the V, which is the full
// length.
bool JavaBridge::parseSignature(const std::string& signature,
                                std::vector<JavaValue::Kind>& parameters,
                                JavaValue::Kind& returnKind) {
    // The emptiness test must come first, as front() on an empty string is undefined.
    if (signature.empty() || signature.front() != '(') {
        return false;
    }
    std::vector<JavaValue::Kind> parsed;
    size_t position = 1;
    while (position < signature.size() && signature[position] != ')') {
        JavaValue::Kind kind = JavaValue::Kind::eVoid;
        if (!readType(signature, position, kind) || kind == JavaValue::Kind::eVoid) {
            return false;
        }
        parsed.push_back(kind);
    }
    // The loop ran out of text without meeting ')', as with "(I".
    if (position >= signature.size()) {
        return false;
    }
    ++position;
    JavaValue::Kind parsedReturn = JavaValue::Kind::eVoid;
    // Exactly one return type must end the text: "()" has none and "()VI" has characters left
    // over, so both fail.
    if (!readType(signature, position, parsedReturn) || position != signature.size()) {
        return false;
    }
    // The outputs are written only once the whole descriptor has passed, so a failure leaves the
    // caller's values untouched.
    parameters = std::move(parsed);
    returnKind = parsedReturn;
    return true;
}

} // namespace engine
