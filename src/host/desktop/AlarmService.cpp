/*
 * Rings the game's alarms on the desktop: it reads their rows from the database, works out when
 * each enabled one is next due, and plays it through the m_player callbacks once update finds the
 * time reached. m_schedule holds the next ring per alarm, m_earliest caches the smallest of them,
 * and a text file carries the schedule from one run to the next. start rebuilds the map from the
 * database. Whatever changes the map must afterwards call recomputeEarliest and then saveSchedule.
 * One alarm rings at a time, held in m_ringing until endRing silences it and snoozes, reschedules
 * or switches it off.
 */
#include "host/desktop/AlarmService.hpp"

#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// One connection for one call; the game may hold the file at the same time.
class Database {
public:
    // A missing file is not created: get() simply stays null, and callers must test it.
    explicit Database(const std::string& file)
    {
        if (!std::filesystem::exists(file)) return;
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            engine::log("[Error] -- [Host] alarm database %s: %s", file.c_str(), sqlite3_errmsg(m_db));
            // SQLite usually hands out a connection even when opening fails. It is needed for the
            // message above and must still be closed.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // Lets a statement wait for a lock held by the game instead of failing at once.
        sqlite3_busy_timeout(m_db, AlarmService::kBusyTimeoutMilliseconds);
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Copies the text, since SQLite's pointer dies with the statement; a NULL column becomes an empty
// string.
std::string columnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A stored value outside its range is taken as the nearest end, logged.
int clampLogged(int alarmId, const char* what, int value, int low, int high)
{
    const int result = std::clamp(value, low, high);
    if (result != value) engine::log("[Warning] -- [Host] alarm %d: %s %d out of range, %d taken", alarmId, what, value, result);
    return result;
}

// Seven '0'/'1' digits: anything else is a '0', a short string is padded.
std::string normalDays(int alarmId, const std::string& stored)
{
    // For example "1x1" becomes "1010000".
    std::string days(7, '0');
    for (std::size_t i = 0; i < days.size() && i < stored.size(); ++i) days[i] = stored[i] == '1' ? '1' : '0';
    if (stored.size() != 7) engine::log("[Warning] -- [Host] alarm %d: days \"%s\" taken as %s", alarmId, stored.c_str(), days.c_str());
    return days;
}

std::string localText(std::time_t t)
{
    const engine::LocalTime local = engine::Clock::toLocal(t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                  local.minute, local.second);
    return text;
}

} // namespace

std::string AlarmService::timeText(const Alarm& alarm)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", alarm.hour, alarm.minutes);
    return text;
}

// Tries one day after another, beginning with the day of `after`, and returns the first matching
// time that lies strictly later, or 0 when no day qualifies. Times are built from local calendar
// fields rather than by adding 24 hours, so a ring keeps its wall-clock time across a clock
// change.
std::time_t AlarmService::nextRing(const Alarm& alarm, std::time_t after)
{
    const engine::LocalTime from = engine::Clock::toLocal(after);
    // Today counts only while its wall clock is before the alarm's time: when the clocks go back,
    // the hour that comes twice must not ring twice.
    const bool todayPassed =
        from.hour * 3600 + from.minute * 60 + from.second >= alarm.hour * 3600 + alarm.minutes * 60;
    // Eight days cover every weekday once past today's time.
    for (int offset = todayPassed ? 1 : 0; offset <= 7; ++offset) {
        std::tm day{};
        day.tm_year = from.year - 1900;
        day.tm_mon = from.month - 1;
        // May run past the end of the month; mktime carries it over. April 30 plus 3 is day 33,
        // which becomes May 3, and tm_wday is filled in on the way.
        day.tm_mday = from.day + offset;
        day.tm_hour = alarm.hour;
        day.tm_min = alarm.minutes;
        day.tm_isdst = -1;   // the day's own offset; a time the clocks skip comes out moved by the change
        std::time_t candidate = std::mktime(&day);
        if (candidate == static_cast<std::time_t>(-1)) continue;
        // A time the clocks show twice rings at the first of the two.
        for (int dst : {0, 1}) {
            std::tm twin = day;
            // mktime may have moved the hour and minute in `day`, so the alarm's own time is put
            // back.
            twin.tm_hour = alarm.hour;
            twin.tm_min = alarm.minutes;
            twin.tm_sec = 0;
            twin.tm_isdst = dst;
            const std::time_t t = std::mktime(&twin);
            const engine::LocalTime shown = engine::Clock::toLocal(t);
            // Forcing the wrong daylight flag makes mktime shift the time: where summer time adds
            // an hour, 02:30 in winter with the flag 1 is really 01:30. Comparing the shown hour,
            // minute and day rejects such a result, so only a genuine earlier twin replaces the
            // candidate.
            if (t != static_cast<std::time_t>(-1) && t < candidate && shown.hour == alarm.hour &&
                shown.minute == alarm.minutes && shown.day == day.tm_mday)
                candidate = t;
        }
        // An alarm that has just rung must not be given the same moment again.
        if (candidate <= after) continue;
        // tm_wday starts with Sunday as 0, the days string with Monday: Monday 1 becomes 0, Sunday
        // 0 becomes 6.
        const int mondayFirst = (day.tm_wday + 6) % 7;
        if (alarm.isOneShot() || alarm.days[static_cast<std::size_t>(mondayFirst)] == '1') return candidate;
    }
    return 0;
}

