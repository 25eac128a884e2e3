/*
 * Floors Unix seconds to a UTC midnight and derives weekday and hour from it, for times before
 * 1970 too.
 */
#include "UtcTime.h"

namespace server {

std::int64_t UtcTime::dayStart(std::int64_t t)
{
    std::int64_t days = t / DAY;
    // Division truncates toward zero: -1 gives day 0, corrected to -1.
    if (t % DAY < 0) {
        --days;
    }
    return days * DAY;
}

int UtcTime::weekday(std::int64_t t)
{
    // 1 January 1970 was a Thursday (4).
    std::int64_t days = dayStart(t) / DAY;
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

int UtcTime::hour(std::int64_t t)
{
    return static_cast<int>((t - dayStart(t)) / 3600);
}

} // namespace server
