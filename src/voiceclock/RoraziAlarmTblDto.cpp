/*
 * Holds one stored alarm as values copied in together by createWithCopy(). The repeat days stay in
 * their text form and are decoded on each request.
 */
#include "voiceclock/RoraziAlarmTblDto.hpp"

// Five ints stand in a row at the start, so the compiler will not notice two that are swapped; the
// order must match initWithCopy().
engine::RefPtr<RoraziAlarmTblDto> RoraziAlarmTblDto::createWithCopy(int alarmId, int enabled, int hour, int minutes,
                                                                    int snooze, const std::string& daysOfWeek,
                                                                    int alertId, int vibrate,
                                                                    const std::string& soundFileName,
                                                                    const std::string& alertMessage)
{
    return engine::adoptIfInit(new RoraziAlarmTblDto(), &RoraziAlarmTblDto::initWithCopy, alarmId, enabled, hour,
                               minutes, snooze, daysOfWeek, alertId, vibrate, soundFileName, alertMessage);
}

bool RoraziAlarmTblDto::initWithCopy(int alarmId, int enabled, int hour, int minutes, int snooze,
                                     const std::string& daysOfWeek, int alertId, int vibrate,
                                     const std::string& soundFileName, const std::string& alertMessage)
{
    m_alarmId = alarmId;
    m_enabled = enabled;
    m_hour = hour;
    m_minutes = minutes;
    m_snooze = snooze;
    m_daysOfWeek = daysOfWeek;
    m_alertId = alertId;
    m_vibrate = vibrate;
    // Not taken from the caller: a new object starts as not deleted.
    m_deleteFlag = false;
    m_soundFileName = soundFileName;
    m_alertMessage = alertMessage;
    return true;
}

std::vector<bool> RoraziAlarmTblDto::getAlarmDaysOfWeek() const
{
    std::vector<bool> days(7, false);
    // The result has seven entries whatever the length of the text. Only '1' sets a day, missing
    // characters leave it false and characters after the seventh are ignored: "0100" sets index 1
    // alone.
    for (std::size_t i = 0; i < days.size() && i < m_daysOfWeek.size(); ++i) days[i] = m_daysOfWeek[i] == '1';
    return days;
}