// Reads one row afresh through its own connection. The result is empty when the file, the row or a
// working query is lacking, so callers treat all of these as an alarm that is gone.
std::optional<AlarmService::Alarm> AlarmService::readAlarm(int alarmId)
{
    ++m_databaseReads;
    Database db(path(kDatabaseFile));
    if (!db.get()) return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT alaram_enabled, alarm_hour, alarm_minutes, alarm_snooze, alarm_days_of_week, "
                      "alaram_vibrate, sound_file_name, alert_message FROM ch_alarm_tbl WHERE alarm_id = ?";
    if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        engine::log("[Error] -- [Host] alarm %d: %s", alarmId, sqlite3_errmsg(db.get()));
        return std::nullopt;
    }
    sqlite3_bind_int(statement, 1, alarmId);
    std::optional<Alarm> alarm;
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        Alarm a;
        a.id = alarmId;
        a.enabled = sqlite3_column_int(statement, 0) == 1;
        // nextRing builds calendar times from these values, so they are brought into range here: a
        // stored hour of 25 is taken as 23.
        a.hour = clampLogged(alarmId, "hour", sqlite3_column_int(statement, 1), 0, 23);
        a.minutes = clampLogged(alarmId, "minutes", sqlite3_column_int(statement, 2), 0, 59);
        a.snooze = clampLogged(alarmId, "snooze", sqlite3_column_int(statement, 3), 0, 6);
        a.days = normalDays(alarmId, columnText(statement, 4));
        a.vibrate = sqlite3_column_int(statement, 5) == 1;
        a.soundFile = columnText(statement, 6);
        a.message = columnText(statement, 7);
        alarm = a;
    } else if (result != SQLITE_DONE) {
        engine::log("[Error] -- [Host] alarm %d: %s", alarmId, sqlite3_errmsg(db.get()));
    }
    // Must come before `db` goes out of scope, because sqlite3_close refuses to close a connection
    // with open statements.
    sqlite3_finalize(statement);
    return alarm;
}

// Clears the enabled flag in the database as well as the map entry; otherwise the next start would
// schedule the alarm again. Callers refresh m_earliest and the file.
void AlarmService::switchOff(int alarmId)
{
    Database db(path(kDatabaseFile));
    if (db.get()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), "UPDATE ch_alarm_tbl SET alaram_enabled = 0 WHERE alarm_id = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_int(statement, 1, alarmId);
            if (sqlite3_step(statement) != SQLITE_DONE)
                engine::log("[Error] -- [Host] alarm %d not switched off: %s", alarmId, sqlite3_errmsg(db.get()));
        }
        sqlite3_finalize(statement);
    }
    engine::log("[Host] alarm %d rang once and is switched off", alarmId);
    m_schedule.erase(alarmId);
    if (m_player.reloadList) m_player.reloadList();
}

// ---- the schedule -------------------------------------------------------------------------------

std::optional<AlarmService::Entry> AlarmService::entry(int alarmId) const
{
    auto found = m_schedule.find(alarmId);
    if (found == m_schedule.end()) return std::nullopt;
    return found->second;
}

// Replaces the alarm's entry with an ordinary, unsnoozed ring after `after`, or removes it when
// there is none. m_earliest and the file are left to the caller.
void AlarmService::schedule(const Alarm& alarm, std::time_t after)
{
    const std::time_t next = nextRing(alarm, after);
    if (next == 0) {
        m_schedule.erase(alarm.id);
        return;
    }
    m_schedule[alarm.id] = Entry{next, false};
    engine::log("[Host] alarm %d scheduled for %s", alarm.id, localText(next).c_str());
}

// 0 stands for an empty schedule. Thanks to this value update can usually return after one
// comparison, without walking the map or reading the database.
void AlarmService::recomputeEarliest()
{
    m_earliest = 0;
    for (const auto& [id, e] : m_schedule)
        if (m_earliest == 0 || e.nextRing < m_earliest) m_earliest = e.nextRing;
}

