// HostEntryPoints: the system's side of the host's completions (the phone host's native
// methods). attach() makes a host current and routes its reports to the bridge singletons.
// The alarm list reload needs the voice clock's screen, which installs its handler here.
#pragma once

#include "host/Host.hpp"

#include <functional>

class HostEntryPoints : public host::HostListener {
public:
    static HostEntryPoints* shared();

    // Makes `host` current (null detaches) and routes its reports here.
    static void attach(host::Host* host);

    // nativeReloadAlarmList: the alarm list on screen reloads its rows.
    void setReloadAlarmListHandler(std::function<void()> handler) { m_reloadAlarmList = std::move(handler); }

    void hostSoundDidFinish(int channel) override;
    void hostSoundInToSound(int channel) override;
    void hostSoundOutOfSound(int channel) override;
    void hostMovieDidFinish() override;
    void hostTextEntryDidFinish(const std::string& text) override;
    void hostPostDidSucceed() override;
    void hostAlarmsDidChange() override;

private:
    std::function<void()> m_reloadAlarmList;
};
