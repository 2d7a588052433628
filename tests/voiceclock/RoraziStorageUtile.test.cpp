// The voice clock database over a real file: creation and upgrade, the history fill, the draw's
// queries, the alarm rows, and what happens when the file or its directory is unusable.
#include "voiceclock/RoraziStorageUtile.hpp"

#include "VoiceClockFixture.hpp"
#include "support/FileHost.hpp"
#include "voiceclock/JsonList.hpp"

#include <sqlite3.h>

#include <chrono>
#include <unistd.h>
#include <thread>

namespace {

// Records the alarms the game asks the host to cancel.
class AlarmHost : public datatest::FileHost {
public:
    // Only notes the id, in the order of the calls, so tests can check which alarms were cancelled
    // and which were left.
    void deleteAlarm(int alarmId) override { cancelled.push_back(alarmId); }
    std::vector<int> cancelled;
};

// Runs the storage functions against a real file below m_root and checks them from three sides:
// their return values, the log lines they write, and the file as a separate connection sees it.
class RoraziStorage : public VoiceClockFixture {
protected:
    // Receives the cancellations that selectDelete sends out for deleted alarms.
    AlarmHost m_host;

    // A second connection of the test's own, as another process would hold one.
    struct Peek {
        // Opened without the create flag, so looking at a missing database does not make one. It
        // is writable because some tests damage or alter the schema through it.
        explicit Peek(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
        // A handle has to be closed even when opening it failed; closing a null one does nothing.
        ~Peek() { sqlite3_close(db); }
        int integer(const std::string& sql)
        {
            // Gives the first column of the first row, or -1 when the statement cannot be prepared
            // or has no row. A missing table therefore reads as -1 and an empty one as COUNT 0.
            sqlite3_stmt* statement = nullptr;
            int value = -1;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int(statement, 0);
            // An unfinished statement would keep its read lock and could block the storage
            // functions; finalizing null does nothing.
            sqlite3_finalize(statement);
            return value;
        }
        bool run(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
        sqlite3* db = nullptr;
    };

    // The temporary connection closes at the end of the statement. Both tables give 2, and a
    // database that cannot be opened gives -1.
    int tableCount() { return Peek(databaseFile()).integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('ch_play_history_tbl', 'ch_alarm_tbl')"); }
    // 0 means that no version was stored, the same value the log shows as "DBversion0".
    int storedVersion() { return engine::UserDefaults::shared().getInteger("database_version_key", 0); }

    static engine::RefPtr<RoraziAlarmTblDto> alarm(int hour, const std::string& days = "1000001")
    {
        // The id is passed as 0 because the insert assigns the real one and returns it. The days
        // are seven characters, one per day, with '1' for a day on which the alarm rings.
        return RoraziAlarmTblDto::createWithCopy(0, 1, hour, 30, 2, days, 105, 1, "rz_105.sg", "朝だ。起きる刻限だぞ。");
    }

    // History rows for the draw queries: (play_id, play_cnt, effective, lot, json_index).
    void insertRows(std::initializer_list<std::array<int, 5>> rows)
    {
        // Written past the storage functions, since their own fill sets the counters to 0 and
        // these tests need chosen values.
        Peek peek(databaseFile());
        for (const auto& r : rows) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(peek.db,
                               "INSERT INTO ch_play_history_tbl (play_id, chara_id, play_cnt, effective, lot, json_index) "
                               "VALUES (?, 1, ?, ?, ?, ?)", -1, &statement, nullptr);
            // SQLite numbers parameters from 1 and r starts at 0. The character is a literal 1 in
            // the statement and takes no parameter, so five values match five question marks.
            for (int i = 0; i < 5; ++i) sqlite3_bind_int(statement, i + 1, r[static_cast<std::size_t>(i)]);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
            sqlite3_finalize(statement);
        }
    }
};

TEST_F(RoraziStorage, FirstStartCreatesBothTablesAndTheNextStartDoesNothing)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // Both tables are there and version 3 is stored, although the start began from version 0.
    EXPECT_EQ(tableCount(), 2);
    EXPECT_EQ(storedVersion(), 3);
    EXPECT_TRUE(logged("DBversion0"));
    EXPECT_TRUE(logged("CREATE ch_play_history_tbl DONE"));
    EXPECT_TRUE(logged("CREATE ch_alarm_tbl DONE"));
    EXPECT_FALSE(logged("DROP ch_play_history_tbl DONE"));  // nothing to drop on a first start
    EXPECT_FALSE(logged("[Error]"));                         // and that is no fault

    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 1);
    // The log lines of the first start would otherwise satisfy or break the checks on the second.
    m_log.clear();
    engine::UserDefaults::shared().reload();  // the version must have reached the file
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_TRUE(logged("DBversion3"));
    // This line is logged when a statement is run, so its absence shows that an up-to-date
    // database is not touched; the alarm from before is still counted.
    EXPECT_FALSE(logged("SQLステートメント実行結果"));
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 1);
}

