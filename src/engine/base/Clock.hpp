// Clock: every reading of the local date and time goes through here. Normally the system clock;
// fixed by setFixed() (the program's --clock option, tests), after which it advances only with
// the frames the director runs, so dates, seasons and daily resets are repeatable.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace engine {

struct LocalTime {
    int year = 1970;   // e.g. 2026
    int month = 1;     // 1-12
    int day = 1;       // 1-31
    int hour = 0;      // 0-23
    int minute = 0;
    int second = 0;
    int weekday = 4;   // 0 = Sunday
};

class Clock {
public:
    static Clock& shared();

    std::time_t now() const;
    LocalTime localNow() const;
    static LocalTime toLocal(std::time_t t);

    // Fixes the clock at a local time; later readings move only by advance().
    void setFixed(std::time_t t);
    // Parses "YYYY-MM-DD HH:MM" (or "YYYY-MM-DD HH:MM:SS") as local time.
    static std::optional<std::time_t> parse(const std::string& text);
    void setSystem();
    bool isFixed() const { return m_fixed.has_value(); }
    // Called once per frame by the director with the frame interval.
    void advance(double seconds);

private:
    std::optional<std::time_t> m_fixed;
    double m_fraction = 0;
};

} // namespace engine
