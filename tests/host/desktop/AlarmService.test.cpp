// The desktop alarm service on a set clock: when alarms ring, snooze and switch themselves off,
// what a restart reports, and the schedule file and database it leaves behind.
#include "host/desktop/AlarmService.hpp"

#include "support/TestAssets.hpp"
#include "engine/base/Clock.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

using host::AlarmService;

namespace {

// The parse result is dereferenced as it is, so a literal must have a form that Clock::parse
// reads; the tests pass times with and without seconds.
std::time_t at(const char* when) { return *engine::Clock::parse(when); }

// Runs a service on a scratch directory with its own database. The service reports through
// callbacks that fill the fields below, and tests move the shared clock by hand and call update()
// themselves, so nothing depends on real time.
class AlarmServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sqlite3_open creates a missing file but not a missing directory, so this comes before
        // the first exec().
        std::filesystem::create_directories(dir.path() / "databases");
        exec("CREATE TABLE ch_alarm_tbl (alarm_id integer primary key autoincrement, alaram_enabled integer, "
             "alarm_hour integer, alarm_minutes integer, alarm_snooze integer, alarm_days_of_week text, "
             "alert_id integer, alaram_vibrate integer, sound_file_name text, alert_message text)");
        service = makeService();
    }
    // The clock is shared by the whole process; a fixed time left behind would reach the next
    // test.
    void TearDown() override { engine::Clock::shared().setSystem(); }

    // Calling this again on the same directory plays a restart: the new service finds the files
    // the old one left. Its callbacks write to the same fields, so counts run on across services.
    std::unique_ptr<AlarmService> makeService()
    {
        auto s = std::make_unique<AlarmService>();
        s->setWritableDirectory(dir.path().string());
        AlarmService::Player player;
        player.play = [this](const std::string& path) { played.push_back(path); };
        player.silence = [this] { ++silenced; };
        player.isSounding = [this] { return sounding; };
        player.reloadList = [this] { ++reloads; };
        player.tellMissed = [this](const std::string& message) { missed.push_back(message); };
        s->setPlayer(std::move(player));
        return s;
    }
    // Opens a connection of its own for one statement and closes it again. A failed ASSERT leaves
    // just this helper, not the test that called it.
    void exec(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "databases/ovg_mirav.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Gives -1 when the row is missing, which keeps a deleted alarm apart from one that is
    // switched off (0).
    int enabledOf(int id)
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() / "databases/ovg_mirav.db").c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT alaram_enabled FROM ch_alarm_tbl WHERE alarm_id = ?", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, id);
        const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }
    // The snooze argument is an index, not minutes. By default the alarm is enabled and has a
    // voice file.
    void store(int id, int hour, int minutes, const std::string& days, int snooze = 0, int enabled = 1,
               const std::string& file = "rz_001.sg")
    {
        // Values go in by position, so their order must match the CREATE TABLE in SetUp. The texts
        // are pasted between single quotes and must not contain one.
        exec("INSERT INTO ch_alarm_tbl VALUES (" + std::to_string(id) + ", " + std::to_string(enabled) + ", " +
             std::to_string(hour) + ", " + std::to_string(minutes) + ", " + std::to_string(snooze) + ", '" + days +
             "', 1, 1, '" + file + "', 'おはよう')");
    }
    // What Debian's sqlite3 shell reads from the database (empty without the shell).
    std::string shell(const std::string& sql)
    {
        if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) return {};
        const std::string command =
            "sqlite3 -batch -readonly '" + (dir.path() / "databases/ovg_mirav.db").string() + "' \"" + sql + "\" 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            pclose(pipe);
        }
        return output;
    }
    static void setClock(const char* when) { engine::Clock::shared().setFixed(at(when)); }
    static void advance(double seconds) { engine::Clock::shared().advance(seconds); }

    // Declared before the service, so the directory outlives it when the fixture is destroyed.
    hosttest::ScratchDir dir;
    hosttest::LogRecorder log;
    std::unique_ptr<AlarmService> service;
    std::vector<std::string> played, missed;
    int silenced = 0, reloads = 0;
    // What isSounding answers; a test sets it to false to play a voice that has ended.
    bool sounding = true;
};