TEST_F(RoraziStorage, VersionTwoDropsAndRecreatesBothTables)
{
    RoraziStorageUtile::sqlliteCreateTable();
    RoraziStorageUtile::insertChAlarmTbl(alarm(7).get());
    RoraziStorageUtile::insertChPlayHistoryTbl(0, JsonList::parse(R"([{"id": 1}, {"id": 2}])", "list"));
    // The tables already have the current columns; the stored 2 alone makes the next start rebuild
    // them. A missing version is treated differently and keeps such tables, as the next test
    // shows.
    engine::UserDefaults::shared().setInteger("database_version_key", 2);

    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_TRUE(logged("DROP ch_play_history_tbl DONE"));
    EXPECT_TRUE(logged("DROP ch_alarm_tbl DONE"));
    EXPECT_EQ(tableCount(), 2);
    // The upgrade carries no rows over: alarms and play history both start empty again.
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 0);
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 0);
    EXPECT_EQ(storedVersion(), 3);
}

// Regression: the version lived only in user defaults, so a lost userdefaults.plist dropped both
// tables on the next start and every alarm and the whole play history were gone.
TEST_F(RoraziStorage, ALostVersionKeyKeepsTablesThatAreCurrent)
{
    RoraziStorageUtile::sqlliteCreateTable();
    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 1);
    RoraziStorageUtile::insertChPlayHistoryTbl(0, JsonList::parse(R"([{"id": 1}, {"id": 2}])", "list"));
    std::filesystem::remove(m_root / "data" / "userdefaults.plist");
    // Removing the file is not enough, because the values are also held in memory; the reload
    // makes the version read as 0.
    engine::UserDefaults::shared().reload();
    m_log.clear();

    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_TRUE(logged("DBversion0"));
    EXPECT_FALSE(logged("DROP"));
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 1);
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 2);
    // Read from the file again, to show that the version was written back and not only set in
    // memory.
    engine::UserDefaults::shared().reload();
    EXPECT_EQ(storedVersion(), 3);
}

// The tables, not the key, decide what is built: missing ones are created (the rows of the other
// kept), and a table without the columns of this version is an older schema and is upgraded.
TEST_F(RoraziStorage, MissingTablesAreCreatedAndOlderOnesUpgraded)
{
    RoraziStorageUtile::sqlliteCreateTable();
    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 1);
    // Leaves the stored version at 3 while one of the two tables is gone, so the version alone
    // would say that there is nothing to do.
    ASSERT_TRUE(Peek(databaseFile()).run("DROP TABLE ch_play_history_tbl"));
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_EQ(tableCount(), 2);
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 1);
    // On a first start missing tables are normal and log no error; with version 3 stored they are
    // a fault worth a line.
    EXPECT_TRUE(logged("[Error] -- voice clock database without its tables, created again"));

    {
        // The braces close this connection before the next start works on the same tables.
        Peek peek(databaseFile());
        ASSERT_TRUE(peek.run("DROP TABLE ch_alarm_tbl"));
        ASSERT_TRUE(peek.run("CREATE TABLE ch_alarm_tbl (alarm_id integer primary key, alarm_hour integer)"));
        ASSERT_TRUE(peek.run("INSERT INTO ch_alarm_tbl (alarm_hour) VALUES (6)"));
    }
    // With the version gone only the columns can give the age away: the two-column table must be
    // recognised as old and dropped, and its 6 o'clock row goes with it.
    engine::UserDefaults::shared().removeKey("database_version_key");
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_TRUE(logged("DROP ch_alarm_tbl DONE"));
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 0);
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(8).get()), 1);  // the new columns are there
    EXPECT_EQ(storedVersion(), 3);
}

