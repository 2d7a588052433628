// The database as another client sees it: Debian's sqlite3 shell reads the file the program
// wrote, and finds the columns, types, defaults and constraints of both tables, and the rows.
#include "voiceclock/RoraziStorageUtile.hpp"

#include "VoiceClockFixture.hpp"
#include "support/FileHost.hpp"
#include "voiceclock/JsonList.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

// Fixture that runs one SQL statement at a time through the external shell, so the checks do not
// pass through the program's own reading code.
class DatabaseShell : public VoiceClockFixture {
protected:
    void SetUp() override
    {
        VoiceClockFixture::SetUp();
        // `command -v` exits non-zero when there is no such program. A skip raised in SetUp also
        // keeps the test body from running.
        if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
    }

    // The shell's output for one statement, lines separated by '\n'.
    std::string shell(const std::string& sql)
    {
        // The statement sits inside double quotes for the system shell, so it may use single
        // quotes but no double quotes, dollar signs or backquotes; a keyword used as a column name
        // is therefore written in brackets, as in l.[unique]. Error text is merged into the
        // output, so a failed statement shows up in the comparison.
        std::string command = "sqlite3 -batch -readonly '" + databaseFile() + "' \"" + sql + "\" 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            pclose(pipe);
        }
        return output;
    }

    datatest::FileHost m_host;
};

TEST_F(DatabaseShell, SchemaHasExactlyTheColumnsTypesDefaultsAndConstraints)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // cid|name|type|notnull|default|pk
    EXPECT_EQ(shell("PRAGMA table_info(ch_play_history_tbl);"),
              "0|_id|INTEGER|1|0|1\n"
              "1|play_id|INTEGER|1|0|0\n"
              "2|chara_id|INTEGER|0|0|0\n"
              "3|play_cnt|INTEGER|0|0|0\n"
              "4|effective|INTEGER|0|0|0\n"
              "5|lot|INTEGER|0|0|0\n"
              "6|json_index|INTEGER|0|0|0\n");
    // A column without a default prints nothing between the bars, while a text default is printed
    // as SQL, quotes included.
    EXPECT_EQ(shell("PRAGMA table_info(ch_alarm_tbl);"),
              "0|alarm_id|INTEGER|1||1\n"
              "1|alaram_enabled|INTEGER|0|0|0\n"
              "2|alarm_hour|INTEGER|0|0|0\n"
              "3|alarm_minutes|INTEGER|0|0|0\n"
              "4|alarm_snooze|INTEGER|0|0|0\n"
              "5|alarm_days_of_week|TEXT|0|'0000000'|0\n"
              "6|alert_id|INTEGER|0|0|0\n"
              "7|alaram_vibrate|INTEGER|0|0|0\n"
              "8|sound_file_name|TEXT|0||0\n"
              "9|alert_message|TEXT|0||0\n");
    // Unique columns, and the row numbers counted by AUTOINCREMENT (never reused).
    EXPECT_EQ(shell("SELECT m.name, i.name FROM sqlite_master m, pragma_index_list(m.name) l, "
                    "pragma_index_info(l.name) i WHERE m.type = 'table' AND l.[unique] ORDER BY 1, 2;"),
              "ch_alarm_tbl|alarm_id\n"
              "ch_play_history_tbl|_id\n"
              "ch_play_history_tbl|play_id\n");
    // SQLite adds sqlite_sequence itself as soon as a table uses AUTOINCREMENT.
    EXPECT_EQ(shell("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY 1;"),
              "ch_alarm_tbl\nch_play_history_tbl\nsqlite_sequence\n");
    std::string schema = shell(".schema ch_alarm_tbl");
    // SQLite keeps the column definitions as they were typed, so this search depends on the lower
    // case of the program's CREATE statement.
    EXPECT_NE(schema.find("primary key autoincrement"), std::string::npos) << schema;
}

TEST_F(DatabaseShell, RowsWrittenByTheProgramReadBack)
{
    RoraziStorageUtile::sqlliteCreateTable();
    // A talk's place in the list becomes its json_index: 401, 402 and 725 get 0, 1 and 2.
    RoraziStorageUtile::insertChPlayHistoryTbl(
        4, JsonList::parse(R"([{"id": 401}, {"id": 402}, {"id": 725}])", "crono/rorazi_talk_04.json"));
    auto first = RoraziAlarmTblDto::createWithCopy(0, 1, 6, 45, 3, "1111100", 402, 0, "rz_402.sg", "it's early");
    auto second = RoraziAlarmTblDto::createWithCopy(0, 0, 22, 5, 0, "0000011", 725, 1, "rz_725.sg",
                                                    "冬の夜は長い。話でもしよう。");
    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(first.get()), 1);
    ASSERT_EQ(RoraziStorageUtile::insertChAlarmTbl(second.get()), 2);
    auto stored = RoraziStorageUtile::selectAlarmTblAll(1);
    ASSERT_TRUE(stored);
    stored->setDeleteFlg(1);
    // The delete acts on records marked beforehand with setDeleteFlg(1).
    RoraziStorageUtile::selectDelete({stored});
    {
        RoraziStorageUtile::Connection db;
        // The 3 lands in effective and the 1 in lot; the next call raises play_cnt from 0 to 1.
        // Only the row of talk 402 may change.
        RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(db.get(), 402, 3, 1);
        RoraziStorageUtile::updatePlayCntChPlayHistoryTbl(db.get(), 402);
    }

    EXPECT_EQ(shell("SELECT * FROM ch_play_history_tbl ORDER BY _id;"),
              "1|401|4|0|0|0|0\n"
              "2|402|4|1|3|1|1\n"
              "3|725|4|0|0|0|2\n");
    EXPECT_EQ(shell("SELECT * FROM ch_alarm_tbl;"), "2|0|22|5|0|0000011|725|1|rz_725.sg|冬の夜は長い。話でもしよう。\n");
    // The counter holds the highest number given out, not the number of rows: one alarm is left,
    // yet it stays 2.
    EXPECT_EQ(shell("SELECT seq FROM sqlite_sequence WHERE name = 'ch_alarm_tbl';"), "2\n");
}

} // namespace
