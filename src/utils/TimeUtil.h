// The current time checked against server time windows (Unix seconds, UTC hours and weekdays),
// a date pattern and a short duration text. Times are 64-bit: nothing wraps in 2038.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vk::utils {

class TimeUtil
{
public:
    TimeUtil() = delete;

    // Now in milliseconds since 1970 (UTC), and in seconds with its fraction.
    static std::int64_t nowMs();
    static double nowSeconds();

    // True when start <= now < end (Unix seconds).
    static bool checkTimeRange(std::int64_t start, std::int64_t end);
    // True when start <= the current UTC hour (0-23) <= end.
    static bool checkHourRange(int start, int end);
    // True when day is the current UTC weekday, 0 = Sunday to 6 = Saturday.
    static bool checkWeekday(int day);

    // The pattern with the fields of the date (ms since 1970, in local time) filled in, each
    // replaced once at its first place: "yy" four-digit year, "mm" month and "dd" day without
    // leading zero, "h", "i", "s" two-digit hours, minutes and seconds.
    static std::string format(const std::string& pattern = "yy-mm-dd h:i:s",
                              std::optional<std::int64_t> dateMs = std::nullopt);
    // The same fields for the date in UTC (the server's clock), whatever the device's zone.
    static std::string formatUtc(const std::string& pattern = "yy-mm-dd h:i:s",
                                 std::optional<std::int64_t> dateMs = std::nullopt);

    // A short duration text: "45s", "1m 1s", "1h 1m", "1d 1h". Remainders round up, so one
    // second short of two hours gives "1h 60m".
    static std::string formatSecondsDisplay(double seconds);

    // Test seam: while a guard lives, now is the time it holds instead of the system's.
    // Guards nest; each puts back what it replaced.
    class FixedNow
    {
    public:
        explicit FixedNow(std::int64_t ms);
        ~FixedNow();
        FixedNow(const FixedNow&) = delete;
        FixedNow& operator=(const FixedNow&) = delete;

        void set(std::int64_t ms);
        void advance(std::int64_t ms) { set(_ms + ms); }

    private:
        std::int64_t _ms;
        std::optional<std::int64_t> _previous;
    };

private:
    static std::optional<std::int64_t>& fixedNow();
};

} // namespace vk::utils
