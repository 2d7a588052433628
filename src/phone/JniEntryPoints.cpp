// The phone host's way in: the library-load entry and the native methods of the host classes.
// Their C-linkage names come from the host package (HostPackage.hpp). Each one hands its
// report to the game through HostEntryPoints; the host calls them on its rendering thread, except
// the alarm list reload, which may come from any thread and waits for the next frame.
//
// The host's GL renderer is the class "MiravRenderer" of the host package: it calls
// nativeInit(width, height) each time its surface is created, with its GL context current on
// its rendering thread, and nativeRender() once per frame after that on the same thread.
#include "app/bridge/HostEntryPoints.hpp"
#include "app/frame/AppEntries.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "host/jni/HostPackage.hpp"
#include "host/jni/JniHost.hpp"
#include "host/jni/JniSupport.hpp"
#include "phone/HostSurfaceContext.hpp"

#include <jni.h>

namespace {
host::jni::JniHost& phoneHost()
{
    static host::jni::JniHost h;
    return h;
}

HostSurfaceContext& hostSurface()
{
    static HostSurfaceContext surface;
    return surface;
}

host::HostListener* listener() { return HostEntryPoints::shared(); }
} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    host::jni::storeJavaVM(vm);
    HostEntryPoints::attach(&phoneHost());
    return applicationDidLoadLibrary(vm);
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(MiravRenderer, nativeInit)(JNIEnv*, jclass, jint width, jint height)
{
    engine::GLView::shared().setContext(&hostSurface());
    HostEntryPoints::shared()->beginFrame();
    nativeInit(width, height);
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(MiravRenderer, nativeRender)(JNIEnv*, jclass)
{
    HostEntryPoints::shared()->beginFrame();
    engine::Director::shared().mainLoop();
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(Mirav, nativeSoundFinishPlaying)(JNIEnv*, jclass, jint channel)
{
    listener()->hostSoundDidFinish(channel);
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(Mirav, nativeSoundInToSound)(JNIEnv*, jclass, jint channel)
{
    listener()->hostSoundInToSound(channel);
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(Mirav, nativeSoundOutOfSound)(JNIEnv*, jclass, jint channel)
{
    listener()->hostSoundOutOfSound(channel);
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(Mirav, nativeReloadAlarmList)(JNIEnv*, jclass) { listener()->hostAlarmsDidChange(); }

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(Mirav, nativeRefreshEventScene)(JNIEnv*, jclass)
{
    nativeRefreshEventScene();
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(NativeVideoListener, nativeMovieFinishPlaying)(JNIEnv*, jobject)
{
    listener()->hostMovieDidFinish();
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(EditTextActivity, nativeEditTextFinish)(JNIEnv* env, jobject, jstring text)
{
    listener()->hostTextEntryDidFinish(host::jni::fromHostString(env, text).value_or(std::string()));
}

JNIEXPORT void JNICALL MIRAV_JNI_ENTRY(EditActivity, successTweet)(JNIEnv*, jobject) { listener()->hostPostDidSucceed(); }

} // extern "C"
