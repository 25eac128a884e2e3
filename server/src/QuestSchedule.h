// When quests are on offer: weekday quests, the daily windows of time-limited quests and the
// bonus windows that halve a quest's stamina cost, all in UTC.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace server {

class QuestSchedule
{
public:
    // How long after its window closes a time-limited quest may still be started (clock drift).
    static constexpr std::int64_t GRACE_SECONDS = 300;

    explicit QuestSchedule(const nlohmann::json& schedule) : _schedule(schedule) {}

    // The TimerQuestRecords of the windows open now or next.
    nlohmann::json timerQuests(std::int64_t now) const;
    // The BonusQuestRecords in force.
    nlohmann::json bonusQuests(std::int64_t now) const;
    // Whether a quest record may be started now.
    bool isOnOffer(const nlohmann::json& quest, std::int64_t now) const;
    // The stamina a quest costs now (halved, rounded up, in an open bonus window of type 1).
    std::int64_t staminaCost(const nlohmann::json& quest, std::int64_t now) const;

private:
    const nlohmann::json& _schedule;
};

} // namespace server
