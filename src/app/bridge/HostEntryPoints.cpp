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

void HostEntryPoints::hostAlarmsDidChange()
{
    // The alarm list screen reloads itself when it is showing (it installs this handler).
    if (m_reloadAlarmList) m_reloadAlarmList();
}
