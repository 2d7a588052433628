/*
 * Sets the shared clock to a parsed time, advances it by hand across a year's end, and checks that
 * malformed times are refused.
 */
#include "engine/base/Clock.hpp"

#include <gtest/gtest.h>

TEST(Clock, FixedClockAdvancesOnlyWithFrames)
{
    auto& clock = engine::Clock::shared();
    auto t = engine::Clock::parse("2026-12-31 23:59");
    ASSERT_TRUE(t);
    clock.setFixed(*t);
    // 3600 steps of 1/60 s make one minute. Rounding must not leave the sum just short of it, or
    // the clock would still read 23:59.
    for (int i = 0; i < 60 * 60; ++i) clock.advance(1.0 / 60);
    engine::LocalTime now = clock.localNow();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    // The clock is shared, so later tests would otherwise inherit the fixed time.
    clock.setSystem();
}

TEST(Clock, ParseRejectsMalformedTimes)
{
    for (const char* bad : {"", "2026-13-01 10:00", "2026-01-01", "2026-01-01 24:00", "soon"})
        EXPECT_FALSE(engine::Clock::parse(bad)) << bad;
}
