// RoraziUtils: dates, the classes of the present moment, eligibility and the friendship update.
// Stored dates are "%d/%02d/%02d"; day 00 (the default "yesterday" on the first of a month) is
// the last day of the month before, which the day-number formula gives for free.
#include "voiceclock/RoraziUtils.hpp"

#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct StoredDate {
    int year;
    int month;
    int day;
};

// Three '/'-separated integers of a plausible date; anything else is unreadable.
std::optional<StoredDate> parseDate(const std::string& text)
{
    StoredDate date{};
    char tail = 0;
    int fields = std::sscanf(text.c_str(), "%d/%d/%d%c", &date.year, &date.month, &date.day, &tail);
    // The range check keeps the day-number arithmetic far from overflow.
    if (fields != 3 || date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 0 ||
        date.day > 31) {
        engine::log("[Error] -- stored date unreadable: \"%s\", taken as before today with no gap", text.c_str());
        return std::nullopt;
    }
    return date;
}

engine::LocalTime now() { return engine::Clock::shared().localNow(); }

} // namespace

std::string RoraziUtils::getTodayString()
{
    engine::LocalTime today = now();
    char text[32];
    std::snprintf(text, sizeof text, "%d/%02d/%02d", today.year, today.month, today.day);
    return text;
}

bool RoraziUtils::isOverDate(const std::string& date)
{
    std::optional<StoredDate> stored = parseDate(date);
    if (!stored) return true;  // rewritten by the caller with today
    engine::LocalTime today = now();
    return today.year > stored->year || today.month > stored->month || today.day > stored->day;
}

int RoraziUtils::getDays(int year, int month, int day)
{
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    int centuries = year / 100;
    return 365 * (year - 1) + (year >> 2) - centuries + (centuries >> 2) + ((979 * month - 1033) >> 5) + day - 1;
}

int RoraziUtils::getGapDate(const std::string& date)
{
    std::optional<StoredDate> stored = parseDate(date);
    if (!stored) return 0;
    engine::LocalTime today = now();
    int before = getDays(stored->year, stored->month, stored->day);
    int current = getDays(today.year, today.month, today.day);
    int gap = before < current ? current - before : 0;
    engine::log("前回日時 : %d/%d/%d", stored->year, stored->month, stored->day);
    engine::log("現在日時 : %d/%d/%d", today.year, today.month, today.day);
    engine::log("前回ログイン日時 : %d", before);
    engine::log("ログイン日時 : %d", current);
    engine::log("getGapDate 差分 day : %d", gap);
    return gap;
}

bool RoraziUtils::isUpdateLoginDate(int characterIndex)
{
    std::string last = getLastLoginDate(characterIndex);
    engine::log("isUpdateLoginDate 最終ログイン日時 - %s", last.c_str());
    bool over = isOverDate(last);
    if (over) engine::log("更新");
    return over;
}

bool RoraziUtils::isUpdateFriendPoint(int characterIndex)
{
    std::string last = getLastLoginDate(characterIndex);
    engine::log("isUpdateFriendPoint 最終ログイン日時 - %s", last.c_str());
    bool nextDay = getGapDate(last) == 1;
    engine::log(nextDay ? "好感度上昇" : "好感度減少");
    return nextDay;
}

