// HostEntryPoints: the system's side of the host's completions (the phone host's native
// methods). attach() makes a host current and routes its reports to the bridge singletons.
// The alarm list reload needs the voice clock's screen, which installs its handler here.
//
// A phone host may ask for the reload on a thread of its own; the reload touches the scene, so it
// waits for the engine thread (the one that draws the frames) and runs before its next frame.
#pragma once

#include "host/Host.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class HostEntryPoints : public host::HostListener {
public:
    static HostEntryPoints* shared();

    // Makes `host` current (null detaches) and routes its reports here.
    static void attach(host::Host* host);

    // nativeReloadAlarmList: the alarm list on screen reloads its rows.
    void setReloadAlarmListHandler(std::function<void()> handler) { m_reloadAlarmList = std::move(handler); }

    // On the engine thread, before each frame: the calling thread is the engine thread from now
    // on, and a reload a host thread asked for since the last frame runs (several run once).
    void beginFrame();

    void hostSoundDidFinish(int channel) override;
    void hostSoundInToSound(int channel) override;
    void hostSoundOutOfSound(int channel) override;
    void hostMovieDidFinish() override;
    void hostTextEntryDidFinish(const std::string& text) override;
    void hostPostDidSucceed() override;
    void hostAlarmsDidChange() override;

private:
    // True when the caller may run scene code now: it is the engine thread, or no frame has
    // been drawn yet (nothing is on screen to race with).
    bool onEngineThread();

    std::function<void()> m_reloadAlarmList;
    std::mutex m_mutex;
    std::optional<std::thread::id> m_engineThread;
    bool m_reloadQueued = false;
};
