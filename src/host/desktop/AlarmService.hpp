// AlarmService: the desktop's alarms. The game tells it which alarm id was saved or deleted; the
// record itself is read from the voice clock's database ("databases/ovg_mirav.db" in the writable
// directory, its own connection, bound values, a busy timeout). Scheduled alarms (id, next ring,
// snoozed) are kept in "alarm_schedule.txt" beside it, written whole on every change.
//
// Time is local time through engine::Clock, so --clock drives the alarms as it drives the game.
// A ring is the next HH:MM on a day set in the seven flags (Monday first), or the next HH:MM at
// all for "0000000"; it is computed from the calendar fields, so a daylight-saving change moves
// a ring by the change and never drops a day.
//
// Desktop alarms ring only while the program runs. At start the schedule is rebuilt from the file
// and the database (vanished or switched-off rows dropped) and each ring missed while closed is
// reported once. A ring plays the alarm's voice through the player it is given (never the game's
// channels), again after a pause whenever it ends, for up to a minute; then it snoozes when the
// alarm has a snooze, else stops. A one-shot alarm that has rung (or was missed) is switched off
// in the database and the reload entry runs, so a list on screen shows it off.
//
// update() runs every frame and only compares the clock with the earliest ring it remembers;
// the database is read only when a ring is due.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

class AlarmService {
public:
    static constexpr const char* kDatabaseFile = "databases/ovg_mirav.db";
    static constexpr const char* kScheduleFile = "alarm_schedule.txt";
    static constexpr const char* kFallbackSound = "sound/sesy/SESY000.sg";
    static constexpr const char* kVoiceFolder = "sound/voice/rorazi/";
    static constexpr int kRingSeconds = 60;
    static constexpr int kPauseSeconds = 2;
    static constexpr int kSnoozeStepMinutes = 5;
    static constexpr int kBusyTimeoutMilliseconds = 3000;

    // One stored alarm, with its values brought into range.
    struct Alarm {
        int id = 0;
        bool enabled = false;
        int hour = 0, minutes = 0;
        int snooze = 0;                 // 0 none, 1..6 = 5..30 minutes
        std::string days = "0000000";   // Monday first
        bool vibrate = false;
        std::string soundFile;          // empty: the voice was in no talk list
        std::string message;
        bool isOneShot() const { return days == "0000000"; }
        int snoozeMinutes() const { return snooze * kSnoozeStepMinutes; }
    };
    struct Entry {
        std::time_t nextRing = 0;
        bool snoozed = false;
    };
    // What the host does for the service.
    struct Player {
        std::function<void(const std::string& path)> play;
        std::function<void()> silence;
        std::function<bool()> isSounding;
        std::function<void()> reloadList;                         // the game's reload entry
        std::function<void(const std::string& message)> tellMissed;   // a native dialog
    };

    void setWritableDirectory(const std::string& dir) { m_dir = dir; }
    void setPlayer(Player player) { m_player = std::move(player); }

    // Rebuilds the schedule from the file and the database and reports missed rings.
    void start();
    void add(int alarmId);
    void remove(int alarmId);
    void update();
    void stop();
    void snooze();

    bool isScheduled(int alarmId) const { return m_schedule.count(alarmId) != 0; }
    std::optional<Entry> entry(int alarmId) const;
    const std::optional<Alarm>& ringing() const { return m_ringing; }
    // How often the database was read (the benchmark keeps frames free of it).
    int databaseReads() const { return m_databaseReads; }

    // The first ring strictly after `after` for these days and time.
    static std::time_t nextRing(const Alarm& alarm, std::time_t after);
    // "HH:MM".
    static std::string timeText(const Alarm& alarm);

private:
    std::optional<Alarm> readAlarm(int alarmId);
    void switchOff(int alarmId);
    void schedule(const Alarm& alarm, std::time_t after);
    void ring(const Alarm& alarm);
    void endRing(bool snoozed);
    void saveSchedule() const;
    std::map<int, Entry> loadSchedule() const;
    void recomputeEarliest();
    std::string path(const char* name) const { return m_dir + "/" + name; }

    std::string m_dir = ".";
    Player m_player;
    std::map<int, Entry> m_schedule;
    std::time_t m_earliest = 0;   // 0: nothing scheduled
    std::optional<Alarm> m_ringing;
    std::time_t m_ringStarted = 0;
    std::time_t m_silentSince = 0;
    int m_databaseReads = 0;
};

} // namespace host
