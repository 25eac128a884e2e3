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
    const int unitId = game.createIdCounter(data::AssetData::NPC_PREFIX);

    // Nothing writes an allied unit's record after this: the row and the spawn give it and its
    // stats, read for the first unit of them and shared by the next, across battles too.
    TypedRecordCache& typed = typedRecords();
    const TypedRecordCache::Typed* kept = typed.find(TypedRecordCache::Kind::NPC, id, row->name, data);
    std::shared_ptr<json> record = kept ? kept->record : nullptr;
    std::shared_ptr<const RecordStats> stats = kept ? kept->stats : nullptr;
    if (record) {
        // The same skills are left out of the same list, and said so again.
        if (data.is_object() && data.contains("skill")) {
            keepKnownSkills(id, data["skill"]);
        } else {
            for (const int skill : row->skill) {
                knownSkill(id, json(skill));
            }
        }
    } else {
        record = buildRecord(id, *row, level, data);
    }

    if (Logger::writes(Logger::LOG_DEBUG)) {
        // The record names no unit, so one serves them all; the line shows the unit's own id.
        json shown = *record;
        shown["id"] = unitId;
        Logger::debug("NPC", "charData >> %s", Logger::printObject(shown));
    }
    auto unit = std::make_shared<NPC>(unitId, record);
    if (!stats) {
        stats = unit->readTypedStats();
        typed.store(TypedRecordCache::Kind::NPC, id, row->name, data, {record, stats});
    }
    unit->prepareStats(std::move(stats));
    return unit;
}

std::shared_ptr<json> NPC::buildRecord(int id, const data::NPCRow& row, int level, const json& data)
{
    // Field by field: a braced record copies every value it holds once more.
    auto record = std::make_shared<json>(json::object());
    json& fields = *record;
    fields["level"] = level;
    fields["name"] = row.name;
    fields["skill"] = row.skill;
    fields["weapon"] = gear(row.weapon);
    fields["clothing"] = gear(row.clothing);
    fields["head"] = gear(row.head);
    fields["back"] = json::object();
    fields["hp"] = row.hp ? *row.hp : curveHp(level);
    fields["cp"] = row.cp ? *row.cp : curveCp(level);
    fields["power"] = row.power ? *row.power : curvePower(level);
    fields["agility"] = row.agility ? *row.agility : curveAgility(level);
    fields["armor"] = row.armor ? *row.armor : 0;
    if (!row.texture.empty()) {
        fields["texture"] = row.texture;
    }
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it.key() == "id") {
                continue;
            }
            if (it.key() == "hp") {
                // Spawns give hit points; the record keeps units of 20.
                fields["hp"] = Formula::halfUp(intOf(it.value()) / 20.0);
            } else if (isGearSlot(it.key())) {
                fields[it.key()] = json{{"id", intOf(it.value())}};
            } else {
                fields[it.key()] = it.value();
            }
        }
    }
    // Skills the static data does not know are left out, so the unit fights without them.
    fields["skill"] = keepKnownSkills(id, field(fields, "skill"));
    return record;
}

json NPC::keepKnownSkills(int id, const json& listed)
{
    json skills = json::array();
    if (listed.is_array()) {
        for (const json& skill : listed) {
            if (knownSkill(id, skill)) {
                skills.push_back(intOf(skill));
            }
        }
    }
    return skills;
}

bool NPC::knownSkill(int id, const json& skill)
{
    if (context().getAssetData(intOf(skill)) != nullptr) {
        return true;
    }
    Logger::error("NPC", "create :: npc %s :: skill not found >> %s", id, skill);
    return false;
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
