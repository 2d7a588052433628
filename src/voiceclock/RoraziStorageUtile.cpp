/*
 * Keeps the voice clock's play history and alarms in one SQLite file and turns rows into counts,
 * index lists or alarm records. Database calls without an sqlite3* argument open a Connection for
 * their own duration; the steps of a voice draw use the one the caller passes in. A connection
 * that failed to open makes its statements inert, so reads then give 0, null or an empty list.
 * sqlliteCreateTable() must have brought the tables up to date before the other queries can work.
 * In a draw, rows have to be marked with lot = 1 before the minimum and candidate queries can find
 * them.
 */
#include "voiceclock/RoraziStorageUtile.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "voiceclock/JsonList.hpp"

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// play_id is unique across the whole table, not per character, so filling one character's list can
// meet an id stored for another. The fill does not set lot, so a new row starts at 0 and is no
// candidate until it is marked.
const char* const kCreatePlayHistory =
    "CREATE TABLE ch_play_history_tbl ("
    "_id integer default 0 not null unique primary key autoincrement, "
    "play_id integer default 0 not null unique, "
    "chara_id integer default 0, "
    "play_cnt integer default 0, "
    "effective integer default 0, "
    "lot integer default 0, "
    "json_index integer default 0)";

// An integer primary key is SQLite's rowid under another name. Autoincrement counts from 1 and
// does not hand out the id of a deleted row again, which leaves 0 free to mean "no alarm".
const char* const kCreateAlarm =
    "CREATE TABLE ch_alarm_tbl ("
    "alarm_id integer not null unique primary key autoincrement, "
    "alaram_enabled integer default 0, "
    "alarm_hour integer default 0, "
    "alarm_minutes integer default 0, "
    "alarm_snooze integer default 0, "
    "alarm_days_of_week text default '0000000', "
    "alert_id integer default 0, "
    "alaram_vibrate integer default 0, "
    "sound_file_name text, "
    "alert_message text)";

const char* const kPlayHistoryTable = "ch_play_history_tbl";
const char* const kAlarmTable = "ch_alarm_tbl";
// These names must agree with kCreatePlayHistory. A name listed here but absent there would make a
// freshly created table count as Older, and each run of sqlliteCreateTable() would drop both
// tables with their data.
const std::vector<std::string> kPlayHistoryColumns = {"_id",    "play_id", "chara_id", "play_cnt",
                                                      "effective", "lot",  "json_index"};
// The same rule ties this list to kCreateAlarm. Here the order is free, since tableShape() looks
// names up.
const std::vector<std::string> kAlarmColumnNames = {
    "alarm_id", "alaram_enabled",  "alarm_hour",    "alarm_minutes",   "alarm_snooze",
    "alarm_days_of_week", "alert_id", "alaram_vibrate", "sound_file_name", "alert_message"};

// Here the order matters: alarmFromRow() reads by position, from alarm_id at 0 to alert_message at
// 9. A column added in the middle shifts the numbers after it.
const char* const kAlarmColumns =
    "alarm_id, alaram_enabled, alarm_hour, alarm_minutes, alarm_snooze, alarm_days_of_week, alert_id, "
    "alaram_vibrate, sound_file_name, alert_message";

