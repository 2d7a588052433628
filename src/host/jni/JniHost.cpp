/*
 * Carries host requests to static Java methods over JNI. Most go through callMainActivity or
 * callSoundService, which find the method, run a lambda that builds the arguments and makes the
 * call, then clear any exception and drop the class reference. Results travel in captured locals
 * and count only if the wrapper returns true; otherwise the caller gets false or an empty
 * optional. Method names and signatures are plain strings matched at run time, so a mismatch with
 * the Java side shows up only when the call is made.
 */
#include "host/jni/JniHost.hpp"

#include "engine/base/Log.hpp"
#include "host/jni/JniSupport.hpp"

#include <cstdio>

namespace host::jni {
namespace {

// The path is built on the first call and kept, so the returned reference stays valid.
const std::string& mainActivity()
{
    static const std::string path = hostClassPath("Mirav");
    return path;
}

// Runs one call on a main-activity method: strings are made before and released after, the
// class reference is released, and an exception the host raised is printed and cleared.
template <typename Call>
bool callMainActivity(const char* name, const char* signature, Call&& call)
{
    StaticMethod m;
    // When the lookup fails, call never runs and the caller's captured result keeps its starting
    // value.
    if (!findStaticMethod(m, mainActivity(), name, signature)) return false;
    call(m);
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // control goes back to the engine. Lambdas that need to know about it check before they
    // return.
    bool raised = clearException(m.env);
    // Local references otherwise last until the thread returns to Java, and repeated calls in one
    // long native stretch could fill the table.
    m.env->DeleteLocalRef(m.classRef);
    return !raised;
}

void callVoidWithString(const char* name, const std::string& text)
{
    callMainActivity(name, "(Ljava/lang/String;)V", [&](StaticMethod& m) {
        LocalRef s(m.env, newHostString(m.env, text));
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jstring>(s.get()));
    });
}

void callVoidWithInt(const char* name, int value)
{
    callMainActivity(name, "(I)V", [&](StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(value));
    });
}

// Gives an empty optional when the lookup fails or the method raises.
std::optional<std::string> callStringGetter(const char* name)
{
    std::optional<std::string> result;
    bool ok = callMainActivity(name, "()Ljava/lang/String;", [&](StaticMethod& m) {
        LocalRef s(m.env, m.env->CallStaticObjectMethod(m.classRef, m.method));
        // After an exception the returned reference means nothing and string functions are not
        // allowed, so the check comes before the conversion.
        if (!m.env->ExceptionCheck()) result = fromHostString(m.env, static_cast<jstring>(s.get()));
    });
    return ok ? result : std::nullopt;
}

// Sound service calls look up their own environment and log with the "libSoundEngine" tag.
template <typename Call>
bool callSoundService(const char* name, const char* signature, Call&& call)
{
    StaticMethod m;
    // Follows the same steps as callMainActivity, but the lookup helper picks the class itself, so
    // none is passed.
    if (!findSoundServiceMethod(m, name, signature)) return false;
    call(m);
    bool raised = clearException(m.env);
    m.env->DeleteLocalRef(m.classRef);
    return !raised;
}

} // namespace

void JniHost::changeOrientation(int orientation) { callVoidWithInt("changeOrientation", orientation); }
void JniHost::postShareText(const std::string& text) { callVoidWithString("postTwitter", text); }
void JniHost::openWebPage(const std::string& url) { callVoidWithString("startWebView", url); }
void JniHost::showTextField(const std::string& initialText) { callVoidWithString("showTextField", initialText); }
void JniHost::addAlarm(int alarmId) { callVoidWithInt("addAlarm", alarmId); }
void JniHost::deleteAlarm(int alarmId) { callVoidWithInt("deleteAlarm", alarmId); }

void JniHost::showDialog(const std::optional<std::string>& title, const std::string& message, const std::string& button)
{
    callMainActivity("showDialogActivity", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     [&](StaticMethod& m) {
                         // A missing title goes to Java as null, which keeps it distinct from an
                         // empty title.
                         LocalRef t(m.env, title ? newHostString(m.env, *title) : nullptr);
                         LocalRef msg(m.env, newHostString(m.env, message));
                         LocalRef b(m.env, newHostString(m.env, button));
                         m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jstring>(t.get()),
                                                     static_cast<jstring>(msg.get()), static_cast<jstring>(b.get()));
                     });
}