// Regression: the version used to be stored before the open, so one failed open left the tables
// missing on every later start.
TEST_F(RoraziStorage, AFailedOpenLeavesTheUpgradeForTheNextStart)
{
    std::filesystem::create_directories(m_root / "data");
    // A plain file takes the name of the database directory, so neither the directory nor the
    // database inside it can be made.
    std::ofstream(m_root / "data" / "databases") << "a file where the directory should be";
    RoraziStorageUtile::sqlliteCreateTable();
    // The version is stored only once the tables exist. Were it 3 here, the start further down
    // would find nothing to build.
    EXPECT_EQ(storedVersion(), 0);
    EXPECT_TRUE(logged("[Error] -- voice clock database not opened"));
    // Each of these calls meets the failed open by itself and answers with its empty value: count
    // 0, id 0 or an empty list.
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 0);
    EXPECT_TRUE(logged("RoraziStorageUtile::selectCountForKey - DB Open Failed!"));
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 0);
    EXPECT_TRUE(RoraziStorageUtile::selectChAlarmTblAll().empty());

    std::filesystem::remove(m_root / "data" / "databases");
    // With the obstacle gone an ordinary start completes what the first one could not.
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_EQ(tableCount(), 2);
    EXPECT_EQ(storedVersion(), 3);
}

// Regression: with a relative writable directory ("--data-dir data") the database directory was
// made inside it twice over ("data/data/databases"), and the database never opened.
TEST_F(RoraziStorage, ARelativeWritableDirectoryHoldsTheDatabase)
{
    const auto previous = std::filesystem::current_path();
    // The current directory belongs to the whole process and would affect later tests. Between
    // this change and the restore stand only EXPECTs, which do not leave the test early.
    std::filesystem::current_path(m_root);
    engine::FileUtils::shared().setWritablePath("data/");
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 1);
    std::filesystem::current_path(previous);
    // Checked after the restore and through the fixture's own path, so the database must lie where
    // an absolute setting would have put it.
    EXPECT_EQ(tableCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(m_root / "data" / "data"));
}

TEST_F(RoraziStorage, HistoryFillSkipsDuplicateIdsAndKeepsTheRest)
{
    RoraziStorageUtile::sqlliteCreateTable();
    RoraziStorageUtile::insertChPlayHistoryTbl(
        2, JsonList::parse(R"([{"id": 201}, {"id": 202}, {"id": 201}, {"id": 203}])", "crono/rorazi_talk_02.json"));
    // Four entries with 201 twice give three rows; the second 201 is logged and skipped without
    // ending the fill.
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(2), 3);
    EXPECT_EQ(countLogged("voice id 201 is already stored, entry skipped"), 1);
    Peek peek(databaseFile());
    // json_index is the entry's place in the list, not the number of rows stored so far: 203
    // stands at position 3 although only two rows precede it. The draw uses this index to find the
    // entry, so a skipped duplicate must not shift it.
    EXPECT_EQ(peek.integer("SELECT json_index FROM ch_play_history_tbl WHERE play_id = 203"), 3);
    EXPECT_EQ(peek.integer("SELECT COUNT(*) FROM ch_play_history_tbl WHERE play_cnt = 0 AND effective = 0 "
                           "AND lot = 0 AND chara_id = 2"), 3);
}

TEST_F(RoraziStorage, HistoryFillIsAllOrNothing)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // A trigger that refuses the third row stands in for a write failing half-way (disk full).
    Peek peek(databaseFile());
    // RAISE(FAIL) stops the statement but leaves earlier changes and the open transaction in
    // place, so rows 1 and 2 vanish only if the fill itself rolls back.
    ASSERT_TRUE(peek.run("CREATE TRIGGER refuse BEFORE INSERT ON ch_play_history_tbl WHEN NEW.play_id = 3 "
                         "BEGIN SELECT RAISE(FAIL, 'disk full'); END"));
    RoraziStorageUtile::insertChPlayHistoryTbl(0, JsonList::parse(R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}])", "l"));
    // 0 and not 2: a half-filled history would pass for a complete one when its rows are counted.
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 0);
    EXPECT_TRUE(logged("history of character 0 not filled"));

    ASSERT_TRUE(peek.run("DROP TRIGGER refuse"));
    // After a failed fill the same call can simply be made again; nothing left over gets in its
    // way.
    RoraziStorageUtile::insertChPlayHistoryTbl(0, JsonList::parse(R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}])", "l"));
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 4);
}