// One prepared statement; finalized when it leaves scope. A statement on a null connection, or
// one that fails to prepare, is inert: binds do nothing and step() reports SQLITE_MISUSE.
class Statement {
public:
    // `expectFailure`: a statement that may fail to prepare in normal use (dropping a table that
    // is not there) is not reported.
    Statement(sqlite3* db, const std::string& sql, bool expectFailure = false) : m_db(db)
    {
        if (!db) {
            // m_statement stays null, which is what the other methods test. sqliteOpen() has
            // already logged why there is no connection.
            m_prepareResult = SQLITE_CANTOPEN;
            return;
        }
        m_prepareResult = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr);
        if (m_prepareResult != SQLITE_OK && !expectFailure)
            engine::log("[Error] -- voice clock SQL not prepared (%d: %s): \"%s\", nothing done", m_prepareResult,
                        sqlite3_errmsg(db), sql.c_str());
    }
    // Finalizing a null statement does nothing, so an inert object needs no special case. Copying
    // is disabled because two owners would finalize the same statement twice.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const { return m_statement != nullptr; }
    int prepareResult() const { return m_prepareResult; }

    // Positions count from 1, while the column numbers of columnInt() and columnText() count from
    // 0.
    void bind(int position, int value)
    {
        if (m_statement) sqlite3_bind_int(m_statement, position, value);
    }
    void bind(int position, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not live
        // until step().
        if (m_statement)
            sqlite3_bind_text(m_statement, position, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    // A statement that has been stepped refuses new binds until it is reset. The reset alone keeps
    // the old values, so they are cleared too and cannot carry over into the next row.
    void reset()
    {
        if (!m_statement) return;
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    // Valid only while the last step() returned SQLITE_ROW. There is no null check here, so
    // callers test the step result first.
    int columnInt(int column) const { return sqlite3_column_int(m_statement, column); }
    std::string columnText(int column) const
    {
        // SQL NULL comes back as a null pointer and is read as an empty string. The text is copied
        // because SQLite's pointer does not outlive the next step, reset or finalize.
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }
    // Logs a step result other than a row or the end, with the database's own message.
    void logStepFailure(int result, const char* what) const
    {
        // Without a statement there is no step to report; a failed prepare has its own log line in
        // the constructor. The message belongs to the latest call on the connection, so this has
        // to run before another one replaces it.
        if (result == SQLITE_ROW || result == SQLITE_DONE || !m_statement) return;
        engine::log("[Error] -- voice clock %s failed (%d: %s), nothing changed", what, result, sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_prepareResult = SQLITE_OK;
};

// A statement without a result, run on its own; true when it completed.
bool execute(sqlite3* db, const char* sql, const char* what)
{
    // A null connection needs no check: the step then gives SQLITE_MISUSE and the result is false.
    Statement statement(db, sql);
    int result = statement.step();
    statement.logStepFailure(result, what);
    return result == SQLITE_DONE;
}

// The table statements of the upgrade, logged as the loading step reports them.
bool executeSchemaStatement(sqlite3* db, const char* sql, const char* doneLine, bool expectFailure = false)
{
    Statement statement(db, sql, expectFailure);
    engine::log("SQLステートメント実行結果:%d", statement.prepareResult());
    // Dropping an absent table or creating one that exists fails while being prepared, not while
    // being stepped, so those cases end here.
    if (!statement.isPrepared()) return false;
    int result = statement.step();
    engine::log("DB実行結果:%d", result);
    if (result != SQLITE_DONE) return false;
    engine::log("%s", doneLine);
    return true;
}

enum class TableShape {
    Missing,     // no such table
    Current,     // every column of this version (the host may have added its own)
    Older,       // a column of this version is missing
    Unreadable,  // the database cannot say (not a database, locked past the timeout)
};

// Compares names only, not types or order. A history table without json_index is Older, while one
// with an additional column is still Current.
TableShape tableShape(sqlite3* db, const char* table, const std::vector<std::string>& columns)
{
    Statement info(db, std::string("PRAGMA table_info(") + table + ")");
    if (!info.isPrepared()) return TableShape::Unreadable;
    std::vector<std::string> present;
    int result;
    while ((result = info.step()) == SQLITE_ROW) present.push_back(info.columnText(1));
    // A list cut short by an error must not be compared: the columns not yet read would look
    // missing, and the caller would drop a table that may be complete.
    if (result != SQLITE_DONE) {
        info.logStepFailure(result, "table check");
        return TableShape::Unreadable;
    }
    if (present.empty()) return TableShape::Missing;
    for (const std::string& column : columns)
        if (std::find(present.begin(), present.end(), column) == present.end()) return TableShape::Older;
    return TableShape::Current;
}

engine::RefPtr<RoraziAlarmTblDto> alarmFromRow(const Statement& row)
{
    return RoraziAlarmTblDto::createWithCopy(row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnInt(3),
                                             row.columnInt(4), row.columnText(5), row.columnInt(6), row.columnInt(7),
                                             row.columnText(8), row.columnText(9));
}

// Fills positions 1 to 9 in the order shared by the INSERT and the UPDATE of the alarm table; a
// change here has to be made in both. alarm_id is left out: the insert lets SQLite assign it and
// the update binds it as 10.
void bindAlarmValues(Statement& statement, const RoraziAlarmTblDto& record)
{
    statement.bind(1, record.getAlaramEnabled());
    statement.bind(2, record.getAlarmHour());
    statement.bind(3, record.getAlarmMinutes());
    statement.bind(4, record.getAlarmSnooze());
    statement.bind(5, record.getAlarmWeek());
    statement.bind(6, record.getAlertId());
    statement.bind(7, record.getAlarmVibrate());
    statement.bind(8, record.getSoundFileName());
    statement.bind(9, record.getAlertMessage());
}

std::string alarmValuesText(const RoraziAlarmTblDto& record)
{
    char head[256];
    std::snprintf(head, sizeof head,
                  "alaram_enabled:%d alarm_hour:%d alarm_minutes:%d alarm_snooze:%d alarm_days_of_week:",
                  record.getAlaramEnabled(), record.getAlarmHour(), record.getAlarmMinutes(),
                  record.getAlarmSnooze());
    char middle[128];
    std::snprintf(middle, sizeof middle, " alert_id:%d alaram_vibrate:%d sound_file_name:", record.getAlertId(),
                  record.getAlarmVibrate());
    // The texts are joined as strings outside the fixed buffers, so a long message is not cut off.
    return head + record.getAlarmWeek() + middle + record.getSoundFileName() + " alert_message:" +
           record.getAlertMessage();
}

} // namespace

// When the open fails, m_db stays null and m_openResult holds the SQLite code.
RoraziStorageUtile::Connection::Connection() { m_openResult = sqliteOpen(&m_db, kDatabaseFileName); }

// sqlite3_close refuses a connection that still has open statements. Callers therefore declare the
// Connection before their Statements, which are then destroyed first. Closing a null handle does
// nothing.
RoraziStorageUtile::Connection::~Connection() { sqlite3_close(m_db); }

std::string RoraziStorageUtile::databasePath(const std::string& fileName)
{
    const std::string& writable = engine::FileUtils::shared().writablePath();
    if (writable.empty()) return {};
    // No separator is inserted, so the writable path has to end with one. An empty result means
    // there is no writable directory.
    return writable + "databases/" + fileName;
}

int RoraziStorageUtile::sqliteOpen(sqlite3** db, const std::string& fileName)
{
    *db = nullptr;
    std::string path = databasePath(fileName);
    engine::log("RoraziStorageUtile::sqliteOpen - %s", path.c_str());
    if (path.empty()) {
        engine::log("[Error] -- voice clock database not opened: no writable directory, empty results taken");
        return SQLITE_CANTOPEN;
    }
    // SQLite creates a missing file but not a missing directory.
    engine::FileUtils::shared().createDirectories("databases");
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        engine::log("[Error] -- voice clock database not opened (%d: %s): %s, empty results taken", result,
                    handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result), path.c_str());
        // A failed open can still return a handle, which has to be closed, and only after its
        // message has been read for the log. The caller's pointer stays null.
        sqlite3_close(handle);
        return result;
    }
    // A lock held by another connection is waited for up to this limit before a statement fails as
    // busy.
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
    *db = handle;
    return SQLITE_OK;
}

void RoraziStorageUtile::sqlliteCreateTable()
{
    auto& defaults = engine::UserDefaults::shared();
    // 0 stands for no stored version, as on a first start.
    int version = defaults.getInteger(kDatabaseVersionKey, 0);
    engine::log("DBversion%d", version);

    Connection db;
    if (!db) {
        engine::log("[Error] -- voice clock tables not created: the database did not open, version %d kept, "
                    "tried again on the next start", version);
        return;
    }
    // The tables themselves decide, the key only names an older version: it lives in another
    // file, and losing that file must not cost the alarms and the play history.
    TableShape history = tableShape(db.get(), kPlayHistoryTable, kPlayHistoryColumns);
    // Both tables are examined before anything is changed, so an unreadable one ends the run with
    // the other untouched.
    TableShape alarm = tableShape(db.get(), kAlarmTable, kAlarmColumnNames);
    if (history == TableShape::Unreadable || alarm == TableShape::Unreadable) {
        engine::log("[Error] -- voice clock tables not checked: the database cannot be read, version %d kept, "
                    "the file is left as it is", version);
        return;
    }
    // Either sign is enough, and it costs both tables: a stored version 2 drops them even when
    // their columns are complete, and one Older table takes the Current one with it.
    bool olderVersion = version == 1 || version == 2;
    bool olderTables = history == TableShape::Older || alarm == TableShape::Older;
    if (olderVersion || olderTables) {
        if (olderTables)
            engine::log("voice clock tables lack columns of version %d: an older schema, upgraded", kDatabaseVersion);
        sqlliteDropTable(db.get());
        // Marks both for creation below. If a drop failed, the CREATE fails on the table still
        // there and the version is not stored.
        history = alarm = TableShape::Missing;
    } else if (version != kDatabaseVersion && history == TableShape::Current && alarm == TableShape::Current) {
        engine::log("voice clock version %d stored, but the tables are current: kept as they are, version %d stored",
                    version, kDatabaseVersion);
    } else if (version == kDatabaseVersion && (history == TableShape::Missing || alarm == TableShape::Missing)) {
        // This branch only logs; the creation below goes by the shapes. With the history Missing
        // and the alarms Current, just the history is created and the alarms stay.
        engine::log("[Error] -- voice clock database without its tables, created again");
    }
    bool historyReady = history == TableShape::Current ||
                        executeSchemaStatement(db.get(), kCreatePlayHistory, "CREATE ch_play_history_tbl DONE");
    bool alarmReady =
        alarm == TableShape::Current || executeSchemaStatement(db.get(), kCreateAlarm, "CREATE ch_alarm_tbl DONE");
    // The version is stored only once both tables exist: a start whose open or create failed
    // must leave the upgrade to be tried again.
    if (!historyReady || !alarmReady) {
        engine::log("[Error] -- voice clock tables not all created, version %d kept, tried again on the next start",
                    version);
        return;
    }
    if (version == kDatabaseVersion) return;
    defaults.setInteger(kDatabaseVersionKey, kDatabaseVersion);
    defaults.flush();
}

void RoraziStorageUtile::sqlliteDropTable(sqlite3* db)
{
    // A table that does not exist fails to prepare; that is the normal first start.
    executeSchemaStatement(db, "DROP TABLE ch_play_history_tbl", "DROP ch_play_history_tbl DONE", true);
    executeSchemaStatement(db, "DROP TABLE ch_alarm_tbl", "DROP ch_alarm_tbl DONE", true);
}

void RoraziStorageUtile::insertChPlayHistoryTbl(int characterIndex, const JsonList& talkList)
{
    Connection db;
    if (!db) return;
    // One transaction per list: a crash or a failed write cannot leave a half-filled history,
    // which the row count check of initHistoryData would never complete.
    if (!execute(db.get(), "BEGIN IMMEDIATE", "history fill (begin)")) return;
    bool failed = false;
    {
        // The inner block finalizes the insert before COMMIT or ROLLBACK runs.
        Statement insert(db.get(),
                         "INSERT INTO ch_play_history_tbl (play_id, chara_id, play_cnt, effective, json_index) "
                         "VALUES (?, ?, ?, ?, ?)");
        failed = !insert.isPrepared();
        for (std::size_t i = 0; !failed && i < talkList.size(); ++i) {
            int voiceId = talkList.getInt(i, "id");
            insert.bind(1, voiceId);
            insert.bind(2, characterIndex);
            insert.bind(3, 0);
            insert.bind(4, 0);
            // The entry's position in the talk list is stored, and selectChPlayHistoryTbl() later
            // returns it. A skipped entry leaves a gap, so the positions of the others still fit
            // the list.
            insert.bind(5, static_cast<int>(i));
            int result = insert.step();
            // The extended code tells a duplicate from other constraint failures. A duplicate
            // undoes just its own insert and the transaction goes on: ids 10, 11, 10 store entries
            // 0 and 1 and skip entry 2.
            if (sqlite3_extended_errcode(db.get()) == SQLITE_CONSTRAINT_UNIQUE) {
                engine::log("[Error] -- talk list %s entry %zu: voice id %d is already stored, entry skipped",
                            talkList.source().c_str(), i, voiceId);
            } else if (result != SQLITE_DONE) {
                insert.logStepFailure(result, "history fill");
                failed = true;
            }
            insert.reset();
        }
    }
    // After a failed insert COMMIT is not tried. A COMMIT that fails because the database is busy
    // leaves the transaction open, so the rollback is needed in that case as well.
    if (failed || !execute(db.get(), "COMMIT", "history fill (commit)")) {
        execute(db.get(), "ROLLBACK", "history fill (rollback)");
        engine::log("[Error] -- history of character %d not filled from %s, tried again on the next visit",
                    characterIndex, talkList.source().c_str());
    }
}

// 0 means either that the character has no rows or that the count failed; only the log tells them
// apart.
int RoraziStorageUtile::selectCountForKey(int characterIndex)
{
    Connection db;
    if (!db) {
        engine::log("RoraziStorageUtile::selectCountForKey - DB Open Failed!");
        return 0;
    }
    Statement count(db.get(), "SELECT COUNT(*) FROM ch_play_history_tbl WHERE chara_id = ?");
    count.bind(1, characterIndex);
    int result = count.step();
    count.logStepFailure(result, "history count");
    return result == SQLITE_ROW ? count.columnInt(0) : 0;
}

int RoraziStorageUtile::selectCountChPlayHistoryTbl(int characterIndex)
{
    Connection db;
    // The open is not tested here: on a null connection the statement is inert, the step gives
    // SQLITE_MISUSE and the result is 0.
    Statement count(db.get(), "SELECT COUNT(*) FROM ch_play_history_tbl WHERE chara_id = ?");
    count.bind(1, characterIndex);
    int result = count.step();
    count.logStepFailure(result, "history count");
    return result == SQLITE_ROW ? count.columnInt(0) : 0;
}

int RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(sqlite3* db)
{
    // MIN over no rows is NULL, which reads as 0.
    Statement minimum(db, "SELECT MIN(play_cnt) FROM ch_play_history_tbl WHERE lot = 1");
    int result = minimum.step();
    minimum.logStepFailure(result, "lowest play count");
    int playCount = result == SQLITE_ROW ? minimum.columnInt(0) : 0;
    engine::log("play_cnt=%d", playCount);
    return playCount;
}

// Returns the talk list positions of the marked rows that were played exactly playCount times and
// share the highest effective value. An empty list means no match or a failed query.
std::vector<int> RoraziStorageUtile::selectChPlayHistoryTbl(sqlite3* db, int playCount)
{
    std::vector<int> indexes;
    Statement select(db,
                     "SELECT play_id, play_cnt, effective, json_index FROM ch_play_history_tbl "
                     "WHERE play_cnt = ? AND lot = 1 ORDER BY effective DESC, _id");
    select.bind(1, playCount);
    int threshold = 0;
    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        int effective = select.columnInt(2);
        // Rows arrive with the highest effective first, so the first one sets the threshold and
        // lower ones drop out. Values 3, 3, 1 keep the first two; 0, 0 keeps both.
        if (effective < threshold) continue;
        threshold = effective;
        indexes.push_back(select.columnInt(3));
        engine::log("play_id=%d play_cnt%d effective=%d index=%d", select.columnInt(0), select.columnInt(1),
                    effective, select.columnInt(3));
    }
    select.logStepFailure(result, "candidate selection");
    return indexes;
}

