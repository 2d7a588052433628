#include "host/jni/JniSupport.hpp"

#include "engine/base/Log.hpp"
#include "host/jni/HostPackage.hpp"

#include <atomic>
#include <cstdint>

namespace host::jni {
namespace {

constexpr const char* kTag = "libSoundEngine";
std::atomic<JavaVM*> g_vm{nullptr};

// Threads this library attached leave the VM when they end, so the VM can shut down.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

enum class EnvFailure { None, NoVM, AttachFailed, Version, Other };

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
    if (env->ExceptionCheck()) env->ExceptionClear();
}

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string toUtf16(const std::string& in)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < in.size()) {
        auto c = static_cast<unsigned char>(in[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = len > 0 && i + len <= in.size();
        if (valid) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (std::size_t k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(in[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
            const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        }
        if (!valid) {
            cp = 0xFFFD;
            len = 1;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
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
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring newHostString(JNIEnv* env, const std::string& utf8)
{
    std::u16string units = toUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::optional<std::string> fromHostString(JNIEnv* env, jstring value)
{
    if (!value) return std::nullopt;
    const jsize length = env->GetStringLength(value);
    const jchar* chars = env->GetStringChars(value, nullptr);
    if (!chars) {
        clearException(env);
        return std::nullopt;
    }
    std::string out;
    for (jsize i = 0; i < length; ++i) {
        std::uint32_t cp = chars[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    env->ReleaseStringChars(value, chars);
    return out;
}

} // namespace host::jni
