// Static wrappers that look a static Java method up by name and signature and call it.
#include "platform/JniHelpers.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using engine::JavaValue;

// Building a std::string from a null pointer is undefined, so the test has to come first. The
// result is an owned copy, independent of the caller's buffer.
std::string textOrEmpty(const char* text) {
    return text != nullptr ? std::string(text) : "";
}

// Borrows the caller's characters without copying them, so the view must not outlive the text.
// callStatic uses it only as an argument of a single call. The null test is needed because a
// string_view measures its length from the pointer.
std::string_view viewOrEmpty(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Java receives the same value for a null text and for "", so it cannot tell the two apart.
JavaValue javaString(const char* text) {
    return JavaValue::ofString(textOrEmpty(text));
}

// The bits of an unsigned int reinterpreted as a Java int, the way a jint cast passes them.
JavaValue javaInt(unsigned int value) {
    // Values up to 2147483647 arrive unchanged; above that they turn negative, so 4294967295
    // arrives as -1.
    return JavaValue::ofInt(static_cast<std::int32_t>(value));
}

// A C++ long has 32 bits on some platforms and 64 on others, while a Java long has 64 on all of
// them. The widening keeps value and sign.
JavaValue javaLong(long value) {
    return JavaValue::ofLong(static_cast<std::int64_t>(value));
}

// The lookup and the call in one: a method registered under another signature is not this
// method. False, with `result` untouched, when nothing was called.
bool callStatic(const char* method, const char* classPath, const char* signature,
                const std::vector<JavaValue>& args, JavaValue* result = nullptr) {
    // The bridge takes the class path first, the wrappers take the method first. Both are plain
    // text, so a swap here would still compile and merely look up the wrong names.
    return engine::JavaBridge::shared().callStaticMethod(
        viewOrEmpty(classPath), viewOrEmpty(method), signature, args, result);
}

} // namespace

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath) {
    // In a JNI signature the parentheses hold the parameter types and the return type follows: no
    // parameters, V for void. The result of callStatic is dropped, so the caller does not learn
    // whether the method ran.
    callStatic(method, classPath, "()V", {});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, int value) {
    callStatic(method, classPath, "(I)V", {JavaValue::ofInt(value)});
}

// Shares its signature with the int overload, so both reach the same Java method.
void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, unsigned int value) {
    callStatic(method, classPath, "(I)V", {javaInt(value)});
}

// A double such as 0.5 converts equally well to int, unsigned int and float, which makes the call
// ambiguous; write 0.5f.
void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, float value) {
    callStatic(method, classPath, "(F)V", {JavaValue::ofFloat(value)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text) {
    callStatic(method, classPath, "(Ljava/lang/String;)V", {javaString(text)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                   bool flag) {
    // Z is JNI's letter for boolean, as B already means byte.
    callStatic(method, classPath, "(Ljava/lang/String;Z)V",
               {javaString(text), JavaValue::ofBool(flag)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                   int value) {
    callStatic(method, classPath, "(Ljava/lang/String;I)V",
               {javaString(text), JavaValue::ofInt(value)});
}

// The argument's C++ type picks the signature: 5 looks for a Java int parameter, 5L for a Java
// long one.
void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                   long value) {
    // J stands for long, because L opens a class name.
    callStatic(method, classPath, "(Ljava/lang/String;J)V", {javaString(text), javaLong(value)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2) {
    callStatic(method, classPath, "(Ljava/lang/String;Ljava/lang/String;)V",
               {javaString(text1), javaString(text2)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2, double value1, double value2) {
    // The values must follow the order of the signature: both texts, then both doubles.
    callStatic(method, classPath, "(Ljava/lang/String;Ljava/lang/String;DD)V",
               {javaString(text1), javaString(text2), JavaValue::ofDouble(value1),
                JavaValue::ofDouble(value2)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2, const char* text3) {
    callStatic(method, classPath, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {javaString(text1), javaString(text2), javaString(text3)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2, const char* text3, bool flag) {
    callStatic(method, classPath, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
               {javaString(text1), javaString(text2), javaString(text3), JavaValue::ofBool(flag)});
}

void JniHelpers::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2, const char* text3, const char* text4,
                                   long value) {
    callStatic(method, classPath,
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
               {javaString(text1), javaString(text2), javaString(text3), javaString(text4),
                javaLong(value)});
}

int JniHelpers::jniCommonIntCall(const char* method, const char* classPath, const char* text) {
    // Holds the default in advance: callStatic leaves it untouched when nothing was called. A
    // returned 0 can therefore also be Java's own answer.
    JavaValue result = JavaValue::ofInt(0);
    callStatic(method, classPath, "(Ljava/lang/String;)I", {javaString(text)}, &result);
    return result.asInt();
}

int JniHelpers::jniCommonIntCall(const char* method, const char* classPath, const char* text,
                                 bool flag) {
    JavaValue result = JavaValue::ofInt(0);
    callStatic(method, classPath, "(Ljava/lang/String;Z)I",
               {javaString(text), JavaValue::ofBool(flag)}, &result);
    return result.asInt();
}

float JniHelpers::jniCommonFloatCall(const char* method, const char* classPath) {
    JavaValue result = JavaValue::ofFloat(0.0f);
    callStatic(method, classPath, "()F", {}, &result);
    return result.asFloat();
}

bool JniHelpers::jniCommonBoolCall(const char* method, const char* classPath) {
    JavaValue result = JavaValue::ofBool(false);
    // The return type belongs to the looked-up signature, so a method of this name that returns an
    // int does not match.
    callStatic(method, classPath, "()Z", {}, &result);
    return result.asBool();
}

bool JniHelpers::jniCommonBoolCall(const char* method, const char* classPath, unsigned int value) {
    JavaValue result = JavaValue::ofBool(false);
    callStatic(method, classPath, "(I)Z", {javaInt(value)}, &result);
    return result.asBool();
}

std::string JniHelpers::jniCommonVoidCallReturnString(const char* method, const char* classPath) {
    // Seeded with text so that asString has a string to read even when no call took place.
    JavaValue result = JavaValue::ofString("");
    callStatic(method, classPath, "()Ljava/lang/String;", {}, &result);
    return result.asString();
}
