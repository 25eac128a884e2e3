// UTC calendar arithmetic on Unix seconds: days, weekdays and hours as the game counts them.
#pragma once

#include <cstdint>

namespace server {

class UtcTime
{
public:
    static constexpr std::int64_t DAY = 86400;

    // Unix seconds of the UTC midnight that starts the day of t.
    static std::int64_t dayStart(std::int64_t t);
    // 0 = Sunday ... 6 = Saturday.
    static int weekday(std::int64_t t);
    // 0 to 23.
    static int hour(std::int64_t t);
    static bool sameDay(std::int64_t a, std::int64_t b) { return dayStart(a) == dayStart(b); }
};

} // namespace server