float RoraziUtils::updateFriendPoint(int characterIndex)
{
    float friendPoint = getFriendPoint(characterIndex);
    std::string last = getLastLoginDate(characterIndex);
    int gap = getGapDate(last);
    engine::log("updateFriendPoint 最終ログイン日時 - %s", last.c_str());
    engine::log("updateFriendPoint 差分日数:%d", gap);
    engine::log("updateFriendPoint 現好感度:%2.2f", static_cast<double>(friendPoint));

    // A visit on the same day (or a stored date after today) is neither a rise nor a fall: the
    // fall formula would add a day there and raise the value.
    if (gap == 0) return friendPoint;

    float newPoint;
    if (gap == 1) {
        // At the top nothing changes; the value stays what it is.
        if (friendPoint >= kMaxFriendPoint) return friendPoint;
        int whole = static_cast<int>(friendPoint);
        int highest = getMaxFriendPoint(characterIndex);
        engine::log("過去最高到達好感度:%d", highest);
        if (static_cast<float>(highest) <= friendPoint) {
            // First time at this height: the climb slows with every level.
            switch (whole) {
            case 0: newPoint = friendPoint + 1.0f; break;
            case 1: case 2: newPoint = friendPoint + 0.5f; break;
            case 3: case 4: newPoint = friendPoint + 0.25f; break;
            case 5: newPoint = friendPoint + 0.17f; break;
            case 6: newPoint = kMaxFriendPoint; break;
            default: newPoint = 0.0f; break;
            }
            setMaxFriendPoint(characterIndex, static_cast<int>(newPoint));
            engine::log("初回 new好感度:%2.2f 到達好感度:%d", static_cast<double>(newPoint), static_cast<int>(newPoint));
        } else {
            // Climbing back below an earlier height goes faster.
            switch (whole) {
            case 0: case 1: case 2: newPoint = friendPoint + 1.0f; break;
            case 3: case 4: newPoint = friendPoint + 0.5f; break;
            case 5: newPoint = friendPoint + 0.34f; break;
            case 6: newPoint = kMaxFriendPoint; break;
            default: newPoint = 0.0f; break;
            }
            engine::log("２回目 new好感度:%2.2f", static_cast<double>(newPoint));
        }
        if (newPoint > kMaxFriendPoint) newPoint = kMaxFriendPoint;
    } else {
        float lost = static_cast<float>(gap - 1);
        engine::log("減算値 :%2.2f", static_cast<double>(lost));
        newPoint = friendPoint < 1.0f || friendPoint < lost ? 0.0f : static_cast<float>(static_cast<int>(friendPoint - lost));
        engine::log("減算 new好感度:%2.2f", static_cast<double>(newPoint));
    }
    setFriendPoint(characterIndex, newPoint);
    return newPoint;
}

int RoraziUtils::getFavorabilityRating(int characterIndex)
{
    float f = getFriendPoint(characterIndex);
    if (f == kMaxFriendPoint) return 5;
    if (f >= 4.0f && f < 6.0f) return 4;
    if (f >= 2.0f && f < 4.0f) return 3;
    if (f >= 1.0f && f < 2.0f) return 2;
    if (f >= 0.0f && f < 1.0f) return 1;
    return 0;  // negative or above the top: only voices for any friendship
}

int RoraziUtils::getTimeCategory()
{
    int hour = now().hour;
    if (hour >= 6 && hour <= 9) return 1;
    if (hour >= 11 && hour <= 14) return 2;
    if (hour >= 18 && hour <= 21) return 3;
    if (hour >= 22 || hour <= 1) return 4;
    if (hour >= 2 && hour <= 5) return 5;
    return 0;  // 10:00-10:59 and 15:00-17:59
}

int RoraziUtils::getSeasonCategory()
{
    int month = now().month;
    if (month >= 3 && month <= 5) return 1;
    if (month >= 6 && month <= 8) return 2;
    if (month >= 9 && month <= 11) return 3;
    return 4;
}

bool RoraziUtils::isSeason(int season)
{
    if (season <= 4) return season == getSeasonCategory();
    // One calendar day written 1MMDD: the second and third digits are the month, the fourth and
    // fifth the day.
    std::string digits = std::to_string(season);
    if (digits.size() < 5) {
        engine::log("[Error] -- talk list season %d is neither a season class nor a day 1MMDD, never matches",
                    season);
        return false;
    }
    int month = std::atoi(digits.substr(1, 2).c_str());
    int day = std::atoi(digits.substr(3, 2).c_str());
    engine::LocalTime today = now();
    return month == today.month && day == today.day;
}

bool RoraziUtils::isRating(int friendshipClass, int required)
{
    // Compared as unsigned: a negative requirement is never met.
    auto cls = static_cast<unsigned>(friendshipClass);
    auto need = static_cast<unsigned>(required);
    switch (cls) {
    case 1: case 2: case 3: return need <= cls;
    case 4: case 5: return need == 0 || need == cls;
    default: return need == 0;
    }
}

int RoraziUtils::getZodiac()
{
    // Two-hour signs starting at 23:00.
    return ((now().hour + 1) / 2) % 12;
}

bool RoraziUtils::isBackgroundDayTimeImage()
{
    int hour = now().hour;
    return hour >= 6 && hour <= 17;
}

int RoraziUtils::getWaistUpId(const std::string& wuId)
{
    std::size_t underscore = wuId.find('_');
    if (underscore == std::string::npos) return 0;
    std::size_t end = wuId.find('_', underscore + 1);
    std::string part = wuId.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    return std::atoi(part.c_str());
}