std::optional<std::string> JniHost::resourceDirectory() { return callStringGetter("getResourceDirectory"); }
std::optional<std::string> JniHost::resourceDirectoryForSD() { return callStringGetter("getResourceDirectoryForSD"); }

std::optional<std::string> JniHost::writableDirectory() { return callStringGetter("getWritableDirectory"); }

bool JniHost::isMountSdcard()
{
    bool mounted = false;
    bool ok = callMainActivity("isMountSdcard", "()Z", [&](StaticMethod& m) {
        mounted = m.env->CallStaticBooleanMethod(m.classRef, m.method) == JNI_TRUE;
    });
    // Not mounted, a failed lookup and a raised exception all give false.
    return ok && mounted;
}

// Copies the Java byte array into a vector. A null array or an exception gives an empty optional,
// while a zero-length array gives a vector with no bytes, so callers can tell the two apart.
std::optional<std::vector<std::uint8_t>> JniHost::decrypt(const std::string& path)
{
    std::optional<std::vector<std::uint8_t>> bytes;
    bool ok = callMainActivity("decrypt", "(Ljava/lang/String;)[B", [&](StaticMethod& m) {
        LocalRef s(m.env, newHostString(m.env, path));
        LocalRef array(m.env, m.env->CallStaticObjectMethod(m.classRef, m.method, static_cast<jstring>(s.get())));
        // Returning with the exception still pending is intended: callMainActivity clears it and
        // reports the failure.
        if (m.env->ExceptionCheck() || !array.get()) return;
        auto* a = static_cast<jbyteArray>(array.get());
        std::vector<std::uint8_t> out(static_cast<std::size_t>(m.env->GetArrayLength(a)));
        // The region call copies straight into out, so there are no pinned elements to release. An
        // empty vector may have a null data pointer, so the copy is skipped.
        if (!out.empty()) m.env->GetByteArrayRegion(a, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
        bytes = std::move(out);
    });
    return ok ? bytes : std::nullopt;
}

std::optional<std::string> JniHost::decryptString(const std::string& path)
{
    std::optional<std::string> text;
    // The lookup uses the spelling decriptString, which differs from the C++ name; changing it
    // here alone would break the match.
    bool ok = callMainActivity("decriptString", "(Ljava/lang/String;)Ljava/lang/String;", [&](StaticMethod& m) {
        LocalRef s(m.env, newHostString(m.env, path));
        LocalRef result(m.env, m.env->CallStaticObjectMethod(m.classRef, m.method, static_cast<jstring>(s.get())));
        if (!m.env->ExceptionCheck()) text = fromHostString(m.env, static_cast<jstring>(result.get()));
    });
    return ok ? text : std::nullopt;
}

// Creates a Java listener that carries the two handles and passes it along with the path. True
// means only that the Java method returned without raising, not that the movie has finished.
bool JniHost::playMovie(const std::string& path, const MovieHandles& handles)
{
    const std::string listenerPath = hostClassPath("NativeVideoListener");
    // If the listener path were a/b/NativeVideoListener, the signature would be
    // (Ljava/lang/String;La/b/NativeVideoListener;)V. The string is a local of playMovie, so the
    // pointer from c_str stays valid during the call.
    const std::string signature = "(Ljava/lang/String;L" + listenerPath + ";)V";
    bool started = false;
    bool ok = callMainActivity("playMovie", signature.c_str(), [&](StaticMethod& m) {
        jclass listenerClass = m.env->FindClass(listenerPath.c_str());
        // Each step runs only if the one before it succeeded, because a failed lookup leaves an
        // exception pending and a null result that the next JNI call must not receive.
        jmethodID constructor = listenerClass ? m.env->GetMethodID(listenerClass, "<init>", "(JJ)V") : nullptr;
        jobject listener = constructor ? m.env->NewObject(listenerClass, constructor, static_cast<jlong>(handles.engine),
                                                          static_cast<jlong>(handles.delegate))
                                       : nullptr;
        // Both references are wrapped before the failure check, so the early return releases them
        // too.
        LocalRef classRef(m.env, listenerClass);
        LocalRef listenerRef(m.env, listener);
        if (!listener) {
            // Once this is cleared, callMainActivity sees no exception and returns true, so only
            // started, still false, tells playMovie that nothing was started.
            if (m.env->ExceptionCheck()) m.env->ExceptionClear();
            engine::log("Cannot create new listener object in %s", "playWithContentsOfFile");
            return;
        }
        LocalRef s(m.env, newHostString(m.env, path));
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jstring>(s.get()), listener);
        // This must be read inside the lambda, since the wrapper clears the exception right after
        // it.
        started = !m.env->ExceptionCheck();
    });
    return ok && started;
}

