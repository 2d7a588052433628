// RoraziAlamSettingScreen: the alarm editor for a new alarm (id 0) or a stored one: six rows
// (on/off, time, repeat days, snooze, voice, vibration), done and cancel. The time, repeat and
// snooze rows open their dialogs over the editor; the voice row pushes the character picker, so
// the editor keeps its unsaved values while the player picks. The chosen voice travels through
// "TemporaryCharacterId" and "TemporarySoundId": written on the first entry, read on every later
// one. Done stores the alarm and tells the host; a save that stores nothing (a failed insert, a
// row deleted meanwhile) tells the host nothing and says so, and the editor stays as it was.
#pragma once

#include "voiceclock/RoraziBaseScreen.hpp"

#include <string>
#include <vector>

class RoraziAlarmTimeDialog;
class RoraziAlarmWeekDialog;
class RoraziAlarmSnoozDialog;
class RoraziSwitch;

class RoraziAlamSettingScreen : public RoraziBaseScreen {
public:
    enum Tag {
        kTagEnabledRow = 0,
        kTagEnabledSwitch = 2,
        kTagVibrateSwitch = 3,
        kTagTimeRow = 4,
        kTagTimeText = 5,
        kTagRepeatRow = 6,
        kTagSnoozeRow = 7,
        kTagSoundRow = 8,
        kTagVibrateRow = 9,
        kTagWeekText = 11,
        kTagSoundText = 14,
        kTagSnoozeText = 16,
        kTagRowMenu = 20,
        kTagButtonMenu = 21,
        kTagDoneButton = 22,
        kTagCancelButton = 23,
    };
    static constexpr int kDialogZ = 12;
    static constexpr float kRowScale = 0.5f, kButtonScale = 0.375f;
    static constexpr const char* kSaveFailedMessage = "アラームを保存できませんでした";

    static engine::RefPtr<engine::Scene> scene(int alarmId);
    static engine::RefPtr<RoraziAlamSettingScreen> create(int alarmId);
    bool init(int alarmId);
    void onEnter() override;

    void onClickSet(engine::MenuItem* button);
    void onClickCancel(engine::MenuItem* button);
    void onClickAlarmTime(engine::MenuItem* row);
    void onClickRepeat(engine::MenuItem* row);
    void onClickSnooz(engine::MenuItem* row);
    void onClickSound(engine::MenuItem* row);
    void onAlarmTime(RoraziAlarmTimeDialog* dialog);
    void onAlarmWeek(RoraziAlarmWeekDialog* dialog);
    void onAlarmSnooz(RoraziAlarmSnoozDialog* dialog);
    void onAlarmSnoozCancel(RoraziAlarmSnoozDialog* dialog);

    bool isNewAlarm() const { return m_alarmId == 0; }
    int getAlarmId() const { return m_alarmId; }
    int getHour() const { return m_hour; }
    int getMinutes() const { return m_minutes; }
    int getSnooze() const { return m_snooze; }
    int getVoiceId() const { return m_voiceId; }
    const std::vector<bool>& getDays() const { return m_days; }
    // Seven '0'/'1' digits, Monday first; "0000000" when the days were never set.
    std::string getDaysOfWeek() const;
    // The set days' names, or "なし".
    std::string getWeekString() const;
    // The text of a row's value (tags 5, 11, 14, 16), for tests.
    std::string getRowText(int tag) const;
    RoraziSwitch* getSwitch(int tag) const;
    engine::MenuItem* getRow(int tag) const;
    engine::MenuItem* getButton(int tag) const;

protected:
    RoraziAlamSettingScreen();

private:
    void buildRows();
    void setRowText(int tag, const std::string& text);
    void openDialog(engine::Node* dialog);
    std::string soundRowText() const;
    void showSaveFailure();

    int m_alarmId = 0;
    int m_enabled = 1;
    int m_hour = 0;
    int m_minutes = 0;
    int m_snooze = 1;
    int m_voiceId = 1;
    int m_vibrate = 1;
    int m_characterIndex = 0;
    std::vector<bool> m_days;
    bool m_firstEntry = true;
};