// Clears the marks of every character. The draw queries do not filter by chara_id, so marks left
// from one character would become candidates in another's draw.
void RoraziStorageUtile::updateAllEffectiveChPlayHistoryTbl(sqlite3* db)
{
    if (execute(db, "UPDATE ch_play_history_tbl SET effective = 0, lot = 0", "draw reset"))
        engine::log("UPDATE all effective");
}

// Returns the number of rows changed: 1 for a known voice id, 0 for an unknown one, and -1 when
// the statement failed.
int RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(sqlite3* db, int voiceId, int effective, int lot)
{
    Statement update(db, "UPDATE ch_play_history_tbl SET effective = ?, lot = ? WHERE play_id = ?");
    update.bind(1, effective);
    update.bind(2, lot);
    update.bind(3, voiceId);
    int result = update.step();
    update.logStepFailure(result, "draw mark");
    engine::log("update play_id:%d effective:%d lot:%d", voiceId, effective, lot);
    return result == SQLITE_DONE ? sqlite3_changes(db) : -1;
}

void RoraziStorageUtile::updatePlayCntChPlayHistoryTbl(sqlite3* db, int voiceId)
{
    // The addition happens inside the database, so no count read earlier can overwrite a newer
    // one. An unknown id changes nothing.
    Statement update(db, "UPDATE ch_play_history_tbl SET play_cnt = play_cnt + 1 WHERE play_id = ?");
    update.bind(1, voiceId);
    int result = update.step();
    update.logStepFailure(result, "play count");
    engine::log("update play count play_id:%d", voiceId);
}

