// A real JVM in the test process, with the small host classes of tests/host/java on its class
// path. The bridge library is the one this test links, loaded by the host the way a phone host
// loads it (System.load), so both sides share its state.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

namespace jvmtest {

inline JavaVM* g_vm = nullptr;
inline JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string classPath = std::string("-Djava.class.path=") + MIRAV_TEST_JAVA_CLASSES;
        JavaVMOption options[3] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                   {const_cast<char*>("-Xcheck:jni"), nullptr},
                                   {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    }
};

// Registered before main runs; the JVM starts when the first test runs, not when tests are listed.
inline ::testing::Environment* const g_jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

inline std::string hostClass(const char* name) { return std::string(MIRAV_TEST_HOST_PACKAGE) + "/" + name; }

inline jclass findClass(const char* name)
{
    jclass c = g_env->FindClass(hostClass(name).c_str());
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Calls a static void method of a host class; fails the test if it raised.
template <typename... Args>
void callStatic(const char* cls, const char* name, const char* signature, Args... args)
{
    jclass c = findClass(cls);
    jmethodID m = g_env->GetStaticMethodID(c, name, signature);
    ASSERT_NE(m, nullptr) << name;
    g_env->CallStaticVoidMethod(c, m, args...);
    ASSERT_FALSE(g_env->ExceptionCheck()) << name;
    g_env->DeleteLocalRef(c);
}

inline void callWithString(const char* cls, const char* name, const std::string& text)
{
    jstring s = g_env->NewStringUTF(text.c_str());
    callStatic(cls, name, "(Ljava/lang/String;)V", s);
    g_env->DeleteLocalRef(s);
}

inline void loadBridge() { callWithString("TestSupport", "loadBridge", MIRAV_TEST_JNI_LIBRARY); }

// The calls the host recorded since the last take, one per line.
inline std::string takeCalls()
{
    jclass c = findClass("Recorder");
    jmethodID m = g_env->GetStaticMethodID(c, "take", "()[B");
    auto bytes = static_cast<jbyteArray>(g_env->CallStaticObjectMethod(c, m));
    if (g_env->ExceptionCheck() || !bytes) {
        g_env->ExceptionClear();
        ADD_FAILURE() << "Recorder.take failed";
        return {};
    }
    std::string out(static_cast<std::size_t>(g_env->GetArrayLength(bytes)), '\0');
    g_env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    g_env->DeleteLocalRef(bytes);
    g_env->DeleteLocalRef(c);
    return out;
}

inline void setRecorderString(const char* field, const char* value)
{
    jclass c = findClass("Recorder");
    jfieldID f = g_env->GetStaticFieldID(c, field, "Ljava/lang/String;");
    jstring s = value ? g_env->NewStringUTF(value) : nullptr;
    g_env->SetStaticObjectField(c, f, s);
    if (s) g_env->DeleteLocalRef(s);
    g_env->DeleteLocalRef(c);
}

inline void setRecorderBool(const char* field, bool value)
{
    jclass c = findClass("Recorder");
    g_env->SetStaticBooleanField(c, g_env->GetStaticFieldID(c, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    g_env->DeleteLocalRef(c);
}

} // namespace jvmtest
