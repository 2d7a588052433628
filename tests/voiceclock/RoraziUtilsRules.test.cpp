// The voice clock's rules with the clock set: dates and gaps, the friendship update over real
// days, the classes of the moment, eligibility, unlock slots and the fixed tables.
#include "voiceclock/RoraziUtils.hpp"

#include "VoiceClockFixture.hpp"

#include <chrono>
#include <cmath>
#include <map>

namespace {

using RoraziRules = VoiceClockFixture;

// isOverDate and getGapDate answer separately and need not agree. For 2027/01/01 seen from
// 2026-04-15 the stored day counts as over, because month 4 and day 15 exceed 1 and 1, while the
// gap stays 0.
TEST_F(RoraziRules, DatesAndGaps)
{
    struct Case {
        const char* today;
        const char* stored;
        bool over;
        int gap;
    } cases[] = {
        {"2026-01-01 09:00", "2026/01/00", true, 1},   // day 00 is the last day of the month before
        {"2026-03-01 09:00", "2026/03/00", true, 1},
        {"2026-01-01 09:00", "2025/12/31", true, 1},   // year change
        {"2024-03-01 09:00", "2024/02/28", true, 2},   // leap day between
        {"2025-03-01 09:00", "2025/02/28", true, 1},
        {"2026-04-15 09:00", "2026/04/15", false, 0},  // same day
        {"2026-04-15 09:00", "2026/04/11", true, 4},
        {"2026-04-15 09:00", "2025/04/15", true, 365},
        {"2026-04-15 09:00", "2026/04/20", false, 0},  // after today: the gap is never negative
        {"2026-04-15 09:00", "2027/01/01", true, 0},   // the parts compare one by one, still no gap
        {"2026-04-15 09:00", "NON", true, 0},          // unreadable: rewritten, no gap
        {"2026-04-15 09:00", "2026/4", true, 0},
        {"2026-04-15 09:00", "99999999/01/01", true, 0},
    };
    for (const Case& c : cases) {
        setClock(c.today);
        EXPECT_EQ(RoraziUtils::isOverDate(c.stored), c.over) << c.today << " " << c.stored;
        EXPECT_EQ(RoraziUtils::getGapDate(c.stored), c.gap) << c.today << " " << c.stored;
    }
}

// std::chrono serves as an independent calendar. 365 * 250 days from 1900-01-01 end on 2149-11-01,
// so the walk passes 1900 and 2100, which have no leap day, and 2000, which has one.
TEST_F(RoraziRules, DayNumbersCountEveryCalendarDay)
{
    using namespace std::chrono;
    sys_days day = sys_days{year{1900} / January / 1};
    int previous = RoraziUtils::getDays(1900, 1, 1);
    for (int i = 0; i < 365 * 250; ++i) {
        day += days{1};
        year_month_day date{day};
        int number = RoraziUtils::getDays(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
        // Only the difference between neighbouring days is checked, so getDays may start from any
        // number. The assertion is fatal because one wrong month would otherwise fail again and
        // again over some 91,000 days.
        ASSERT_EQ(number - previous, 1) << int(date.year()) << "-" << unsigned(date.month()) << "-"
                                        << unsigned(date.day());
        previous = number;
    }
}

TEST_F(RoraziRules, TodayAndTheDefaultLastLoginWithoutCarry)
{
    setClock("2026-03-01 08:00");
    EXPECT_EQ(RoraziUtils::getTodayString(), "2026/03/01");
    // Nothing is stored for character 2 yet, so the default is today with one taken from the day
    // alone: 03/01 becomes 03/00, not 02/28. getGapDate reads that as a gap of 1, which is why a
    // first visit counts as a rise.
    EXPECT_EQ(RoraziUtils::getLastLoginDate(2), "2026/03/00");
    EXPECT_TRUE(RoraziUtils::isUpdateLoginDate(2));
    EXPECT_TRUE(RoraziUtils::isUpdateFriendPoint(2));  // a first visit rises
    EXPECT_TRUE(logged("好感度上昇"));
    // With today stored the gap is 0, so both questions must turn false until the date changes.
    RoraziUtils::setLastLoginDate(2);
    EXPECT_EQ(RoraziUtils::getLastLoginDate(2), "2026/03/01");
    EXPECT_FALSE(RoraziUtils::isUpdateLoginDate(2));
    EXPECT_FALSE(RoraziUtils::isUpdateFriendPoint(2));
}

TEST_F(RoraziRules, DailyResetOncePerDay)
{
    EXPECT_TRUE(RoraziUtils::isClearDaylyPlayCount());  // "NON"
    RoraziUtils::setClearDaylyPlayCount();
    EXPECT_TRUE(logged("再生回数初期化日時更新 - 2026/04/15"));
    EXPECT_FALSE(RoraziUtils::isClearDaylyPlayCount());
    setClock("2026-04-15 23:59");
    EXPECT_FALSE(RoraziUtils::isClearDaylyPlayCount());
    // The mark was stored at noon on the 15th, so only 12 hours have passed here. The reset
    // follows the calendar date, not a span of 24 hours.
    setClock("2026-04-16 00:00");
    EXPECT_TRUE(RoraziUtils::isClearDaylyPlayCount());

    // Regression: a stored day ahead of today (the clock was set back) held the reset off until
    // the stored day came, here for two years.
    engine::UserDefaults::shared().setString("TalkPlayCountDaylyKey", "2028/12/31");
    // Year, month and day of 2026/04/16 all lie below 2028/12/31, so a part-by-part comparison
    // like that of isOverDate would answer no here. The reset has to be due on a stored day that
    // differs in either direction.
    EXPECT_TRUE(RoraziUtils::isClearDaylyPlayCount());
    RoraziUtils::setClearDaylyPlayCount();
    EXPECT_FALSE(RoraziUtils::isClearDaylyPlayCount());
}

// A visit as the talk screen makes it: update, then store today as the last login.
float visit(int characterIndex)
{
    // The update has to run before today is stored, because it measures the gap from the stored
    // login. In the other order the gap would be 0 and the value would never move.
    float value = RoraziUtils::updateFriendPoint(characterIndex);
    RoraziUtils::setLastLoginDate(characterIndex);
    return value;
}

// The step shrinks as the value grows: the first visit gives 1, then 0.5 a day up to 3, 0.25 a day
// up to 5, and 0.17 a day after that. Visit 18 stands at 5 + 5 * 0.17 = 5.85, and visit 19 would
// reach 6.02 but is held at 6.
TEST_F(RoraziRules, ConsecutiveDaysClimbToTheTop)
{
    setClock("2026-12-20 20:00");
    std::map<int, float> reached;
    for (int day = 1; day <= 21; ++day) {
        reached[day] = visit(4);
        // Visit 1 falls on 20 December, so visit 13 is made on 1 January, and the gap across the
        // year change must still be 1.
        engine::Clock::shared().advance(24 * 60 * 60);  // through the year change
    }
    struct Step {
        int visits;
        float value;
    } steps[] = {{1, 1.0f}, {2, 1.5f}, {3, 2.0f}, {5, 3.0f}, {9, 4.0f}, {13, 5.0f}, {14, 5.17f}, {18, 5.85f},
                 {19, 6.0f}, {21, 6.0f}};
    // Repeated additions of 0.17 are not exact in float, so the steps are compared with a
    // tolerance. The capped value further down is exactly 6 and can be compared directly.
    for (const Step& step : steps) EXPECT_NEAR(reached[step.visits], step.value, 1e-4) << step.visits;
    EXPECT_LT(reached[18], 6.0f);
    EXPECT_EQ(RoraziUtils::getMaxFriendPoint(4), 6);
    EXPECT_EQ(RoraziUtils::getFriendPoint(4), 6.0f);
}

// A gap of 1 adds the normal step, doubled while the value is below its highest: 2.5 with highest
// 4 gains 1.0, and 5.0 with highest 6 gains 0.34. A longer gap takes off one point for each missed
// day and drops the fraction, so 5.5 after 3 days is 5.5 - 2 = 3.5, stored as 3.
TEST_F(RoraziRules, FriendshipUpdateCases)
{
    struct Case {
        float value;
        int highest;
        int gapDays;
        float expected;
        int expectedHighest;
    } cases[] = {
        {5.85f, 5, 1, 6.0f, 6},   // 6.02 capped
        {0.0f, 0, 1, 1.0f, 1},
        {1.5f, 1, 1, 2.0f, 2},
        {2.5f, 4, 1, 3.5f, 4},    // climbing back below an earlier height
        {3.5f, 4, 1, 4.0f, 4},
        {5.0f, 6, 1, 5.34f, 6},
        {3.75f, 3, 4, 0.0f, 3},   // 0.75 truncates
        {3.75f, 3, 2, 2.0f, 3},   // 2.75 truncates
        {5.5f, 6, 3, 3.0f, 6},
        {0.5f, 1, 2, 0.0f, 1},
        {2.0f, 2, 4, 0.0f, 2},    // a fall below zero stops at zero
        {6.0f, 6, 1, 6.0f, 6},    // at the top nothing changes
        {4.25f, 4, 0, 4.25f, 4},  // a second visit on the same day changes nothing
    };
    for (const Case& c : cases) {
        RoraziUtils::setFriendPoint(1, c.value);
        RoraziUtils::setMaxFriendPoint(1, c.highest);
        // The last login is placed a whole number of days before the fixed clock and written in
        // the same slashed form as getTodayString. It goes straight into the user defaults because
        // setLastLoginDate can only store today.
        std::time_t before = engine::Clock::shared().now() - static_cast<std::time_t>(c.gapDays) * 24 * 60 * 60;
        engine::LocalTime then = engine::Clock::toLocal(before);
        char stored[32];
        std::snprintf(stored, sizeof stored, "%d/%02d/%02d", then.year, then.month, then.day);
        engine::UserDefaults::shared().setString("VoicLastLoginKey01", stored);

        float result = RoraziUtils::updateFriendPoint(1);
        EXPECT_NEAR(result, c.expected, 1e-4) << c.value << " gap " << c.gapDays;
        EXPECT_NEAR(RoraziUtils::getFriendPoint(1), c.expected, 1e-4) << c.value << " gap " << c.gapDays;
        // The highest value is a whole number that follows the value up, as when 1.5 becomes 2.0
        // and the highest goes from 1 to 2. A fall leaves it alone, and that is what later allows
        // the doubled climb.
        EXPECT_EQ(RoraziUtils::getMaxFriendPoint(1), c.expectedHighest) << c.value << " gap " << c.gapDays;
    }
}

TEST_F(RoraziRules, TimeClassHourSignAndDaylight)
{
    // Class 0 covers hour 10 and hours 15 to 17. In those hours only talk entries with no time of
    // their own can be drawn.
    const int timeClass[24] = {4, 4, 5, 5, 5, 5, 1, 1, 1, 1, 0, 2, 2, 2, 2, 0, 0, 0, 3, 3, 3, 3, 4, 4};
    // Each sign spans two hours starting at an odd one, so hours 23 and 0 share sign 0. The value
    // equals (hour + 1) / 2 modulo 12; hour 13 gives 7.
    const int zodiac[24] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 0};
    for (int hour = 0; hour < 24; ++hour) {
        char when[32];
        // Minute 59 shows that the hour alone decides: 05:59 must still belong to hour 5.
        std::snprintf(when, sizeof when, "2026-04-15 %02d:59", hour);
        setClock(when);
        EXPECT_EQ(RoraziUtils::getTimeCategory(), timeClass[hour]) << hour;
        EXPECT_EQ(RoraziUtils::getZodiac(), zodiac[hour]) << hour;
        EXPECT_EQ(RoraziUtils::isBackgroundDayTimeImage(), hour >= 6 && hour < 18) << hour;
    }
}

TEST_F(RoraziRules, SeasonsAndDatedVoices)
{
    // Index 0 is filler so that the month can index the table directly. December belongs to season
    // 4 together with January and February.
    const int seasonOfMonth[13] = {0, 4, 4, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
    for (int month = 1; month <= 12; ++month) {
        char when[32];
        std::snprintf(when, sizeof when, "2026-%02d-10 12:00", month);
        setClock(when);
        EXPECT_EQ(RoraziUtils::getSeasonCategory(), seasonOfMonth[month]) << month;
    }
    // Codes 1 to 4 match a season of the year. A dated code is 10000 plus month and day, so 11225
    // matches 25 December only. Code 0 matches nothing here, so a caller has to treat an entry
    // without a season separately.
    struct Case {
        const char* today;
        int season;
        bool matches;
    } cases[] = {
        {"2026-12-25 12:00", 11225, true},  {"2026-12-24 12:00", 11225, false}, {"2026-11-25 12:00", 11225, false},
        {"2026-10-31 12:00", 3, true},      {"2026-01-30 12:00", 4, true},      {"2026-01-30 12:00", 3, false},
        {"2026-03-03 12:00", 10303, true},  {"2026-04-15 12:00", 0, false},     {"2026-04-15 12:00", 999, false},
        {"2026-04-15 12:00", -1, false},
    };
    for (const Case& c : cases) {
        setClock(c.today);
        EXPECT_EQ(RoraziUtils::isSeason(c.season), c.matches) << c.today << " " << c.season;
    }
}

TEST_F(RoraziRules, FriendshipClassesAndWhatEachMayHear)
{
    // The classes begin at 0, 1, 2, 4 and 6, each lower bound included. Class 5 therefore needs
    // the full 6.0, and 5.99 is still class 4.
    struct Rating {
        float value;
        int rating;
    } ratings[] = {{6.0f, 5}, {5.99f, 4}, {4.0f, 4}, {3.99f, 3}, {2.0f, 3}, {1.99f, 2},
                   {1.0f, 2}, {0.99f, 1}, {0.0f, 1},
                   // A stored value outside 0 to 6 is read as the nearest end.
                   {-0.5f, 1}, {6.5f, 5}};
    for (const Rating& r : ratings) {
        RoraziUtils::setFriendPoint(0, r.value);
        EXPECT_EQ(RoraziUtils::getFavorabilityRating(0), r.rating) << r.value;
    }
    // Rows: friendship class 0..5; columns: required 0..5. -1 (read as unsigned) is never allowed.
    const bool allowed[6][6] = {
        {true, false, false, false, false, false}, {true, true, false, false, false, false},
        {true, true, true, false, false, false},   {true, true, true, true, false, false},
        {true, false, false, false, true, false},  {true, false, false, false, false, true},
    };
    // Classes 0 to 3 also hear everything required of the classes below them. Classes 4 and 5 hear
    // only the general voices, required 0, and those of their own class, so raising the friendship
    // takes some voices away.
    for (int cls = 0; cls < 6; ++cls) {
        for (int required = 0; required < 6; ++required)
            EXPECT_EQ(RoraziUtils::isRating(cls, required), allowed[cls][required]) << cls << " " << required;
        EXPECT_FALSE(RoraziUtils::isRating(cls, -1)) << cls;
    }
    // A class beyond the table still hears voices that require nothing, and no others.
    EXPECT_TRUE(RoraziUtils::isRating(7, 0));
    EXPECT_FALSE(RoraziUtils::isRating(7, 1));
}

TEST_F(RoraziRules, UnlockSlots)
{
    std::vector<bool> fresh = RoraziUtils::getVoiceOpenStatus(3);
    // The size check is fatal because the loop below indexes all 19 slots.
    ASSERT_EQ(fresh.size(), 19u);
    for (int slot = 0; slot < 19; ++slot) EXPECT_EQ(fresh[static_cast<std::size_t>(slot)], slot < 9) << slot;

    // A string shorter than 19 characters reads its missing slots as closed.
    engine::UserDefaults::shared().setString("VoiceOpenKey03", "000000000101");
    EXPECT_TRUE(RoraziUtils::isVoiceOpen(3, 9));
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(3, 10));
    EXPECT_TRUE(RoraziUtils::isVoiceOpen(3, 11));
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(3, 18));
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(3, 19));
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(3, -1));

    // Opening slot 16 pads the 12-character string to 19 with zeros and keeps the slots already
    // open at 9 and 11.
    RoraziUtils::setVoiceOpen(3, 16);
    engine::UserDefaults::shared().reload();  // flushed at once
    EXPECT_EQ(engine::UserDefaults::shared().getString("VoiceOpenKey03"), "0000000001010000100");
    // An index past the last slot must leave the stored string as it was and only write a log
    // line.
    RoraziUtils::setVoiceOpen(3, 19);
    EXPECT_EQ(engine::UserDefaults::shared().getString("VoiceOpenKey03"), "0000000001010000100");
    EXPECT_TRUE(logged("unlock slot 19 of character 3 is outside 0 to 18"));
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(4, 16));  // per character
}

