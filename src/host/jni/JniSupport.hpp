// JniSupport: the low-level half of the phone bridge — the Java VM stored at library load, the
// two ways of getting a thread's environment (the main-activity lookup, and the sound service's
// own logged steps), host-string conversion and exception handling.
// Every failure leaves the game unchanged: lookups that fail clear what they raised, calls that
// raise have their exception printed and cleared; nothing propagates into the game.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace host::jni {

void storeJavaVM(JavaVM* vm);
JavaVM* storedJavaVM();

// The class path of a host class: the host package, "/", the class path within it.
std::string hostClassPath(const char* classPath);

// A static method found through the main-activity lookup: the thread's environment (attached
// on first use), the class (a local reference) and the method.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID method = nullptr;
};
// False (one log line, nothing pending) when the VM, the class or the method is missing.
bool findStaticMethod(StaticMethod& out, const std::string& classPath, const char* name, const char* signature);

// The sound service's own steps: VM, environment at version 1.4 (attaching the thread if it
// is not attached), logged with the tag "libSoundEngine" at every failure. Null on failure.
JNIEnv* soundServiceEnvironment();
bool findSoundServiceMethod(StaticMethod& out, const char* name, const char* signature);

// After a call: prints and clears the host's exception; returns whether there was one.
bool clearException(JNIEnv* env);

// Host strings carry UTF-16; these convert from and to the game's UTF-8 (invalid bytes become
// U+FFFD). The returned reference is local: the caller deletes it.
jstring newHostString(JNIEnv* env, const std::string& utf8);
std::optional<std::string> fromHostString(JNIEnv* env, jstring value);

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef()
    {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return m_ref; }

private:
    JNIEnv* m_env;
    jobject m_ref;
};

} // namespace host::jni
