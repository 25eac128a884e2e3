// The ten melee action rows.
#include "data/ActionData.h"

namespace vk::data {

// The map is const and lives until the program ends, so pointers that get returns into it stay
// valid.
const std::map<std::string, ActionRow>& ActionData::DATA()
{
    static const std::map<std::string, ActionRow> rows = {
        {"Attack_1", {"a2"}}, {"Attack_2", {"a2"}},  {"Attack_3", {"a2"}}, {"Attack_4", {"a3"}},
        {"Attack_5", {"a3"}}, {"Attack_6", {"a3"}},  {"Attack_7", {"a4"}}, {"Attack_8", {"a4"}},
        {"Attack_9", {"a1"}}, {"Attack_10", {"a1"}},
    };
    return rows;
}

// Matches the whole name, case included: "Attack_4" gives "a3", while "attack_4" gives nullptr.
const ActionRow* ActionData::get(const std::string& action)
{
    const auto& rows = DATA();
    const auto it = rows.find(action);
    return it == rows.end() ? nullptr : &it->second;
}

} // namespace vk::data