// The days text runs from Monday to Sunday, and seven zeros choose no weekday, so the next 07:30
// of any day counts. The result is strictly later than the given moment: asked at 07:30 sharp, the
// alarm waits a day or longer.
TEST(AlarmServiceRing, NextRingByDays)
{
    struct Case {
        const char* days;
        const char* after;
        const char* next;
    } cases[] = {
        {"0000000", "2026-05-10 07:29", "2026-05-10 07:30"},   // Sunday
        {"0000000", "2026-05-10 07:30", "2026-05-11 07:30"},   // exactly then: tomorrow
        {"0000001", "2026-05-10 07:31", "2026-05-17 07:30"},   // Sunday only: a week on
        {"0000001", "2026-05-11 07:00", "2026-05-17 07:30"},   // from Monday: six days skipped
        {"1000000", "2026-05-10 08:00", "2026-05-11 07:30"},   // Monday first
        {"0000010", "2026-05-15 23:59", "2026-05-16 07:30"},   // Saturday
    };
    for (const Case& c : cases) {
        AlarmService::Alarm alarm;
        alarm.hour = 7;
        alarm.minutes = 30;
        alarm.days = c.days;
        EXPECT_EQ(AlarmService::nextRing(alarm, at(c.after)), at(c.next)) << c.days << " after " << c.after;
    }
}

