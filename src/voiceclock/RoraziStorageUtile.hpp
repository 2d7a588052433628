// RoraziStorageUtile: the voice clock's SQLite database "ovg_mirav.db" in "databases/" of the
// writable directory: the play history of the talk voices and the alarms.
// Every function that does not take a connection opens its own and closes it before returning;
// the voice draw passes one connection through its steps. The host's alarm service may open the
// same file at any time, so connections wait (busy timeout) rather than drop a write.
// Values reach SQL only through bound parameters. Failures log and give the empty result
// (0, an empty list, no record); nothing throws.
//
//   ch_play_history_tbl  _id (row), play_id (voice id, unique), chara_id (character index),
//                        play_cnt (draws since the daily reset), effective (0 none, 1 any time,
//                        2 current time class, +1 season), lot (1 = in the current draw),
//                        json_index (position in the character's talk list)
//   ch_alarm_tbl         alarm_id (from 1, never reused), alaram_enabled, alarm_hour,
//                        alarm_minutes, alarm_snooze, alarm_days_of_week ('0'/'1' x 7, Monday
//                        first), alert_id (voice id), alaram_vibrate, sound_file_name, alert_message
#pragma once

#include "engine/base/Ref.hpp"
#include "voiceclock/RoraziAlarmTblDto.hpp"

#include <string>
#include <vector>

struct sqlite3;
class JsonList;

class RoraziStorageUtile {
public:
    static constexpr const char* kDatabaseFileName = "ovg_mirav.db";
    static constexpr const char* kDatabaseVersionKey = "database_version_key";
    static constexpr int kDatabaseVersion = 3;
    // How long a statement waits for the host's reader to let go of the file.
    static constexpr int kBusyTimeoutMilliseconds = 3000;

    // One open connection for the length of a scope (a call, or one voice draw).
    class Connection {
    public:
        Connection();
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        sqlite3* get() const { return m_db; }
        explicit operator bool() const { return m_db != nullptr; }
        int openResult() const { return m_openResult; }

    private:
        sqlite3* m_db = nullptr;
        int m_openResult = 0;
    };

    // The full path of a database file: writable directory + "databases/" + name.
    static std::string databasePath(const std::string& fileName);
    // Opens (creating the file and its directory when missing); returns the SQLite result code.
    // On failure *db is null.
    static int sqliteOpen(sqlite3** db, const std::string& fileName);

    // Creates or upgrades the tables to the current version; run once per start. The tables
    // decide: current ones are kept whatever the version key says (a lost user-defaults file
    // costs nothing), missing ones are created, and only a stored older version or tables
    // without this version's columns are dropped and built again.
    static void sqlliteCreateTable();
    static void sqlliteDropTable(sqlite3* db);

    // One row per list entry, in one transaction: an entry whose voice id is already stored is
    // skipped with a log line; any other failure leaves the table as it was.
    static void insertChPlayHistoryTbl(int characterIndex, const JsonList& talkList);
    static int selectCountForKey(int characterIndex);
    static int selectCountChPlayHistoryTbl(int characterIndex);

    // Steps of the voice draw, on the draw's connection.
    static int selectMinPlayCntChPlayHistoryTbl(sqlite3* db);
    // json_index of the rows with `playCount` plays in the draw that share the highest effective.
    static std::vector<int> selectChPlayHistoryTbl(sqlite3* db, int playCount);
    static void updateAllEffectiveChPlayHistoryTbl(sqlite3* db);
    // Returns the number of rows changed, or -1 when the statement failed.
    static int updateEffectiveChPlayHistoryTbl(sqlite3* db, int voiceId, int effective, int lot);
    static void updatePlayCntChPlayHistoryTbl(sqlite3* db, int voiceId);
    static void clearPlayCntChPlayHistoryTbl();

    // Returns the new alarm id, 0 on failure.
    static int insertChAlarmTbl(const RoraziAlarmTblDto* record);
    // Returns the number of rows changed: 0 when the statement failed or the alarm is gone.
    static int updateChAlarmTbl(const RoraziAlarmTblDto* record);
    static int selectCountChAlarmTbl();
    static std::vector<engine::RefPtr<RoraziAlarmTblDto>> selectChAlarmTblAll();
    // The alarm with that id, or null.
    static engine::RefPtr<RoraziAlarmTblDto> selectAlarmTblAll(int alarmId);
    // Deletes the rows of the records whose delete flag is set and tells the host about each.
    static void selectDelete(const std::vector<engine::RefPtr<RoraziAlarmTblDto>>& records);
};
