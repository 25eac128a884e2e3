// Allied units: the record from the NPC table, the level curves and the spawn's overrides.
#include "controller/character/NPC.h"

#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "data/NPCData.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::controller::character {

using data::Formula;
using nlohmann::json;
using utils::Logger;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto field = &RecordReader::field;

json gear(int assetId)
{
    json piece = json::object();
    if (assetId != 0) {
        piece["id"] = assetId;
    }
    return piece;
}

bool isGearSlot(const std::string& key)
{
    return key == "weapon" || key == "clothing" || key == "head" || key == "back";
}

} // namespace

int NPC::curveHp(int level)
{
    const double L = level;
    return Formula::halfUp(1 + (L * 7 + std::pow(L, 1.25) * (L / 80)) / 20);
}

int NPC::curveCp(int level)
{
    return 18 + Formula::halfUp(level / 4.0);
}

int NPC::curvePower(int level)
{
    const double L = level;
    return Formula::halfUp((L * 0.8 + L * 5 * (L / 900)) * 1.8);
}

int NPC::curveAgility(int level)
{
    const double L = level;
    return Formula::halfUp(-5 + L * 0.25 + L * 5 * (L / 900));
}

std::shared_ptr<NPC> NPC::create(int id, const json& data)
{
    const data::NPCRow* row = data::NPCData::get(id);
    if (row == nullptr) {
        return nullptr;
    }
    const json& spawnLevel = field(data, "level");
    const int level = spawnLevel.is_null() ? 1 : intOf(spawnLevel);
    IUnitContext& game = context();

    // Field by field: a braced record copies every value it holds once more.
    auto record = std::make_shared<json>(json::object());
    json& fields = *record;
    fields["id"] = game.createIdCounter(data::AssetData::NPC_PREFIX);
    fields["level"] = level;
    fields["name"] = row->name;
    fields["skill"] = row->skill;
    fields["weapon"] = gear(row->weapon);
    fields["clothing"] = gear(row->clothing);
    fields["head"] = gear(row->head);
    fields["back"] = json::object();
    fields["hp"] = row->hp ? *row->hp : curveHp(level);
    fields["cp"] = row->cp ? *row->cp : curveCp(level);
    fields["power"] = row->power ? *row->power : curvePower(level);
    fields["agility"] = row->agility ? *row->agility : curveAgility(level);
    fields["armor"] = row->armor ? *row->armor : 0;
    if (!row->texture.empty()) {
        (*record)["texture"] = row->texture;
    }
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it.key() == "id") {
                continue;
            }
            if (it.key() == "hp") {
                // Spawns give hit points; the record keeps units of 20.
                (*record)["hp"] = Formula::halfUp(intOf(it.value()) / 20.0);
            } else if (isGearSlot(it.key())) {
                (*record)[it.key()] = json{{"id", intOf(it.value())}};
            } else {
                (*record)[it.key()] = it.value();
            }
        }
    }

    // Skills the static data does not know are left out, so the unit fights without them.
    json skills = json::array();
    const json& listed = field(*record, "skill");
    if (listed.is_array()) {
        for (const json& skill : listed) {
            if (game.getAssetData(intOf(skill)) != nullptr) {
                skills.push_back(intOf(skill));
            } else {
                Logger::error("NPC", "create :: npc %s :: skill not found >> %s", id, skill);
            }
        }
    }
    (*record)["skill"] = std::move(skills);

    if (Logger::writes(Logger::LOG_DEBUG)) {
        Logger::debug("NPC", "charData >> %s", Logger::printObject(*record));
    }
    const int unitId = intOf((*record)["id"]);
    auto unit = std::make_shared<NPC>(unitId, std::move(record));
    // Nothing writes an allied unit's record after this: its stats are the row's and the spawn's.
    TypedRecordCache& typed = typedRecords();
    const TypedRecordCache::Typed* kept = typed.find(TypedRecordCache::Kind::NPC, id, row->name, data);
    std::shared_ptr<const RecordStats> stats = kept ? kept->stats : nullptr;
    if (!stats) {
        stats = unit->readTypedStats();
        typed.store(TypedRecordCache::Kind::NPC, id, row->name, data, {nullptr, stats});
    }
    unit->prepareStats(std::move(stats));
    return unit;
}

NPC::NPC(int id, std::shared_ptr<json> record) : CharacterDisplay(id, std::move(record))
{
    type = TYPE;
}

int NPC::baseArmor() const
{
    return intOf(field(record(), "armor"));
}

} // namespace vk::controller::character
