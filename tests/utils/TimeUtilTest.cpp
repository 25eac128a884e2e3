/*
 * Checks time ranges, hour ranges, weekdays and text formatting against a clock the tests control.
 * A FixedNow object replaces the current time while it lives, and the checks called in its scope
 * read that time instead of the system clock. Range, hour and weekday checks work on UTC, while
 * format() works on local time, so its inputs are built with localMs() and the expected text holds
 * in any time zone.
 */
#include "utils/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

using vk::utils::TimeUtil;

namespace {

constexpr std::int64_t HOUR = 3'600'000;
constexpr std::int64_t DAY = 86'400'000;
constexpr std::int64_t JAN_7_2024 = 1'704'585'600'000; // a Sunday, 00:00 UTC
constexpr std::int64_t JAN_1_2100 = 4'102'444'800'000; // a Friday, 00:00 UTC

// Milliseconds of a local date and time, the way format() reads them back.
std::int64_t localMs(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    // The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124
    // and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value makes mktime work out whether daylight saving applies on that date; 0 would
    // shift summer dates by an hour in zones that have it.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

} // namespace

TEST(TimeUtilTest, TimeRangeIncludesStartExcludesEndPast2038)
{
    // The second start, 4,102,444,800 seconds, is above 2,147,483,647, the largest signed 32-bit
    // value, so a narrowed time would show up here.
    for (std::int64_t start : {std::int64_t{1'700'000'000}, JAN_1_2100 / 1000}) {
        const std::int64_t end = start + 3600;
        // The range is given in seconds but the clock in milliseconds, so the edges can be probed
        // one millisecond to either side.
        TimeUtil::FixedNow now(start * 1000 - 1);
        EXPECT_FALSE(TimeUtil::checkTimeRange(start, end));
        now.set(start * 1000);
        EXPECT_TRUE(TimeUtil::checkTimeRange(start, end));
        now.set(end * 1000 - 1);
        EXPECT_TRUE(TimeUtil::checkTimeRange(start, end)) << "the fraction of now counts";
        now.set(end * 1000);
        EXPECT_FALSE(TimeUtil::checkTimeRange(start, end));
    }
}

TEST(TimeUtilTest, HourRangeIsInclusiveOnUtcHours)
{
    struct Case
    {
        std::int64_t now;
        int start, end;
        bool expected;
    };
    // Hour 8 to 8 covers the whole hour, from 08:00:00.000 to 08:59:59.999. The case at -1 needs
    // division that rounds down: truncating towards zero would give hour 0 instead of 23.
    const Case cases[] = {
        {JAN_7_2024 + 8 * HOUR, 8, 8, true},
        {JAN_7_2024 + 9 * HOUR - 1, 8, 8, true},
        {JAN_7_2024 + 8 * HOUR - 1, 8, 8, false},
        {JAN_7_2024 + 9 * HOUR, 8, 8, false},
        {JAN_7_2024 + 23 * HOUR, 20, 23, true},
        {JAN_1_2100 + 0 * HOUR, 0, 5, true},
        {-1, 23, 23, true}, // the last millisecond of 1969
    };
    for (const Case& c : cases) {
        TimeUtil::FixedNow now(c.now);
        EXPECT_EQ(TimeUtil::checkHourRange(c.start, c.end), c.expected) << c.now;
    }
}

TEST(TimeUtilTest, WeekdayIsUtcFromSunday)
{
    struct Case
    {
        std::int64_t now;
        int weekday;
    };
    const Case cases[] = {
        {0, 4},          // 1 January 1970, a Thursday
        {-1, 3},         // the Wednesday before
        {JAN_7_2024, 0}, // Sunday
        {JAN_7_2024 + 6 * DAY + DAY - 1, 6},
        {JAN_1_2100 + HOUR, 5}, // a Friday
    };
    for (const Case& c : cases) {
        TimeUtil::FixedNow now(c.now);
        // Trying all seven days proves that exactly one matches, not just that the right one does.
        for (int day = 0; day < 7; ++day) {
            EXPECT_EQ(TimeUtil::checkWeekday(day), day == c.weekday) << c.now << " day " << day;
        }
    }
}

TEST(TimeUtilTest, FormatFillsEachFieldOnceInLocalTime)
{
    const std::int64_t date = localMs(2024, 3, 5, 9, 7, 5);
    EXPECT_EQ(TimeUtil::format("yy-mm-dd h:i:s", date), "2024-3-5 09:07:05");
    EXPECT_EQ(TimeUtil::format("yy-mm-dd h:i", date), "2024-3-5 09:07");
    // Only the first h and the first yy are replaced; the repeats stay as letters.
    EXPECT_EQ(TimeUtil::format("h h yy yy", date), "09 h 2024 yy");
    EXPECT_EQ(TimeUtil::format("yy-mm-dd h:i:s", localMs(2100, 12, 31, 23, 59, 58)), "2100-12-31 23:59:58");

    TimeUtil::FixedNow now(localMs(2041, 11, 20, 14, 0, 9));
    EXPECT_EQ(TimeUtil::format(), "2041-11-20 14:00:09") << "defaults: the full pattern and now";
}

TEST(TimeUtilTest, FormatSecondsDisplay)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // A value equal to a whole larger unit stays in the smaller one: 60 is "60s" and 3600 is "60m
    // 0s". The smaller unit rounds up: 7141 is 1h and 3541s, or 59.02 minutes, which becomes 60
    // and carries to "2h 0m".
    const Case cases[] = {
        {45, "45s"},
        {60, "60s"},
        {45.5, "45.5s"},
        {61, "1m 1s"},
        {90.5, "1m 31s"},
        {3599, "59m 59s"},
        {3600, "60m 0s"},
        {3601, "1h 1m"},
        // A rounded-up smaller unit that makes a whole larger one carries into it.
        {119.5, "2m 0s"},
        {3599.5, "60m 0s"},
        {7199, "2h 0m"},
        {7140, "1h 59m"},
        {7141, "2h 0m"},
        {86399, "24h 0m"},
        {86400, "24h 0m"},
        {86401, "1d 1h"},
        {172799, "2d 0h"},
        {172800, "2d 0h"},
        {1000 * 86400.0 + 1, "1000d 1h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::formatSecondsDisplay(c.seconds), c.text) << c.seconds;
    }
}

TEST(TimeUtilTest, FixedNowNestsAndRestores)
{
    const std::int64_t before = TimeUtil::nowMs();
    {
        TimeUtil::FixedNow outer(1000);
        {
            TimeUtil::FixedNow inner(5000);
            // Moves only the inner clock; the outer one must still read 1000 after the inner scope
            // ends.
            inner.advance(250);
            EXPECT_EQ(TimeUtil::nowMs(), 5250);
            EXPECT_DOUBLE_EQ(TimeUtil::nowSeconds(), 5.25);
        }
        EXPECT_EQ(TimeUtil::nowMs(), 1000);
    }
    EXPECT_GE(TimeUtil::nowMs(), before) << "back on the system clock";
}