TEST_F(RoraziStorage, CandidatesAreTheRowsWithTheHighestEffectiveAmongTheFewestPlays)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // Among the rows in the draw the fewest plays are 0, which leaves 11 to 14. Their highest
    // effective is 3, held by 11 and 13, so the result is their json_index values 0 and 2. Row 16
    // also has 0 and 3 but its lot is 0.
    insertRows({{{11, 0, 3, 1, 0}}, {{12, 0, 2, 1, 1}}, {{13, 0, 3, 1, 2}}, {{14, 0, 1, 1, 3}},
                {{15, 1, 3, 1, 4}},    // played more often
                {{16, 0, 3, 0, 5}}});  // not in the draw
    // The draw's queries take an open connection from the caller, so several of them can run on
    // one; the other functions open their own.
    RoraziStorageUtile::Connection db;
    ASSERT_TRUE(db);
    EXPECT_EQ(RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db.get()), 0);
    EXPECT_EQ(RoraziStorageUtile::selectChPlayHistoryTbl(db.get(), 0), (std::vector<int>{0, 2}));
    // The play count is a filter and not a lower limit: asking for 1 finds only row 15, at index
    // 4.
    EXPECT_EQ(RoraziStorageUtile::selectChPlayHistoryTbl(db.get(), 1), (std::vector<int>{4}));

    RoraziStorageUtile::updateAllEffectiveChPlayHistoryTbl(db.get());
    // 0 stands both for "never played" and for "no row in the draw", so a caller has to look at
    // the candidate list to tell them apart.
    EXPECT_EQ(RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db.get()), 0);  // no row in the draw
    EXPECT_TRUE(RoraziStorageUtile::selectChPlayHistoryTbl(db.get(), 0).empty());
    // Returns the number of rows changed: 1 for play_id 15, which is in the draw again, and 0 for
    // 99, which does not exist.
    EXPECT_EQ(RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(db.get(), 15, 2, 1), 1);
    EXPECT_EQ(RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(db.get(), 99, 2, 1), 0);
    EXPECT_EQ(RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db.get()), 1);
    // Adds one play, so the lowest count, now that of row 15 alone, goes from 1 to 2.
    RoraziStorageUtile::updatePlayCntChPlayHistoryTbl(db.get(), 15);
    EXPECT_EQ(RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db.get()), 2);

    // Works over its own connection while db is still open, and db sees the reset at once.
    RoraziStorageUtile::clearPlayCntChPlayHistoryTbl();
    EXPECT_TRUE(logged("再生回数初期化"));
    EXPECT_EQ(RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db.get()), 0);
}

TEST_F(RoraziStorage, AlarmIdsStartAtOneAndAreNeverReused)
{
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(6).get()), 1);
    auto first = RoraziStorageUtile::selectAlarmTblAll(1);
    ASSERT_TRUE(first);
    // selectDelete goes by this flag on the record in memory; the row in the table is untouched
    // until then.
    first->setDeleteFlg(1);
    RoraziStorageUtile::selectDelete({first});
    EXPECT_TRUE(logged("削除 ID:1"));
    EXPECT_EQ(m_host.cancelled, (std::vector<int>{1}));
    EXPECT_FALSE(RoraziStorageUtile::selectAlarmTblAll(1));
    // The table is empty again, yet the new id is 2. The host cancels alarms by the same id, so a
    // reused number could be confused with the deleted alarm.
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(7).get()), 2);
    EXPECT_TRUE(logged("登録アラームID => 2"));
}

TEST_F(RoraziStorage, AlarmRowsRoundTripAndOnlyFlaggedRecordsAreDeleted)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // Hours 6, 7 and 8 get the ids 1, 2 and 3, so alarms[1] below is id 2 at 7:30.
    for (int hour : {6, 7, 8}) RoraziStorageUtile::insertChAlarmTbl(alarm(hour, "0100001").get());
    auto alarms = RoraziStorageUtile::selectChAlarmTblAll();
    ASSERT_EQ(alarms.size(), 3u);
    const auto& second = *alarms[1];
    EXPECT_EQ(second.getAlarmId(), 2);
    EXPECT_EQ(second.getAlarmHour(), 7);
    EXPECT_EQ(second.getAlarmMinutes(), 30);
    EXPECT_EQ(second.getAlarmSnooze(), 2);
    EXPECT_TRUE(second.isAlaramEnabled());
    EXPECT_TRUE(second.isAlarmVibrate());
    EXPECT_EQ(second.getAlertId(), 105);
    EXPECT_EQ(second.getSoundFileName(), "rz_105.sg");
    EXPECT_EQ(second.getAlertMessage(), "朝だ。起きる刻限だぞ。");
    // Character i of the string becomes element i: "0100001" has its ones at positions 1 and 6.
    EXPECT_EQ(second.getAlarmDaysOfWeek(), (std::vector<bool>{false, true, false, false, false, false, true}));
    EXPECT_FALSE(second.isDeleteFlg());

    alarms[1]->setAlarmHour(9);
    alarms[1]->setAlaramEnabled(0);
    // Quotes and SQL inside a message must come back as plain text. Pasted into the statement they
    // would end the string early, so the value has to be bound.
    alarms[1]->setAlertMessage("it's \"quoted\"; DROP TABLE ch_alarm_tbl; --");
    RoraziStorageUtile::updateChAlarmTbl(alarms[1].get());
    auto updated = RoraziStorageUtile::selectAlarmTblAll(2);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->getAlarmHour(), 9);
    EXPECT_FALSE(updated->isAlaramEnabled());
    EXPECT_EQ(updated->getAlertMessage(), "it's \"quoted\"; DROP TABLE ch_alarm_tbl; --");

    alarms[0]->setDeleteFlg(1);
    // Any value other than 0 is meant to count as flagged, so 5 deletes just as 1 does.
    alarms[2]->setDeleteFlg(5);
    RoraziStorageUtile::selectDelete(alarms);
    // The ids arrive in list order, and alarm 2 is neither cancelled nor deleted because its flag
    // was left alone.
    EXPECT_EQ(m_host.cancelled, (std::vector<int>{1, 3}));
    auto left = RoraziStorageUtile::selectChAlarmTblAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getAlarmId(), 2);
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 1);
    EXPECT_TRUE(logged("アラーム件数 => 1"));
}

