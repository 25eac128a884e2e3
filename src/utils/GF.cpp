#include "utils/GF.h"

#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::utils {

namespace {

constexpr std::int64_t MS_PER_DAY = 86'400'000;

// Floor division and its non-negative rest.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string padded(std::int64_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

void GF::destroyObject(nlohmann::json& record)
{
    if (record.is_object() || record.is_array()) {
        record.clear();
    }
}

std::int64_t GF::dayDiff(std::int64_t momentMs, std::int64_t dateMs)
{
    // Both cut to their UTC midnight, so the difference is whole days.
    return floorDiv(dateMs, MS_PER_DAY) - floorDiv(momentMs, MS_PER_DAY);
}

std::int64_t GF::dateDiffByDay(std::int64_t date1Ms, std::int64_t date2Ms)
{
    // Split each into whole days and a rest so that the difference cannot overflow.
    const std::int64_t days1 = floorDiv(date1Ms, MS_PER_DAY);
    const std::int64_t days2 = floorDiv(date2Ms, MS_PER_DAY);
    const std::int64_t rest = (date2Ms - days2 * MS_PER_DAY) - (date1Ms - days1 * MS_PER_DAY);
    return days2 - days1 + (rest > 0 ? 1 : 0);
}

std::string GF::formatTimeString(std::int64_t seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    std::string text;
    std::int64_t minutes = seconds / 60;
    if (seconds > 3600) {
        text = padded(seconds / 3600) + ":";
        minutes %= 60;
    }
    return text + padded(minutes) + ":" + padded(seconds % 60);
}

std::string GF::printObject(const nlohmann::json& record, int depth, const std::string& prefix)
{
    return Logger::printObject(record, depth, prefix, Logger::ArrayForm::Text);
}

} // namespace vk::utils
