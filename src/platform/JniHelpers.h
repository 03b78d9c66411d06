// Static wrappers that look a static Java method up by name and signature and call it.
#pragma once

#include <string>

// Every function takes the Java method's name, then the Java class as a JNI class path, then the
// call's arguments. The method is looked up with the overload's own signature on every call, so
// a host that registers its methods late, or never, is still handled: a missing method calls
// nothing and gives the default result (0, false or empty text). A null text argument is passed
// as an empty Java string.
class JniHelpers {
public:
    // "()V"
    static void jniCommonVoidCall(const char* method, const char* classPath);
    // "(I)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, int value);
    // "(I)V": Java has no unsigned type, so the bits travel as a Java int.
    static void jniCommonVoidCall(const char* method, const char* classPath, unsigned int value);
    // "(F)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, float value);
    // "(Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text);
    // "(Ljava/lang/String;Z)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                  bool flag);
    // "(Ljava/lang/String;I)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                  int value);
    // "(Ljava/lang/String;J)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text,
                                  long value);
    // "(Ljava/lang/String;Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2);
    // "(Ljava/lang/String;Ljava/lang/String;DD)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2, double value1, double value2);
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2, const char* text3);
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2, const char* text3, bool flag);
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V"
    static void jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2, const char* text3, const char* text4,
                                  long value);

    // "(Ljava/lang/String;)I", 0 when missing.
    static int jniCommonIntCall(const char* method, const char* classPath, const char* text);
    // "(Ljava/lang/String;Z)I", 0 when missing.
    static int jniCommonIntCall(const char* method, const char* classPath, const char* text,
                                bool flag);

    // "()F", 0 when missing.
    static float jniCommonFloatCall(const char* method, const char* classPath);

    // "()Z", false when missing.
    static bool jniCommonBoolCall(const char* method, const char* classPath);
    // "(I)Z", false when missing.
    static bool jniCommonBoolCall(const char* method, const char* classPath, unsigned int value);

    // "()Ljava/lang/String;", empty when missing.
    static std::string jniCommonVoidCallReturnString(const char* method, const char* classPath);
};