// Writes one line per alarm with id, time in seconds and snooze flag, such as "3 86400 1". The
// text goes to a second file that then takes the place of the first, so a failed write leaves the
// earlier schedule intact.
void AlarmService::saveSchedule() const
{
    std::ostringstream text;
    for (const auto& [id, e] : m_schedule) text << id << ' ' << static_cast<long long>(e.nextRing) << ' ' << (e.snoozed ? 1 : 0) << '\n';
    const std::string target = path(kScheduleFile);
    const std::string temporary = target + ".new";
    {
        // The inner block closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            engine::log("[Error] -- [Host] alarm schedule %s not written", temporary.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) engine::log("[Error] -- [Host] alarm schedule %s not replaced: %s", target.c_str(), ec.message().c_str());
}

// Returns all entries or none: one bad line discards the whole file, and a missing file also gives
// an empty map. start copes with that, as it takes from here only which rings were due.
std::map<int, AlarmService::Entry> AlarmService::loadSchedule() const
{
    std::map<int, Entry> entries;
    std::ifstream in(path(kScheduleFile), std::ios::binary);
    if (!in) return entries;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        int id = 0, snoozed = 0;
        long long next = 0;
        std::string rest;
        // Reading into `rest` must fail; if it succeeds, the line has more than three fields.
        if (!(fields >> id >> next >> snoozed) || (fields >> rest) || id <= 0 || next <= 0 || (snoozed != 0 && snoozed != 1)) {
            engine::log("[Error] -- [Host] alarm schedule line %d is damaged; the schedule is rebuilt from the database", number);
            return {};
        }
        entries[id] = Entry{static_cast<std::time_t>(next), snoozed == 1};
    }
    return entries;
}

// ---- the game's calls ---------------------------------------------------------------------------

void AlarmService::start()
{
    const std::time_t now = engine::Clock::shared().now();
    // Has to be read before saveSchedule at the end overwrites the file.
    const std::map<int, Entry> kept = loadSchedule();
    m_schedule.clear();
    // The database holds the truth; the file only remembers the rings that were due.
    std::vector<int> ids;
    {
        // The ids are collected first so that this connection is closed before readAlarm and
        // switchOff open their own.
        Database db(path(kDatabaseFile));
        sqlite3_stmt* statement = nullptr;
        if (db.get() && sqlite3_prepare_v2(db.get(), "SELECT alarm_id FROM ch_alarm_tbl", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite3_column_int(statement, 0));
        }
        // Still null when the database is missing or the query failed; finalizing null does
        // nothing.
        sqlite3_finalize(statement);
    }
    for (int id : ids) {
        std::optional<Alarm> alarm = readAlarm(id);
        if (!alarm || !alarm->enabled) continue;
        auto before = kept.find(id);
        // A saved time that is already past means that the alarm came due without being finished
        // while the program ran.
        if (before != kept.end() && before->second.nextRing <= now) {
            const std::string message = "アラーム " + timeText(*alarm) + " はプログラムが閉じていたため鳴りませんでした";
            engine::log("[Host] alarm %d missed while closed (%s)", id, localText(before->second.nextRing).c_str());
            if (m_player.tellMissed) m_player.tellMissed(message);
            // A one-shot alarm has had its turn and is not moved to another day; a repeating one
            // goes on to its next ring below.
            if (alarm->isOneShot()) {
                switchOff(id);
                continue;
            }
        }
        schedule(*alarm, now);
    }
    recomputeEarliest();
    saveSchedule();
}

// Also serves an alarm that was edited: the row is read again and its entry replaced, or removed
// when the alarm is off or gone.
void AlarmService::add(int alarmId)
{
    std::optional<Alarm> alarm = readAlarm(alarmId);
    if (m_ringing && m_ringing->id == alarmId) endRing(false);
    if (!alarm || !alarm->enabled) {
        m_schedule.erase(alarmId);
        engine::log("[Host] alarm %d is off; nothing scheduled", alarmId);
    } else {
        schedule(*alarm, engine::Clock::shared().now());
    }
    recomputeEarliest();
    saveSchedule();
}

void AlarmService::remove(int alarmId)
{
    if (m_ringing && m_ringing->id == alarmId) endRing(false);
    // Comes after endRing, which puts a repeating alarm back into the schedule.
    m_schedule.erase(alarmId);
    engine::log("[Host] alarm %d cancelled", alarmId);
    recomputeEarliest();
    saveSchedule();
}

// ---- ringing ------------------------------------------------------------------------------------

