/*
 * Turns the game's sound calls into requests to the current host and passes the host's reports to
 * the delegate set on the channel. init() makes this engine the manager's current one, without
 * which no report arrives, and the destructor withdraws it. The delegate table is guarded by the
 * recursive mutex; the play, volume, pause, resume and stop calls do not take it and pass the
 * channel number on unchecked.
 */
#include "app/bridge/SoundEngine.hpp"

#include "app/bridge/SoundEngineDelegate.hpp"
#include "app/bridge/SoundEngineManager.hpp"
#include "engine/base/Log.hpp"
#include "host/Host.hpp"

namespace {
host::Host* hostFor(const char* what)
{
    host::Host* h = host::Host::current();
    if (!h) engine::log("[Error] -- no host for SoundEngine::%s, nothing done", what);
    return h;
}
} // namespace

engine::RefPtr<SoundEngine> SoundEngine::create() { return engine::makeRef<SoundEngine>(); }

bool SoundEngine::init()
{
    // Replaces whichever engine was current before; from here on the manager sends its reports to
    // this one.
    SoundEngineManager::sharedSoundEngineManager()->setSoundEngine(this);
    return true;
}

// removeSoundEngine() compares pointers, so an engine that was already replaced leaves its
// successor registered.
SoundEngine::~SoundEngine() { SoundEngineManager::sharedSoundEngineManager()->removeSoundEngine(this); }

void SoundEngine::setDelegate(int channel, SoundEngineDelegate* delegate)
{
    if (delegate)
        engine::log("SoundEngine::setDelegate : %d", channel);
    else
        engine::log("SoundEngine::setDelegate : NULL %d", channel);
    // Channels 0 to 3 have a slot. A call with -1 or 4 is logged above and then ignored, which
    // keeps the index inside the array.
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    m_delegates[static_cast<std::size_t>(channel)] = delegate;
}

SoundEngineDelegate* SoundEngine::getSoundEngineDelegate(int channel)
{
    if (!isChannel(channel)) return nullptr;
    std::lock_guard lock(m_mutex);
    return m_delegates[static_cast<std::size_t>(channel)];
}

void SoundEngine::removeDelegate(SoundEngineDelegate* delegate)
{
    std::lock_guard lock(m_mutex);
    // One delegate may be set on several channels, so the loop does not end at the first match.
    for (auto& d : m_delegates)
        if (d == delegate) d = nullptr;
}

void SoundEngine::playWithContentsOfFile(int channel, const std::string& path, float volume, float fadeSeconds,
                                         unsigned long loopStartSample, unsigned long loopEndSample, bool loop,
                                         bool buffer)
{
    // Written before the host is looked up, so the request shows in the log even when nothing is
    // played.
    engine::log("playSoundJNI - pType:%d loop:%d vol:%1.3f fadeTime:%f loopStartFrame:%lu loopEndFrame:%lu loop%d "
                "buffer:%d",
                channel, loop ? 1 : 0, volume, fadeSeconds, loopStartSample, loopEndSample, loop ? 1 : 0,
                buffer ? 1 : 0);
    host::Host* h = hostFor("playWithContentsOfFile");
    if (!h) return;
    host::SoundRequest request;
    request.channel = channel;
    request.path = path;
    request.volume = volume;
    request.fadeInSeconds = fadeSeconds;
    request.loopStartSample = loopStartSample;
    request.loopEndSample = loopEndSample;
    request.loop = loop;
    request.buffer = buffer;
    h->playSound(request);
}

void SoundEngine::setVolume(int channel, float volume)
{
    if (host::Host* h = hostFor("setVolume")) h->setSoundVolume(channel, volume);
}

bool SoundEngine::isPlaying(int channel)
{
    host::Host* h = hostFor("isPlaying");
    // False means either that the host reports no sound playing or that there is no host; only the
    // log tells them apart.
    return h && h->isSoundPlaying(channel);
}

void SoundEngine::stopWithFadeTime(int channel, float fadeSeconds)
{
    if (host::Host* h = hostFor("stopWithFadeTime")) h->stopSoundWithFadeTime(channel, fadeSeconds);
}

void SoundEngine::pause(int channel)
{
    if (host::Host* h = hostFor("pause")) h->pauseSound(channel);
}

void SoundEngine::resume(int channel)
{
    if (host::Host* h = hostFor("resume")) h->resumeSound(channel);
}

void SoundEngine::soundDidFinishPlaying(int channel)
{
    // Held through the callback, so a removeDelegate() call on another thread waits until the
    // callback returns. getSoundEngineDelegate() locks again on this thread, which needs the mutex
    // to be recursive.
    std::lock_guard lock(m_mutex);
    if (SoundEngineDelegate* delegate = getSoundEngineDelegate(channel)) delegate->soundEngineDidStoped(this, channel);
}

void SoundEngine::soundInToSound(int channel)
{
    // An empty slot and a channel outside 0 to 3 both give null here, and the report is dropped.
    if (SoundEngineDelegate* delegate = getSoundEngineDelegate(channel)) delegate->soundEngineInToSound(this, channel);
}

void SoundEngine::soundOutOfSound(int channel)
{
    if (SoundEngineDelegate* delegate = getSoundEngineDelegate(channel)) delegate->soundEngineOutOfSound(this, channel);
}
