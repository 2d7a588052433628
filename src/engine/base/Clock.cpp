/*
 * Gives the time from the system, or from a fixed value that moves only when told to. now()
 * chooses between the two and localNow() splits the result into calendar fields. advance() has an
 * effect only after setFixed().
 */
#include "engine/base/Clock.hpp"

#include <cmath>
#include <cstdio>

namespace engine {

Clock& Clock::shared()
{
    static Clock instance;
    return instance;
}

std::time_t Clock::now() const { return m_fixed ? *m_fixed : std::time(nullptr); }

LocalTime Clock::toLocal(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

LocalTime Clock::localNow() const { return toLocal(now()); }

void Clock::setFixed(std::time_t t)
{
    m_fixed = t;
    m_fraction = 0;
}

void Clock::setSystem() { m_fixed.reset(); }

std::optional<std::time_t> Clock::parse(const std::string& text)
{
    int y, mo, d, h, mi, s = 0;
    char tail;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    // Without seconds five fields match and s stays 0. Text after the seconds fills tail, which
    // makes the count 7 and is refused.
    if (n != 5 && n != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

void Clock::advance(double seconds)
{
    if (!m_fixed) return;
    m_fraction += seconds;
    // time_t is moved in whole seconds and the rest is kept: three steps of 0.4 make 1.2, so the
    // clock moves by 1 and 0.2 stays for later frames.
    double whole = std::floor(m_fraction);
    if (whole >= 1) {
        *m_fixed += static_cast<std::time_t>(whole);
        m_fraction -= whole;
    }
}

} // namespace engine