void RoraziStorageUtile::clearPlayCntChPlayHistoryTbl()
{
    Connection db;
    // Resets the counts of all characters but leaves effective and lot as they are.
    if (execute(db.get(), "UPDATE ch_play_history_tbl SET play_cnt = 0", "daily play count reset"))
        engine::log("再生回数初期化");
}

// Returns the id SQLite gave the new alarm, or 0 for a null record, a failed open or a failed
// insert. The id inside the record is ignored.
int RoraziStorageUtile::insertChAlarmTbl(const RoraziAlarmTblDto* record)
{
    if (!record) return 0;
    Connection db;
    if (!db) return 0;
    Statement insert(db.get(),
                     "INSERT INTO ch_alarm_tbl (alaram_enabled, alarm_hour, alarm_minutes, alarm_snooze, "
                     "alarm_days_of_week, alert_id, alaram_vibrate, sound_file_name, alert_message) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindAlarmValues(insert, *record);
    engine::log("設定値 => %s", alarmValuesText(*record).c_str());
    int result = insert.step();
    if (result != SQLITE_DONE) {
        engine::log("アラーム登録結果%d", result);
        insert.logStepFailure(result, "alarm insert");
        return 0;
    }
    engine::log("アラーム登録完了");

    Statement select(db.get(), std::string("SELECT ") + kAlarmColumns + " FROM ch_alarm_tbl WHERE rowid = ?");
    // The last rowid is kept per connection, so an insert made elsewhere in the meantime cannot be
    // mistaken for this one. As alarm_id is the rowid, this finds the new row.
    select.bind(1, static_cast<int>(sqlite3_last_insert_rowid(db.get())));
    result = select.step();
    select.logStepFailure(result, "new alarm id");
    int alarmId = result == SQLITE_ROW ? select.columnInt(0) : 0;
    engine::log("登録アラームID => %d", alarmId);
    return alarmId;
}

int RoraziStorageUtile::updateChAlarmTbl(const RoraziAlarmTblDto* record)
{
    if (!record) return 0;
    Connection db;
    if (!db) return 0;
    Statement update(db.get(),
                     "UPDATE ch_alarm_tbl SET alaram_enabled = ?, alarm_hour = ?, alarm_minutes = ?, "
                     "alarm_snooze = ?, alarm_days_of_week = ?, alert_id = ?, alaram_vibrate = ?, "
                     "sound_file_name = ?, alert_message = ? WHERE alarm_id = ?");
    bindAlarmValues(update, *record);
    // The tenth placeholder is the WHERE clause and follows the nine values set by
    // bindAlarmValues().
    update.bind(10, record->getAlarmId());
    engine::log("設定値 => %s alert_id:%d", alarmValuesText(*record).c_str(), record->getAlarmId());
    int result = update.step();
    if (result == SQLITE_DONE) engine::log("アラーム登録完了");
    engine::log("アラーム登録結果%d", result);
    update.logStepFailure(result, "alarm update");
    // A row the host deleted meanwhile changes nothing, and the caller must not report a save.
    return result == SQLITE_DONE ? sqlite3_changes(db.get()) : 0;
}

int RoraziStorageUtile::selectCountChAlarmTbl()
{
    Connection db;
    if (!db) return 0;
    Statement count(db.get(), "SELECT COUNT(*) FROM ch_alarm_tbl");
    int result = count.step();
    count.logStepFailure(result, "alarm count");
    int alarms = result == SQLITE_ROW ? count.columnInt(0) : 0;
    engine::log("アラーム件数 => %d", alarms);
    return alarms;
}

std::vector<engine::RefPtr<RoraziAlarmTblDto>> RoraziStorageUtile::selectChAlarmTblAll()
{
    std::vector<engine::RefPtr<RoraziAlarmTblDto>> alarms;
    Connection db;
    if (!db) return alarms;
    // Without ORDER BY the order of the rows is not promised. After an error midway the list holds
    // the rows read so far.
    Statement select(db.get(), std::string("SELECT ") + kAlarmColumns + " FROM ch_alarm_tbl");
    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        auto record = alarmFromRow(select);
        engine::log("取得レコード => alarm_id:%d %s", record->getAlarmId(), alarmValuesText(*record).c_str());
        alarms.push_back(std::move(record));
    }
    select.logStepFailure(result, "alarm list");
    return alarms;
}

