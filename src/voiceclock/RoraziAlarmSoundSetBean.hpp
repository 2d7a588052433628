// RoraziAlarmSoundSetBean: one row of the alarm's voice picker: the voice, its length, the file
// it plays, its title, and whether it is playing now and is the alarm's chosen voice.
#pragma once

#include "engine/base/Ref.hpp"

#include <string>

class RoraziAlarmSoundSetBean : public engine::Ref {
public:
    static engine::RefPtr<RoraziAlarmSoundSetBean> createWithCopy(int soundId, int soundTime, const std::string& title,
                                                                  const std::string& fileName, bool playing,
                                                                  bool selected)
    {
        auto bean = engine::RefPtr<RoraziAlarmSoundSetBean>::adopt(new RoraziAlarmSoundSetBean());
        bean->m_soundId = soundId;
        bean->m_soundTime = soundTime;
        bean->m_title = title;
        bean->m_fileName = fileName;
        bean->m_playing = playing;
        bean->m_selected = selected;
        return bean;
    }

    int getSoundId() const { return m_soundId; }
    int getSoundTime() const { return m_soundTime; }
    const std::string& getFileName() const { return m_fileName; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    bool isPlay() const { return m_playing; }
    void setPlayFlg(bool playing) { m_playing = playing; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

private:
    RoraziAlarmSoundSetBean() = default;
    int m_soundId = 0;
    int m_soundTime = 0;
    std::string m_fileName;
    std::string m_title;
    bool m_playing = false;
    bool m_selected = false;
};
