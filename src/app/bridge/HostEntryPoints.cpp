/*
 * Receives the host's completion reports and passes them to the shared sound, movie or native
 * manager. The alarm reload alone is tied to a thread: a report from another thread only sets a
 * flag under the mutex, and beginFrame() later takes that flag and runs the handler on the engine
 * thread.
 */
#include "app/bridge/HostEntryPoints.hpp"

#include "app/bridge/MovieEngineManager.hpp"
#include "app/bridge/NativeManager.hpp"
#include "app/bridge/SoundEngineManager.hpp"

HostEntryPoints* HostEntryPoints::shared()
{
    static HostEntryPoints entries;
    return &entries;
}

void HostEntryPoints::attach(host::Host* host)
{
    // The outgoing host loses its listener first, so its late reports no longer arrive here.
    // Attaching the same host again skips this step.
    if (host::Host* previous = host::Host::current(); previous && previous != host) previous->setListener(nullptr);
    host::Host::setCurrent(host);
    if (host) host->setListener(shared());
}

void HostEntryPoints::hostSoundDidFinish(int channel)
{
    SoundEngineManager::sharedSoundEngineManager()->soundDidFinishPlaying(channel);
}

void HostEntryPoints::hostSoundInToSound(int channel)
{
    SoundEngineManager::sharedSoundEngineManager()->soundInToSound(channel);
}

void HostEntryPoints::hostSoundOutOfSound(int channel)
{
    SoundEngineManager::sharedSoundEngineManager()->soundOutOfSound(channel);
}

void HostEntryPoints::hostMovieDidFinish() { MovieEngineManager::sharedMovieEngineManager()->movieFinishPlay(); }

void HostEntryPoints::hostTextEntryDidFinish(const std::string& text)
{
    NativeManager::sharedNativeManager()->finishTextField(text);
}

void HostEntryPoints::hostPostDidSucceed() { NativeManager::sharedNativeManager()->finishTwitter(); }

bool HostEntryPoints::onEngineThread()
{
    std::lock_guard lock(m_mutex);
    return !m_engineThread || *m_engineThread == std::this_thread::get_id();
}

void HostEntryPoints::beginFrame()
{
    bool reload = false;
    {
        std::lock_guard lock(m_mutex);
        m_engineThread = std::this_thread::get_id();
        // Reads and clears the flag in one step under the lock: three requests since the last
        // frame give one reload.
        std::swap(reload, m_reloadQueued);
    }
    // Called after the lock is released, because hostAlarmsDidChange() locks m_mutex again through
    // onEngineThread() and this mutex is not recursive.
    if (reload) hostAlarmsDidChange();
}

void HostEntryPoints::hostAlarmsDidChange()
{
    if (!onEngineThread()) {
        std::lock_guard lock(m_mutex);
        m_reloadQueued = true;
        return;
    }
    // The alarm list screen reloads itself when it is showing (it installs this handler).
    if (m_reloadAlarmList) m_reloadAlarmList();
}