TEST_F(RoraziStorage, AHostReaderHoldingTheFileDelaysAWriteButNeverLosesIt)
{
    RoraziStorageUtile::sqlliteCreateTable();
    Peek reader(databaseFile());
    // A plain BEGIN takes no lock yet. The SELECT after it does, and the transaction keeps that
    // lock until COMMIT even though the statement is finished.
    ASSERT_TRUE(reader.run("BEGIN"));
    ASSERT_EQ(reader.integer("SELECT COUNT(*) FROM ch_alarm_tbl"), 0);  // holds a shared lock
    // Releases the lock after 300 ms from a second thread, since this one is held up inside the
    // insert. The insert must wait that long instead of giving up at the first busy answer.
    std::thread host([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        reader.run("COMMIT");
    });
    int id = RoraziStorageUtile::insertChAlarmTbl(alarm(6).get());
    // The thread uses reader, so it must have ended before reader goes out of scope.
    host.join();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 1);
}

TEST_F(RoraziStorage, AFileThatIsNotADatabaseGivesEmptyResultsAndIsLeftAlone)
{
    std::filesystem::create_directories(m_root / "data" / "databases");
    // SQLite opens such a file without complaint and notices only at the first statement that its
    // header is wrong. The fault therefore appears later than in the failed-open test, behind a
    // connection that looks usable.
    const std::string garbage(4096, 'x');
    std::ofstream(databaseFile(), std::ios::binary) << garbage;

    RoraziStorageUtile::sqlliteCreateTable();
    // No table could be made, so no version is stored and a later start tries again.
    EXPECT_EQ(storedVersion(), 0);
    // Every kind of call is made once: fill, count, insert, list, single alarm and reset. None may
    // throw, and each one with a result gives 0, an empty list or null.
    RoraziStorageUtile::insertChPlayHistoryTbl(0, JsonList::parse(R"([{"id": 1}])", "l"));
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(0), 0);
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(6).get()), 0);
    EXPECT_EQ(RoraziStorageUtile::selectCountChAlarmTbl(), 0);
    EXPECT_TRUE(RoraziStorageUtile::selectChAlarmTblAll().empty());
    EXPECT_FALSE(RoraziStorageUtile::selectAlarmTblAll(1));
    RoraziStorageUtile::clearPlayCntChPlayHistoryTbl();
    EXPECT_TRUE(logged("not a database"));

    // Byte for byte the same content: the file is not overwritten with a new database, even though
    // nothing in it can be read.
    std::ifstream in(databaseFile(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

TEST_F(RoraziStorage, AReadOnlyDirectoryGivesEmptyResults)
{
    // Permissions do not bind the superuser; /proc refuses new files to everyone.
    if (geteuid() == 0)
        engine::FileUtils::shared().setWritablePath("/proc/self/mirav-readonly/");
    else
        std::filesystem::permissions(m_root / "data", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    // Either way the directory takes no new file, so the database cannot be created and the start
    // must come back without storing a version.
    RoraziStorageUtile::sqlliteCreateTable();
    EXPECT_EQ(storedVersion(), 0);
    // The same empty answers as after any other failed open, so callers need no special case for a
    // read-only device.
    EXPECT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarm(6).get()), 0);
    EXPECT_EQ(RoraziStorageUtile::selectCountForKey(3), 0);
    EXPECT_TRUE(logged("[Error] -- voice clock database not opened"));
}

} // namespace