TEST_F(RoraziRules, CharacterTablesAndVoiceRanges)
{
    EXPECT_EQ(RoraziUtils::getCharacterName(5), "鳳凰公");
    EXPECT_EQ(RoraziUtils::getBackGroundDaytime(6), "bg_clock_007.pg");
    EXPECT_EQ(RoraziUtils::getBackGroundNight(0), "bg_clock_014.pg");
    EXPECT_EQ(RoraziUtils::getDownWaistUp(5), "00070080");
    EXPECT_EQ(RoraziUtils::getWaistUpFamily(5), 7);
    EXPECT_EQ(RoraziUtils::getStoryCharacterNumber(6), 6);
    // The tables are indexed 0 to 6; an index outside them yields an empty string on either side.
    EXPECT_EQ(RoraziUtils::getCharacterName(7), "");
    EXPECT_EQ(RoraziUtils::getDownWaistUp(-1), "");

    // Voices 1 to 500 go by hundreds to characters 0 to 4, but the next two hundreds are crossed:
    // 501 to 600 belong to 6 and 601 to 700 to 5. From 701 on, blocks of six go to characters 0 to
    // 5, so 718 closes the block of 2. Ids outside these ranges fall back to 0.
    struct Range {
        int voiceId;
        int character;
    } ranges[] = {{1, 0},   {100, 0}, {101, 1}, {200, 1}, {201, 2}, {400, 3}, {401, 4}, {500, 4},
                  {501, 6}, {600, 6}, {601, 5}, {700, 5}, {701, 0}, {706, 0}, {707, 1}, {718, 2},
                  {719, 3}, {730, 4}, {731, 5}, {736, 5}, {737, 0}, {0, 0},   {-5, 0},  {9999, 0}};
    for (const Range& r : ranges) EXPECT_EQ(RoraziUtils::getCharacterId(r.voiceId), r.character) << r.voiceId;

    struct WaistUp {
        const char* wuId;
        int id;
    } waistUps[] = {{"wu_00010021", 10021}, {"wu_00070080_x", 70080}, {"00010000", 0}, {"wu_", 0}, {"", 0}};
    // The wu_ prefix is required, and the digits after it are read as decimal up to the first
    // other character. Leading zeros must not turn the number octal.
    for (const WaistUp& w : waistUps) EXPECT_EQ(RoraziUtils::getWaistUpId(w.wuId), w.id) << w.wuId;
}

} // namespace
