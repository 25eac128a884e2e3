/*
 * Sorts the records of a parsed JSON array into the hub by id prefix, and hands over the quest
 * list together with a filtered list of open event quests. Input that is not an array adds no
 * records and yields no event quests.
 */
#include "controller/DataParser.h"

#include "controller/GameManager.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace vk::controller {

using nlohmann::json;
using plat::Json;

void DataParser::parseAssetData(GameManager& hub, const json& records)
{
    if (!records.is_array()) {
        return;
    }
    for (const json& record : records) {
        const std::string idText = Json::toText(Json::field(record, "id"));
        int prefix = 0;
        // Only the first two characters are read: id 1305 gives prefix 13. Shorter ids, and those
        // not starting with a number, are skipped.
        if (idText.size() < 2 ||
            std::from_chars(idText.data(), idText.data() + 2, prefix).ec != std::errc()) {
            continue;
        }
        hub.putAssetRecord(prefix, Json::intField(record, "id"), record);
    }
}

void DataParser::parseQuestData(GameManager& hub, const json& quests, const std::vector<int>& doneQuests)
{
    json events = json::array();
    if (quests.is_array()) {
        for (const json& quest : quests) {
            const int id = Json::intField(quest, "id");
            if (Json::intField(quest, "type") == 5 &&
                std::find(doneQuests.begin(), doneQuests.end(), id) == doneQuests.end()) {
                events.push_back(quest);
            }
        }
    }
    hub.setQuestData(quests, std::move(events));
}

} // namespace vk::controller