// Reads a single alarm; null means there is no such id or the read failed.
engine::RefPtr<RoraziAlarmTblDto> RoraziStorageUtile::selectAlarmTblAll(int alarmId)
{
    Connection db;
    if (!db) return nullptr;
    Statement select(db.get(), std::string("SELECT ") + kAlarmColumns + " FROM ch_alarm_tbl WHERE alarm_id = ?");
    select.bind(1, alarmId);
    int result = select.step();
    select.logStepFailure(result, "alarm read");
    return result == SQLITE_ROW ? alarmFromRow(select) : nullptr;
}

void RoraziStorageUtile::selectDelete(const std::vector<engine::RefPtr<RoraziAlarmTblDto>>& records)
{
    Connection db;
    if (!db) return;
    Statement remove(db.get(), "DELETE FROM ch_alarm_tbl WHERE alarm_id = ?");
    // No transaction surrounds the loop, so each delete stands by itself: a failure neither undoes
    // the earlier ones nor stops the later ones.
    for (const auto& record : records) {
        // Null entries and records not flagged for deletion are passed over.
        if (!record || !record->isDeleteFlg()) continue;
        remove.bind(1, record->getAlarmId());
        // Deleting an id that is already gone also ends in SQLITE_DONE, so its notification is
        // removed as well.
        int result = remove.step();
        remove.logStepFailure(result, "alarm delete");
        remove.reset();
        // The host hears only of rows that are really gone.
        if (result != SQLITE_DONE) continue;
        engine::log("削除 ID:%i", record->getAlarmId());
        NativeLauncher::deleteNotification(record->getAlarmId());
    }
}
