/*
 * Answers time questions from one clock and turns dates and durations into text. The range checks,
 * and the formatters when given no date, read nowMs(), which prefers the override held in
 * fixedNow() to the system clock, so a FixedNow guard steers them all. Hours and weekdays are
 * worked out by integer arithmetic on UTC milliseconds; only the date patterns go through the C
 * library.
 */
#include "utils/TimeUtil.h"

#include "utils/Logger.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace vk::utils {

namespace {

constexpr std::int64_t MS_PER_HOUR = 3'600'000;
constexpr std::int64_t MS_PER_DAY = 86'400'000;

// Division rounded down instead of towards zero, so times before 1970 fall in the right day or
// second: -1 ms over a day gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void replaceFirst(std::string& text, const std::string& field, const std::string& value)
{
    if (auto at = text.find(field); at != std::string::npos) {
        text.replace(at, field.size(), value);
    }
}

// The inserted values are digits, so a later field is never found inside an earlier value. A
// literal h, i or s standing before its field in the pattern is replaced in its place.
std::string fill(const std::string& pattern, const std::tm& date)
{
    std::string text = pattern;
    replaceFirst(text, "yy", std::to_string(static_cast<long long>(date.tm_year) + 1900));
    replaceFirst(text, "mm", std::to_string(date.tm_mon + 1));
    replaceFirst(text, "dd", std::to_string(date.tm_mday));
    replaceFirst(text, "h", twoDigits(date.tm_hour));
    replaceFirst(text, "i", twoDigits(date.tm_min));
    replaceFirst(text, "s", twoDigits(date.tm_sec));
    return text;
}

std::string lastTwo(const std::string& text)
{
    return text.size() > 2 ? text.substr(text.size() - 2) : text;
}

} // namespace

// The one override shared by the clock and the guards; empty means the system clock is used.
std::optional<std::int64_t>& TimeUtil::fixedNow()
{
    static std::optional<std::int64_t> now;
    return now;
}

std::int64_t TimeUtil::nowMs()
{
    if (fixedNow()) {
        return *fixedNow();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double TimeUtil::nowSeconds()
{
    return static_cast<double>(nowMs()) / 1000.0;
}

// The end is exclusive, so of two windows that meet at one second only the later one holds there.
bool TimeUtil::checkTimeRange(std::int64_t start, std::int64_t end)
{
    const double now = nowSeconds();
    return static_cast<double>(start) <= now && now < static_cast<double>(end);
}

bool TimeUtil::checkHourRange(int start, int end)
{
    const std::int64_t ms = nowMs();
    // Milliseconds into the UTC day, cut to whole hours. The end hour counts in full: an end of 5
    // holds until 5:59:59.999. A start above the end matches no hour.
    const auto hour = static_cast<int>((ms - floorDiv(ms, MS_PER_DAY) * MS_PER_DAY) / MS_PER_HOUR);
    return start <= hour && hour <= end;
}

bool TimeUtil::checkWeekday(int day)
{
    // 1 January 1970 was a Thursday.
    const std::int64_t days = floorDiv(nowMs(), MS_PER_DAY);
    // Day 0 gives 4, Thursday. Adding 7 after the first remainder keeps days before 1970 in 0-6:
    // day -5 gives -1, then 6, Saturday.
    const auto weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
    return day == weekday;
}

std::string TimeUtil::format(const std::string& pattern, std::optional<std::int64_t> dateMs)
{
    const auto seconds = static_cast<std::time_t>(floorDiv(dateMs.value_or(nowMs()), 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return pattern; // a date the C library cannot place; leave the fields unfilled
    }
    return fill(pattern, local);
}

std::string TimeUtil::formatUtc(const std::string& pattern, std::optional<std::int64_t> dateMs)
{
    const auto seconds = static_cast<std::time_t>(floorDiv(dateMs.value_or(nowMs()), 1000));
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc)) {
        return pattern;
    }
    return fill(pattern, utc);
}

std::string TimeUtil::formatSecondsDisplay(double seconds)
{
    auto text = [](double value) { return Logger::numberText(value); };
    // The smaller unit is rounded up; when that reaches a whole larger unit it carries, so that a
    // second short of two hours reads "2h 0m", never "1h 60m".
    auto split = [](double value, double unit, double small) {
        // For 3661 seconds in hours and minutes, large is 1 and the 61 seconds left round up to 2
        // minutes.
        double large = std::floor(value / unit);
        double rest = std::ceil(std::fmod(value, unit) / small);
        if (rest * small >= unit) {
            large += 1;
            rest = 0;
        }
        return std::pair{large, rest};
    };
    // The limits belong to the smaller unit: 60 stays in seconds, 3600 gives 60 minutes and 86400
    // gives 24 hours.
    if (seconds <= 60) {
        return text(seconds) + "s";
    }
    if (seconds > 86400) {
        const auto [days, hours] = split(seconds, 86400, 3600);
        return text(days) + "d " + text(hours) + "h";
    }
    if (seconds > 3600) {
        const auto [hours, minutes] = split(seconds, 3600, 60);
        return lastTwo(text(hours)) + "h " + lastTwo(text(minutes)) + "m";
    }
    const auto [minutes, rest] = split(seconds, 60, 1);
    return lastTwo(text(minutes)) + "m " + lastTwo(text(rest)) + "s";
}

// The old override is copied before the body replaces it. Nested guards must therefore end in
// reverse order, or an outer time comes back too late.
TimeUtil::FixedNow::FixedNow(std::int64_t ms) : _ms(ms), _previous(fixedNow())
{
    fixedNow() = ms;
}

TimeUtil::FixedNow::~FixedNow()
{
    fixedNow() = _previous;
}

void TimeUtil::FixedNow::set(std::int64_t ms)
{
    _ms = ms;
    fixedNow() = ms;
}

} // namespace vk::utils
