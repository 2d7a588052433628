// The voice clock database under a writer killed with SIGKILL while it fills a talk list or
// saves alarms: every time, the file opens, passes integrity_check, and holds for each write
// either what was there before or all of the new rows, never a part.
#include "voiceclock/RoraziStorageUtile.hpp"

#include "VoiceClockFixture.hpp"
#include "support/FileHost.hpp"
#include "voiceclock/JsonList.hpp"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTalkEntries = 2000;

// What round `k` of the writer stores: every column follows from k, so a row that mixes two
// rounds (or holds a part of one) shows.
engine::RefPtr<RoraziAlarmTblDto> alarmOfRound(int alarmId, int k)
{
    return RoraziAlarmTblDto::createWithCopy(alarmId, k % 2, k % 24, k % 60, k % 7, k % 2 ? "1010101" : "0101010",
                                             k, k % 2, "rz_" + std::to_string(k) + ".sg",
                                             "round " + std::to_string(k));
}

JsonList talkListOfRound(int k)
{
    std::string text = "[";
    for (int i = 0; i < kTalkEntries; ++i)
        text += (i ? "," : "") + std::string("{\"id\": ") + std::to_string(k * 100000 + i) + "}";
    return JsonList::parse(text + "]", "round " + std::to_string(k));
}

// The writer: round after round, a talk list for "character" k, a new alarm, and alarm 1
// rewritten. Its lists are made first, so that its time goes to the database; once they are
// ready and the first round is written it says so on `started`.
[[noreturn]] void writeForever(int started)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    constexpr int kRounds = 64;   // more than run before the kill
    std::vector<JsonList> lists;
    for (int k = 1; k <= kRounds; ++k) lists.push_back(talkListOfRound(k));
    for (int k = 1; k <= kRounds; ++k) {
        RoraziStorageUtile::insertChPlayHistoryTbl(k, lists[std::size_t(k - 1)]);
        RoraziStorageUtile::insertChAlarmTbl(alarmOfRound(0, k).get());
        RoraziStorageUtile::updateChAlarmTbl(alarmOfRound(1, k).get());
        if (k == 1) (void)!::write(started, "w", 1);
    }
    ::pause();   // the kill comes
    ::_exit(0);
}

class DatabaseKill : public VoiceClockFixture {
protected:
    datatest::FileHost m_host;
};

std::string firstText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string text = "<no row>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
}

// Rows whose columns do not all follow from their round (the history: characters with a part of
// their list).
int mixedRows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    int mixed = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return -1;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int k = sqlite3_column_int(statement, 0);
        auto expected = alarmOfRound(0, k);
        const std::string days = reinterpret_cast<const char*>(sqlite3_column_text(statement, 4));
        const std::string message = reinterpret_cast<const char*>(sqlite3_column_text(statement, 6));
        if (sqlite3_column_int(statement, 1) != expected->getAlarmHour() ||
            sqlite3_column_int(statement, 2) != expected->getAlarmMinutes() ||
            sqlite3_column_int(statement, 3) != expected->getAlarmSnooze() || days != expected->getAlarmWeek() ||
            sqlite3_column_int(statement, 5) != expected->getAlarmVibrate() || message != expected->getAlertMessage())
            ++mixed;
    }
    sqlite3_finalize(statement);
    return mixed;
}

} // namespace

TEST_F(DatabaseKill, AKilledWriterLeavesTheOldRowsOrAllTheNewOnes)
{
    RoraziStorageUtile::sqlliteCreateTable();
    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(alarmOfRound(0, 0).get()), 1);
    int killedMidWrite = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(started[1]);
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        ::close(started[1]);
        // The writer is under way: the kill lands at a different place of its rounds each time.
        std::this_thread::sleep_for(std::chrono::microseconds(100 + round * 450));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // A hot journal left behind is the sign of a kill inside a transaction.
        std::error_code ignored;
        if (std::filesystem::exists(databaseFile() + "-journal", ignored)) ++killedMidWrite;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(databaseFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(firstText(db, "PRAGMA integrity_check"), "ok");
        const std::string partial = "SELECT COUNT(*) FROM (SELECT chara_id FROM ch_play_history_tbl "
                                    "GROUP BY chara_id HAVING COUNT(*) != " + std::to_string(kTalkEntries) + ")";
        EXPECT_EQ(firstText(db, partial.c_str()), "0") << "a talk list only partly stored";
        const char* alarms = "SELECT alert_id, alarm_hour, alarm_minutes, alarm_snooze, alarm_days_of_week, "
                             "alaram_vibrate, alert_message FROM ch_alarm_tbl";
        EXPECT_EQ(mixedRows(db, alarms), 0) << "an alarm row that mixes two saves";
        EXPECT_EQ(firstText(db, "SELECT COUNT(*) FROM ch_alarm_tbl WHERE alarm_id = 1"), "1");
        sqlite3_close(db);
        // The game goes on with the file as the kill left it.
        EXPECT_GT(RoraziStorageUtile::insertChAlarmTbl(alarmOfRound(0, 0).get()), 0);
    }
    // The kills must have landed inside writes now and then, or the test proves nothing.
    EXPECT_GT(killedMidWrite, 0);
}
