// The tama workshop's rules, read from the game data, the bag and the account.
#include "mobile/view/TamaRules.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "platform/io/Json.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::Account;
using controller::character::RecordReader;
using data::AssetData;
using plat::Json;

namespace {

// Works out each answer afresh and changes nothing: the inputs are the gear, record or bag passed
// in, the game data reached through GameManager and, for a merge, the main character and the
// account. The socket list read from a gear feeds both the extraction fee and the tama given back,
// and both skip a socket by the same test of id, type and record, so a tama that costs nothing is
// not returned either. A merge target, null included, can go straight into mergeRefusal, which
// matches materials before it looks at gold and jade.
const nlohmann::json* recordOf(int id)
{
    controller::GameManager* game = controller::GameManager::i();
    return game ? game->getAssetData(id) : nullptr;
}

const controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = controller::GameManager::i();
    return game ? game->mainChar.get() : nullptr;
}

} // namespace

std::vector<int> TamaRules::sockets(const nlohmann::json& gear)
{
    std::vector<int> ids;
    const nlohmann::json& list = Json::field(gear, "tama");
    if (list.is_array()) {
        // Empty sockets are kept in the list, so an index here is also the slot number that
        // extractedTama writes into its keys.
        for (const nlohmann::json& id : list) {
            ids.push_back(Json::toInt(id));
        }
    }
    return ids;
}

int TamaRules::socketsOf(const nlohmann::json& gear)
{
    const nlohmann::json* record = recordOf(Json::intField(gear, "id"));
    // A rarity of 7 gives 5 sockets; an unknown gear or a negative rarity gives 0.
    return std::clamp(record ? Json::intField(*record, "rarity") : 0, 0, MAX_SOCKETS);
}

int TamaRules::extractFee(const nlohmann::json& gear)
{
    int fee = 0;
    for (int id : sockets(gear)) {
        // Sockets holding levels 2, nothing and 3 cost 200 + 0 + 300 = 500.
        const nlohmann::json* record =
            id > 0 && AssetData::typeOf(id) == AssetData::TAMA_ID ? recordOf(id) : nullptr;
        if (record) {
            fee += Json::intField(*record, "level") * FEE_PER_LEVEL;
        }
    }
    return fee;
}

nlohmann::json TamaRules::extractedTama(const nlohmann::json& gear)
{
    nlohmann::json back = nlohmann::json::array();
    const std::string key = RecordReader::textOf(Json::field(gear, "u"));
    const std::vector<int> ids = sockets(gear);
    for (std::size_t slot = 0; slot < ids.size(); ++slot) {
        const int id = ids[slot];
        if (id > 0 && AssetData::typeOf(id) == AssetData::TAMA_ID && recordOf(id)) {
            // The slot keeps keys distinct when two sockets hold the same tama: a gear keyed "g7"
            // with sockets A, 0, A gives back "g7.0" and "g7.2".
            back.push_back({{"id", id}, {"u", key + "." + std::to_string(slot)}});
        }
    }
    return back;
}

const nlohmann::json* TamaRules::mergeTarget(int tamaId)
{
    const nlohmann::json* target = recordOf(tamaId + MERGE_STEP);
    // A record at the stepped id is not enough, since it could belong to another kind of asset.
    return target && AssetData::typeOf(tamaId + MERGE_STEP) == AssetData::TAMA_ID ? target : nullptr;
}

std::vector<bool> TamaRules::matchMaterials(const nlohmann::json& target, const nlohmann::json& bag)
{
    std::vector<int> owned;
    if (bag.is_array()) {
        for (const nlohmann::json& entry : bag) {
            const int id = Json::intField(entry, "id");
            const int kind = AssetData::typeOf(id);
            if (kind == AssetData::SCROLL_ID || kind == AssetData::TAMA_ID) {
                owned.push_back(id);
            }
        }
    }
    std::vector<bool> used(owned.size(), false);
    std::vector<bool> matched;
    for (int material : RecordReader::numberList(Json::field(target, "material"))) {
        bool found = false;
        // Takes the first unused copy, so a material listed twice with one copy in the bag yields
        // true, then false.
        for (std::size_t i = 0; i < owned.size() && !found; ++i) {
            if (!used[i] && owned[i] == material) {
                used[i] = found = true;
            }
        }
        matched.push_back(found);
    }
    return matched;
}

std::string TamaRules::mergeRefusal(const nlohmann::json* target)
{
    const controller::character::CharacterMain* main = mainChar();
    if (!target || !main) {
        return "no merge target";
    }
    const std::vector<bool> matched = matchMaterials(*target, main->inv());
    // Needed before the search below, which finds no false in an empty list and would let the
    // merge through.
    if (matched.empty()) {
        return "no materials";
    }
    if (std::find(matched.begin(), matched.end(), false) != matched.end()) {
        return "a material is missing";
    }
    const Account& account = Account::getInstance();
    // A balance equal to the price is enough, for gold and jade alike.
    if (Json::intField(*target, "gold") > account.gold()) {
        return "not enough gold";
    }
    if (Json::intField(*target, "jade") > account.jade()) {
        return "not enough jade";
    }
    return {};
}

} // namespace vk::mobile::view