// Local time in a zone with daylight saving for one test; the process's own zone comes back after.
class ZoneForTest {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // gave. tzset then makes the C library take up the new zone.
    explicit ZoneForTest(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the zone even when a failed ASSERT leaves the test early. An empty m_old means TZ
    // was not set at all, which is not the same as an empty TZ.
    ~ZoneForTest()
    {
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Berlin in 2026: 02:00 becomes 03:00 on 29 March, 03:00 becomes 02:00 on 25 October.
TEST(AlarmServiceRing, ADaylightSavingChangeMovesARingAndNeverDropsOrDoublesADay)
{
    // Must stand before the table: at() converts local times while the table is being filled, and
    // nextRing has to work in the same zone.
    ZoneForTest berlin("Europe/Berlin");
    struct Case {
        int hour, minutes;
        const char* days;
        // Seconds rather than text, because 02:30 on 25 October names two moments, 00:30 and 01:30
        // UTC, and the last two rows must tell them apart.
        std::time_t after;
        std::time_t next;
        const char* why;
    } cases[] = {
        {7, 30, "0000000", at("2026-03-28 08:00"), at("2026-03-29 07:30"), "a day of 23 hours"},
        {7, 30, "0000001", at("2026-03-22 08:00"), at("2026-03-29 07:30"), "a week of 167 hours"},
        {2, 30, "0000001", at("2026-03-28 12:00"), at("2026-03-29 03:30"), "02:30 is skipped: an hour later"},
        {2, 30, "0000000", at("2026-03-29 03:30"), at("2026-03-30 02:30"), "and the day after as before"},
        {7, 30, "0000000", at("2026-10-24 08:00"), at("2026-10-25 07:30"), "a day of 25 hours"},
        // 02:30 comes twice on 25 October; the alarm rings at the first and then on the 26th.
        {2, 30, "0000000", at("2026-10-25 00:00"), std::time_t(1792888200), "the first 02:30 (00:30 UTC)"},
        {2, 30, "0000000", std::time_t(1792888200), at("2026-10-26 02:30"), "not again at the second"},
    };
    for (const Case& c : cases) {
        AlarmService::Alarm alarm;
        alarm.hour = c.hour;
        alarm.minutes = c.minutes;
        alarm.days = c.days;
        EXPECT_EQ(AlarmService::nextRing(alarm, c.after), c.next) << c.why;
    }
}

TEST_F(AlarmServiceTest, RingsAtItsMinuteNotBeforeAndNeverWhenOff)
{
    store(1, 7, 30, "0000000");
    // The last two arguments are snooze index 0 and enabled 0: the same minute as alarm 1, but
    // switched off.
    store(2, 7, 30, "0000000", 0, 0);
    setClock("2026-05-10 07:29:58");
    service->add(1);
    service->add(2);
    EXPECT_TRUE(service->isScheduled(1));
    EXPECT_FALSE(service->isScheduled(2));
    // Taken after both add() calls, so the comparison below covers just the two updates at
    // 07:29:58 and 07:29:59.
    const int reads = service->databaseReads();
    service->update();
    advance(1);
    service->update();
    EXPECT_FALSE(service->ringing()) << "07:29:59";
    EXPECT_EQ(service->databaseReads(), reads) << "no database work while nothing is due";
    advance(1);
    service->update();
    ASSERT_TRUE(service->ringing());
    EXPECT_EQ(service->ringing()->id, 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], "sound/voice/rorazi/rz_001.sg");
    EXPECT_TRUE(log.has("alarm 1 rings at 2026-05-10 07:30:00"));
    EXPECT_TRUE(log.has("no vibration device"));

    // It rings again after a pause while the voice has ended, and gives up after a minute.
    sounding = false;
    // Five updates one second apart, up to 07:30:05. The check asks for at least one replay and
    // leaves the length of the pause open.
    for (int i = 0; i < 5; ++i) {
        advance(1);
        service->update();
    }
    EXPECT_GE(played.size(), 2u);
    // Now 07:31:05, 65 seconds after the ring began and so past its minute.
    advance(60);
    service->update();
    EXPECT_FALSE(service->ringing());
    // A one-shot alarm: switched off in the database, the list told, not scheduled.
    EXPECT_EQ(enabledOf(1), 0);
    // The shell prints id|enabled. Alarm 2 was stored off and alarm 1 has just been switched off,
    // so both rows end in 0. Without the shell the text is empty and the comparison is left out.
    if (const std::string rows = shell("SELECT alarm_id, alaram_enabled FROM ch_alarm_tbl;"); !rows.empty()) {
        EXPECT_EQ(rows, "1|0\n2|0\n") << "another client reads what the host wrote";
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(service->isScheduled(1));
    EXPECT_EQ(enabledOf(2), 0);
}

TEST_F(AlarmServiceTest, SnoozeRingsAgainByItsIndexAndStopMovesARepeatingAlarmOn)
{
    store(1, 7, 30, "1111111", 2);
    // Added exactly at its minute, the alarm is due the next day; that is why the clock then jumps
    // to the 11th.
    setClock("2026-05-10 07:30:00");
    service->add(1);
    setClock("2026-05-11 07:30:00");
    service->update();
    ASSERT_TRUE(service->ringing());
    service->snooze();
    EXPECT_FALSE(service->ringing());
    EXPECT_EQ(silenced, 1);
    ASSERT_TRUE(service->entry(1));
    // Snooze index 2 means ten minutes here: 07:30 becomes 07:40.
    EXPECT_EQ(service->entry(1)->nextRing, at("2026-05-11 07:40"));
    EXPECT_TRUE(service->entry(1)->snoozed);
    setClock("2026-05-11 07:40:00");
    service->update();
    ASSERT_TRUE(service->ringing());
    service->stop();
    // Stopped at 07:40, the alarm goes back to its stored time of 07:30 and does not keep the
    // snoozed one.
    EXPECT_EQ(service->entry(1)->nextRing, at("2026-05-12 07:30"));
    EXPECT_EQ(enabledOf(1), 1) << "a repeating alarm stays on";
    // The list is told when an alarm is switched off, which did not happen here.
    EXPECT_EQ(reloads, 0);
}

TEST_F(AlarmServiceTest, TwoAlarmsOfOneMinuteRingOneAfterTheOther)
{
    store(1, 7, 30, "0000000");
    store(2, 7, 30, "0000000");
    setClock("2026-05-10 07:00");
    service->add(1);
    service->add(2);
    setClock("2026-05-10 07:30:05");
    // Both are five seconds late, which still counts as a ring. One update starts a single alarm;
    // the other waits until the first is stopped and update() runs again. Which comes first is
    // left open.
    service->update();
    ASSERT_TRUE(service->ringing());
    const int first = service->ringing()->id;
    service->stop();
    service->update();
    ASSERT_TRUE(service->ringing());
    EXPECT_NE(service->ringing()->id, first);
}

TEST_F(AlarmServiceTest, ARestartReportsAMissedRingOnceAndSwitchesAMissedOneShotOff)
{
    store(1, 7, 30, "0000000");
    store(2, 8, 0, "1111111");
    store(3, 9, 0, "0000000");
    setClock("2026-05-10 07:00");
    service->add(1);
    service->add(2);
    service->add(3);
    // What the next service knows of these alarms comes from the schedule file and the database on
    // disk.
    service.reset();   // the program closes
    exec("DELETE FROM ch_alarm_tbl WHERE alarm_id = 3");

    setClock("2026-05-10 12:00");
    service = makeService();
    service->start();
    // Alarms 1 (07:30) and 2 (08:00) passed while closed. Alarm 3 was due at 09:00 too, but its
    // row is gone, so it is dropped without a report.
    EXPECT_EQ(missed.size(), 2u);
    EXPECT_EQ(log.count("missed while closed"), 2);
    EXPECT_EQ(enabledOf(1), 0);
    EXPECT_FALSE(service->isScheduled(1));
    EXPECT_FALSE(service->isScheduled(3)) << "a vanished row is dropped";
    ASSERT_TRUE(service->isScheduled(2));
    EXPECT_EQ(service->entry(2)->nextRing, at("2026-05-11 08:00"));

    service = makeService();
    service->start();
    // The list is shared by the services, so a size still at 2 shows that the third one added
    // nothing.
    EXPECT_EQ(missed.size(), 2u) << "reported once";
}

TEST_F(AlarmServiceTest, ADamagedScheduleIsLoggedAndRebuiltAndTheFileIsReadable)
{
    store(1, 7, 30, "1000001");
    setClock("2026-05-10 07:00");
    service->add(1);
    std::ifstream in(dir.path() / AlarmService::kScheduleFile);
    std::string line;
    std::getline(in, line);
    // The line starts with the alarm's id and its ring time in seconds since 1970. The 10th is a
    // Sunday, the last digit of "1000001", so it rings the same day.
    EXPECT_EQ(line, "1 " + std::to_string(at("2026-05-10 07:30")) + " 0");

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // new service reads it.
    std::ofstream(dir.path() / AlarmService::kScheduleFile, std::ios::trunc) << "garbage\n";
    service = makeService();
    service->start();
    EXPECT_TRUE(log.has("alarm schedule line 1 is damaged"));
    // The damaged line holds no id, so the alarm can come back only from its database row. The
    // clock has not moved, hence nothing is missed.
    EXPECT_TRUE(service->isScheduled(1));
    EXPECT_TRUE(missed.empty());
}

TEST_F(AlarmServiceTest, BadStoredValuesAreClampedAndASilentAlarmRingsTheFallback)
{
    // Hour 25 becomes 23, the short days text is filled up with zeros, snooze index 9 becomes 6,
    // and the empty file name leads to the fallback sound.
    store(1, 25, 0, "01", 9, 1, "");
    setClock("2026-05-10 07:00");
    service->add(1);
    ASSERT_TRUE(service->isScheduled(1));
    EXPECT_EQ(service->entry(1)->nextRing, at("2026-05-12 23:00")) << "hour 23 on \"0100000\": Tuesday";
    setClock("2026-05-12 23:00");
    service->update();
    ASSERT_TRUE(service->ringing());
    EXPECT_EQ(service->ringing()->snooze, 6);
    EXPECT_EQ(played.back(), AlarmService::kFallbackSound);
}

} // namespace
