// Fills the hub's static data maps from the server's data sets.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace vk::controller {

class GameManager;

class DataParser
{
public:
    DataParser() = delete;

    // Puts each record into the map named by the first two characters of its id (13-16 gear,
    // 17 tama, 18 item, 19 scroll, 20 guardian, 23 guardian food); other prefixes are passed over.
    static void parseAssetData(GameManager& hub, const nlohmann::json& records);
    // The quest list, and the event quests (type 5) the character has not done yet.
    static void parseQuestData(GameManager& hub, const nlohmann::json& quests,
                               const std::vector<int>& doneQuests);
};

} // namespace vk::controller