// The loop points travel as decimal text because the signature takes them as strings: 44100
// becomes the characters 44100. A 64-bit value needs at most 20 digits, so 32 characters leave
// room for the terminator.
void JniHost::playSound(const SoundRequest& r)
{
    callSoundService("playSoundMusic", "(ILjava/lang/String;FFLjava/lang/String;Ljava/lang/String;ZZ)V",
                     [&](StaticMethod& m) {
                         char start[32], end[32];
                         std::snprintf(start, sizeof start, "%lu", r.loopStartSample);
                         std::snprintf(end, sizeof end, "%lu", r.loopEndSample);
                         LocalRef path(m.env, newHostString(m.env, r.path));
                         LocalRef startRef(m.env, newHostString(m.env, start));
                         LocalRef endRef(m.env, newHostString(m.env, end));
                         // The variable arguments are not checked against the signature by the
                         // compiler, so their order and casts must follow it exactly: channel,
                         // path, volume, fade-in, loop start, loop end, loop, buffer.
                         m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(r.channel),
                                                     static_cast<jstring>(path.get()), static_cast<jfloat>(r.volume),
                                                     static_cast<jfloat>(r.fadeInSeconds),
                                                     static_cast<jstring>(startRef.get()),
                                                     static_cast<jstring>(endRef.get()),
                                                     static_cast<jboolean>(r.loop), static_cast<jboolean>(r.buffer));
                     });
}

void JniHost::setSoundVolume(int channel, float volume)
{
    callSoundService("setSoundVolume", "(IF)V", [&](StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(channel), static_cast<jfloat>(volume));
    });
}

// A failed call also reads as not playing, so false does not prove that the channel is silent.
bool JniHost::isSoundPlaying(int channel)
{
    bool playing = false;
    bool ok = callSoundService("isSoundPlaying", "(I)Z", [&](StaticMethod& m) {
        playing = m.env->CallStaticBooleanMethod(m.classRef, m.method, static_cast<jint>(channel)) == JNI_TRUE;
    });
    return ok && playing;
}

void JniHost::stopSoundWithFadeTime(int channel, float fadeSeconds)
{
    callSoundService("stopSoundWithFadeTime", "(IF)V", [&](StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(channel), static_cast<jfloat>(fadeSeconds));
    });
}

void JniHost::pauseSound(int channel)
{
    // The wrapper's result is dropped, as in the other sound commands, so the caller is not told
    // about a failure.
    callSoundService("pauseSoundMusic", "(I)V", [&](StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(channel));
    });
}

void JniHost::resumeSound(int channel)
{
    callSoundService("resumeSoundMusic", "(I)V", [&](StaticMethod& m) {
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jint>(channel));
    });
}

// Does the wrappers' steps by hand because the method sits on the EffectPlayer class, which
// neither wrapper looks up.
void JniHost::playEffect(const std::string& path, float volume)
{
    StaticMethod m;
    if (!findStaticMethod(m, hostClassPath("EffectPlayer"), "playEffect", "(Ljava/lang/String;F)V")) return;
    {
        // The inner block ends the string's scope before the exception is cleared and the class
        // reference dropped, the same order the wrappers get from their lambdas.
        LocalRef s(m.env, newHostString(m.env, path));
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jstring>(s.get()), static_cast<jfloat>(volume));
    }
    clearException(m.env);
    m.env->DeleteLocalRef(m.classRef);
}

} // namespace host::jni
