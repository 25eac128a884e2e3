// The rows of the quest board, worked out from the quest records, the server's time-limited
// windows and the completed quests: one row per category (and per open window) on a tab, or
// every offered quest of one category. Kept apart from the panel so the rules can be read and
// checked as one table.
//
// A row is JSON as the list takes it: {src (the QuestRecord), id, sort, time, timerQuest?}.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vk::mobile::view {

class QuestBoardRows
{
public:
    static constexpr const char* STATE_CATEGORY = "state_category";
    static constexpr const char* STATE_LIST = "state_list";
    // Tabs: quest type 1, and the special tab of types 3 and 4.
    static constexpr int TAB_NORMAL = 1;
    static constexpr int TAB_SPECIAL = 3;

    struct Source
    {
        // Every QuestRecord in data order.
        const nlohmann::json& questData;
        // The TimerQuestRecords {questId, startDate, expiryDate}.
        const nlohmann::json& timerQuests;
        // The ids of the completed quests.
        const std::vector<int>& completed;
        // Unix seconds.
        std::int64_t now;
    };

    // The rows of a board state, sorted as the board shows them. completedCategories is
    // emptied, then gets false for every category holding an offered quest not completed yet
    // (category state only).
    static nlohmann::json build(const Source& source, const std::string& state, int selectedType,
                                const std::string& selectedCat, nlohmann::json& completedCategories);

    // A window date (startDate, expiryDate) as whole seconds; the server may send a number or its
    // text. 0 when absent.
    static std::int64_t windowSeconds(const nlohmann::json& timer, const char* field);
    // 0 = Sunday to 6 = Saturday, of a Unix time in UTC.
    static int utcWeekday(std::int64_t now);
};

} // namespace vk::mobile::view
