// Reading a skill record into its row.
#include "controller/character/SkillRow.h"

#include "controller/character/RecordReader.h"

#include <nlohmann/json.hpp>

namespace vk::controller::character {

SkillRow SkillRow::read(const nlohmann::json& record)
{
    const auto number = [&record](const char* name) {
        return RecordReader::intOf(RecordReader::field(record, name));
    };
    const auto real = [&record](const char* name) {
        return RecordReader::realOf(RecordReader::field(record, name));
    };
    SkillRow row;
    row.type = number("type");
    row.cp = number("cp");
    row.cooldown = number("cooldown");
    row.distance = number("distance");
    row.range = number("range");
    row.target = number("target");
    row.effect = number("effect");
    row.duration = number("duration");
    row.amount = number("amount");
    row.amountReal = real("amount");
    row.powerBase = real("powerBase");
    row.powerBonus = real("powerBonus");
    row.position = number("position");
    row.rarity = number("rarity");
    row.action = RecordReader::textOf(RecordReader::field(record, "action"));
    row.hitFrames = static_cast<int>(RecordReader::numberList(RecordReader::field(record, "hit")).size());
    return row;
}

} // namespace vk::controller::character
