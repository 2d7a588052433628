/*
 * Gets a JNI environment for whichever thread is calling, then uses it to resolve static host
 * methods and to convert strings. The path starts at the VM pointer held in one atomic, passes
 * through environment(), which attaches the thread if needed, and ends in a filled StaticMethod.
 * storeJavaVM() must therefore run before a lookup can succeed. After a successful lookup the
 * class reference belongs to the caller; after a failed one it has already been released and set
 * to null.
 */
#include "host/jni/JniSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"
#include "host/jni/HostPackage.hpp"

#include <atomic>

namespace host::jni {
namespace {

constexpr const char* kTag = "libSoundEngine";
std::atomic<JavaVM*> g_vm{nullptr};

// Threads this library attached leave the VM when they end, so the VM can shut down.
struct AttachedThread {
    // Stays null on a thread that was already attached when it first called, so the destructor
    // leaves such a thread alone.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread: its destructor runs on the ending thread itself, which is required because
// DetachCurrentThread() acts on the calling thread.
thread_local AttachedThread t_attached;

enum class EnvFailure { None, NoVM, AttachFailed, Version, Other };

// Returns null exactly when `failure` is something other than None. The reason is handed back
// instead of logged because the two callers word their messages differently.
JNIEnv* environment(EnvFailure& failure)
{
    failure = EnvFailure::None;
    JavaVM* vm = g_vm.load();
    if (!vm) {
        failure = EnvFailure::NoVM;
        return nullptr;
    }
    JNIEnv* env = nullptr;
    switch (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4)) {
    case JNI_OK:
        return env;
    case JNI_EDETACHED:
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) {
            failure = EnvFailure::AttachFailed;
            return nullptr;
        }
        // Recorded only after the attach worked. Later calls on this thread get JNI_OK from
        // GetEnv() and do not come here again.
        t_attached.vm = vm;
        return env;
    case JNI_EVERSION:
        failure = EnvFailure::Version;
        return nullptr;
    default:
        failure = EnvFailure::Other;
        return nullptr;
    }
}

// Lookups that fail raise NoClassDefFoundError / NoSuchMethodError; they are expected here.
void dropLookupException(JNIEnv* env)
{
    // A pending exception makes most further JNI calls illegal, so a failed lookup has to be
    // cleared before the thread goes on using the environment.
    if (env->ExceptionCheck()) env->ExceptionClear();
}

} // namespace

void storeJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* storedJavaVM() { return g_vm.load(); }

std::string hostClassPath(const char* classPath) { return std::string(MIRAV_HOST_PACKAGE) + "/" + classPath; }

bool findStaticMethod(StaticMethod& out, const std::string& classPath, const char* name, const char* signature)
{
    EnvFailure failure;
    out.env = environment(failure);
    if (!out.env) {
        engine::log("[Error] -- no host environment for %s.%s, neutral result taken", classPath.c_str(), name);
        return false;
    }
    out.classRef = out.env->FindClass(classPath.c_str());
    if (!out.classRef) {
        dropLookupException(out.env);
        engine::log("[Error] -- host class not found: %s (for %s), neutral result taken", classPath.c_str(), name);
        return false;
    }
    out.method = out.env->GetStaticMethodID(out.classRef, name, signature);
    if (!out.method) {
        dropLookupException(out.env);
        // An attached native thread has no Java frame to return to, so its local references would
        // pile up until it detaches. Nulling the field afterwards keeps the caller from deleting
        // the reference twice.
        out.env->DeleteLocalRef(out.classRef);
        out.classRef = nullptr;
        engine::log("[Error] -- host method not found: %s.%s%s, neutral result taken", classPath.c_str(), name,
                    signature);
        return false;
    }
    return true;
}

JNIEnv* soundServiceEnvironment()
{
    EnvFailure failure;
    JNIEnv* env = environment(failure);
    switch (failure) {
    case EnvFailure::None:
        break;
    case EnvFailure::NoVM:
        engine::logTagged(kTag, "Failed to get the Java VM: none is stored");
        break;
    case EnvFailure::AttachFailed:
        engine::logTagged(kTag, "Failed to get the environment using AttachCurrentThread()");
        break;
    case EnvFailure::Version:
        engine::logTagged(kTag, "JNI interface version 1.4 not supported");
        engine::logTagged(kTag, "Failed to get the environment using GetEnv()");
        break;
    case EnvFailure::Other:
        engine::logTagged(kTag, "Failed to get the environment using GetEnv()");
        break;
    }
    return env;
}

// Takes the same steps as findStaticMethod(), but with the class fixed and the tagged log. A
// missing environment is not logged here, since soundServiceEnvironment() has already done it.
bool findSoundServiceMethod(StaticMethod& out, const char* name, const char* signature)
{
    out.env = soundServiceEnvironment();
    if (!out.env) return false;
    const std::string classPath = hostClassPath("com/SoundEngineNativeHelper");
    out.classRef = out.env->FindClass(classPath.c_str());
    if (!out.classRef) {
        dropLookupException(out.env);
        engine::logTagged(kTag, "Failed to find class of %s", classPath.c_str());
        return false;
    }
    out.method = out.env->GetStaticMethodID(out.classRef, name, signature);
    if (!out.method) {
        dropLookupException(out.env);
        out.env->DeleteLocalRef(out.classRef);
        out.classRef = nullptr;
        engine::logTagged(kTag, "Failed to find static method id of %s", name);
        return false;
    }
    return true;
}

bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    // Printing comes before clearing, because afterwards there is no exception left to describe.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring newHostString(JNIEnv* env, const std::string& utf8)
{
    // The length is passed in UTF-16 units, so embedded zeros survive and a character beyond
    // U+FFFF counts as two.
    std::u16string units = engine::utf8::toUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::optional<std::string> fromHostString(JNIEnv* env, jstring value)
{
    // A null reference gives nullopt, which keeps it distinct from an empty string.
    if (!value) return std::nullopt;
    const jsize length = env->GetStringLength(value);
    const jchar* chars = env->GetStringChars(value, nullptr);
    // Null here means the VM could not supply the characters and has raised an exception. There is
    // nothing to release in that case.
    if (!chars) {
        clearException(env);
        return std::nullopt;
    }
    std::string out =
        engine::utf8::fromUtf16({reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)});
    // Comes after the conversion because `chars` may not be read once released; `out` holds its
    // own bytes by then.
    env->ReleaseStringChars(value, chars);
    return out;
}

} // namespace host::jni
