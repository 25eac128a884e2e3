/*
 * Works out quest windows from a schedule of hours and days, placing them on the UTC day that
 * holds the given time. Nothing is stored between calls: each answer is computed afresh from now.
 * The schedule is held by reference, so it must outlive this object. The stamina cost is built on
 * the same bonus list that clients are sent.
 */
#include "QuestSchedule.h"

#include "JsonRead.h"
#include "UtcTime.h"

namespace server {

using nlohmann::json;

json QuestSchedule::timerQuests(std::int64_t now) const
{
    json list = json::array();
    std::int64_t today = UtcTime::dayStart(now);
    for (const auto& entry : JsonRead::arrayAt(_schedule, "timer")) {
        std::int64_t start = today + JsonRead::intAt(entry, "startHour") * 3600;
        std::int64_t end = today + JsonRead::intAt(entry, "endHour") * 3600;
        // A window that has closed is shown as tomorrow's. With hours 18 to 20, a call at 19:00
        // gets today's window and one at 20:00 or later gets the next day's.
        if (now >= end) {
            start += UtcTime::DAY;
            end += UtcTime::DAY;
        }
        list.push_back(
            {{"questId", JsonRead::intAt(entry, "questId")}, {"startDate", start}, {"expiryDate", end}});
    }
    return list;
}

json QuestSchedule::bonusQuests(std::int64_t now) const
{
    json list = json::array();
    std::int64_t today = UtcTime::dayStart(now);
    for (const auto& entry : JsonRead::arrayAt(_schedule, "bonus")) {
        // Each entry is listed whatever its weekday or hours; staminaCost() applies those limits.
        // The dates count from today's midnight, so they move forward with each day.
        list.push_back({{"questId", JsonRead::intAt(entry, "questId")},
                        {"bonusType", JsonRead::intAt(entry, "bonusType")},
                        {"startDate", today},
                        {"expiryDate", today + JsonRead::intAt(entry, "days", 1) * UtcTime::DAY},
                        {"startTime", JsonRead::intAt(entry, "startTime")},
                        {"endTime", JsonRead::intAt(entry, "endTime", 24)},
                        {"weekday", JsonRead::intAt(entry, "weekday")}});
    }
    return list;
}

bool QuestSchedule::isOnOffer(const json& quest, std::int64_t now) const
{
    // Story quests are started by the village whenever their requirement is done.
    if (JsonRead::intAt(quest, "vendor") != 0 || JsonRead::intAt(quest, "type") == 5) {
        return true;
    }
    std::int64_t weekday = JsonRead::intAt(quest, "weekday");
    // Records number weekdays from 1 and keep 0 for none, while UtcTime counts from 0, hence the
    // subtraction.
    if (weekday > 0 && weekday - 1 == UtcTime::weekday(now)) {
        return true;
    }
    std::int64_t id = JsonRead::intAt(quest, "id");
    std::int64_t today = UtcTime::dayStart(now);
    for (const auto& entry : JsonRead::arrayAt(_schedule, "timer")) {
        if (JsonRead::intAt(entry, "questId") != id) {
            continue;
        }
        std::int64_t start = today + JsonRead::intAt(entry, "startHour") * 3600;
        std::int64_t end = today + JsonRead::intAt(entry, "endHour") * 3600;
        // With a window ending at 20:00, a start is accepted until just before 20:05.
        if (now >= start && now < end + GRACE_SECONDS) {
            return true;
        }
    }
    return false;
}

std::int64_t QuestSchedule::staminaCost(const json& quest, std::int64_t now) const
{
    std::int64_t cost = JsonRead::intAt(quest, "stamina");
    std::int64_t id = JsonRead::intAt(quest, "id");
    int hour = UtcTime::hour(now);
    for (const auto& bonus : bonusQuests(now)) {
        std::int64_t weekday = JsonRead::intAt(bonus, "weekday");
        // The end hour is exclusive: endTime 24 includes hour 23, and endTime 20 stops after
        // 19:59.
        bool open =
            JsonRead::intAt(bonus, "questId") == id && JsonRead::intAt(bonus, "bonusType") == 1 &&
            now >= JsonRead::intAt(bonus, "startDate") && now < JsonRead::intAt(bonus, "expiryDate") &&
            hour >= JsonRead::intAt(bonus, "startTime") && hour <= JsonRead::intAt(bonus, "endTime") - 1 &&
            (weekday == 0 || weekday - 1 == UtcTime::weekday(now));
        if (open) {
            // Adding one before dividing rounds up: 11 becomes 6 and 1 stays 1.
            return (cost + 1) / 2;
        }
    }
    return cost;
}

} // namespace server