void AlarmService::update()
{
    const std::time_t now = engine::Clock::shared().now();
    if (m_ringing) {
        // A ring nobody answers ends after kRingSeconds, and snoozes by itself if the alarm has a
        // snooze setting.
        if (now - m_ringStarted >= kRingSeconds) {
            endRing(m_ringing->snooze > 0);
            return;
        }
        // Again after a short pause whenever the voice has ended.
        const bool sounding = m_player.isSounding && m_player.isSounding();
        if (sounding) {
            // m_silentSince is the moment the voice was first found silent, 0 while it sounds. If
            // silence is noticed at second 10, the voice starts again once the clock reaches 10
            // plus kPauseSeconds.
            m_silentSince = 0;
        } else if (m_silentSince == 0) {
            m_silentSince = now;
        } else if (now - m_silentSince >= kPauseSeconds) {
            m_silentSince = 0;
            ring(*m_ringing);
        }
        // Nothing else starts during a ring. Another due alarm keeps its entry, and a later call
        // finds it once this ring has ended.
        return;
    }
    if (m_earliest == 0 || now < m_earliest) return;
    // A ring is due: the earliest one rings; one due the same minute waits for it to end.
    int due = 0;
    // `due` is 0 until a first entry is found; after that it is a key of the map, so the lookup
    // adds nothing. Of two equal times the lower id rings first, as the map is ordered and the
    // comparison strict.
    for (const auto& [id, e] : m_schedule)
        if (e.nextRing <= now && (due == 0 || e.nextRing < m_schedule[due].nextRing)) due = id;
    // The game may have changed or deleted the row since it was scheduled, so the database decides
    // at the last moment.
    std::optional<Alarm> alarm = due ? readAlarm(due) : std::nullopt;
    if (!alarm || !alarm->enabled) {
        engine::log("[Host] alarm %d is gone or off; dropped", due);
        m_schedule.erase(due);
        recomputeEarliest();
        saveSchedule();
        return;
    }
    engine::log("[Host] alarm %d rings at %s: %s", alarm->id, localText(now).c_str(), alarm->message.c_str());
    if (alarm->vibrate) engine::log("[Host] alarm %d would vibrate; this desktop has no vibration device", alarm->id);
    // The schedule entry stays as it is during the ring. If the program closes now, the saved time
    // lies in the past and the next start reports the alarm as missed.
    m_ringing = alarm;
    m_ringStarted = now;
    m_silentSince = 0;
    ring(*alarm);
}

// Plays the alarm's voice once; update calls it again after each pause. The stored name must be a
// plain file name: one that is empty or contains a slash or ".." gives the fallback sound, which
// keeps the path inside kVoiceFolder.
void AlarmService::ring(const Alarm& alarm)
{
    std::string sound = kVoiceFolder + alarm.soundFile;
    if (alarm.soundFile.empty() || alarm.soundFile.find('/') != std::string::npos || alarm.soundFile.find("..") != std::string::npos) {
        engine::log("[Warning] -- [Host] alarm %d has no playable voice (\"%s\"); %s rings in its place", alarm.id,
                    alarm.soundFile.c_str(), kFallbackSound);
        sound = kFallbackSound;
    }
    if (m_player.play) m_player.play(sound);
}

void AlarmService::stop()
{
    if (!m_ringing) return;
    engine::log("[Host] alarm %d stopped", m_ringing->id);
    endRing(false);
}

void AlarmService::snooze()
{
    if (!m_ringing) return;
    if (m_ringing->snooze == 0) {
        engine::log("[Host] alarm %d has no snooze; stopped", m_ringing->id);
        endRing(false);
        return;
    }
    endRing(true);
}

// The one way out of a ring, whether it was stopped, snoozed, timed out or its alarm was edited or
// removed. The alarm gets a snoozed entry, is switched off if one-shot, or moves to its next
// regular time.
void AlarmService::endRing(bool snoozed)
{
    if (!m_ringing) return;
    // A copy, because reset destroys the alarm that is still needed below.
    const Alarm alarm = *m_ringing;
    m_ringing.reset();
    if (m_player.silence) m_player.silence();
    const std::time_t now = engine::Clock::shared().now();
    if (snoozed) {
        // Counted from the moment the ring ends, not from the alarm's set time: a five-minute
        // snooze at 07:01 rings at 07:06.
        const std::time_t next = now + static_cast<std::time_t>(alarm.snoozeMinutes()) * 60;
        m_schedule[alarm.id] = Entry{next, true};
        engine::log("[Host] alarm %d snoozed %d minutes, rings again at %s", alarm.id, alarm.snoozeMinutes(),
                    localText(next).c_str());
    } else if (alarm.isOneShot()) {
        switchOff(alarm.id);
    } else {
        // The next ring after the one that rang (a snoozed ring may end after the next minute).
        schedule(alarm, std::max(now, m_ringStarted));
    }
    recomputeEarliest();
    saveSchedule();
}

} // namespace host
