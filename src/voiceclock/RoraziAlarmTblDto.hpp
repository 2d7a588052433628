// RoraziAlarmTblDto: one row of ch_alarm_tbl in memory, as the alarm screens edit it.
// The alarm id is 0 until the row is stored. The delete flag marks the row in the delete screen
// and is never stored. Days of week: seven '0'/'1' characters, Monday first, Sunday last.
#pragma once

#include "engine/base/Ref.hpp"

#include <string>
#include <vector>

class RoraziAlarmTblDto : public engine::Ref {
public:
    static engine::RefPtr<RoraziAlarmTblDto> createWithCopy(int alarmId, int enabled, int hour, int minutes,
                                                            int snooze, const std::string& daysOfWeek, int alertId,
                                                            int vibrate, const std::string& soundFileName,
                                                            const std::string& alertMessage);
    bool initWithCopy(int alarmId, int enabled, int hour, int minutes, int snooze, const std::string& daysOfWeek,
                      int alertId, int vibrate, const std::string& soundFileName, const std::string& alertMessage);

    int getAlarmId() const { return m_alarmId; }

    void setAlaramEnabled(int enabled) { m_enabled = enabled; }
    int getAlaramEnabled() const { return m_enabled; }
    bool isAlaramEnabled() const { return m_enabled == 1; }

    void setAlarmHour(int hour) { m_hour = hour; }
    int getAlarmHour() const { return m_hour; }
    void setAlarmMinutes(int minutes) { m_minutes = minutes; }
    int getAlarmMinutes() const { return m_minutes; }
    // 0 to 6: none, 5, 10, 15, 20, 25, 30 minutes.
    void setAlarmSnooze(int snooze) { m_snooze = snooze; }
    int getAlarmSnooze() const { return m_snooze; }

    const std::string& getAlarmWeek() const { return m_daysOfWeek; }
    // Seven booleans, element i true when character i is '1'; a short string reads as unset days.
    std::vector<bool> getAlarmDaysOfWeek() const;

    void setAlertId(int alertId) { m_alertId = alertId; }
    int getAlertId() const { return m_alertId; }

    void setAlarmVibrate(int vibrate) { m_vibrate = vibrate; }
    int getAlarmVibrate() const { return m_vibrate; }
    bool isAlarmVibrate() const { return m_vibrate == 1; }

    void setDeleteFlg(int flag) { m_deleteFlag = flag != 0; }
    bool isDeleteFlg() const { return m_deleteFlag; }

    void setSoundFileName(const std::string& name) { m_soundFileName = name; }
    const std::string& getSoundFileName() const { return m_soundFileName; }
    void setAlertMessage(const std::string& message) { m_alertMessage = message; }
    const std::string& getAlertMessage() const { return m_alertMessage; }

private:
    int m_alarmId = 0;
    int m_enabled = 0;
    int m_hour = 0;
    int m_minutes = 0;
    int m_snooze = 0;
    std::string m_daysOfWeek;
    int m_alertId = 0;
    int m_vibrate = 0;
    bool m_deleteFlag = false;
    std::string m_soundFileName;
    std::string m_alertMessage;
};
