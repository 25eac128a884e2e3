// Reading a skill record into its row.
#include "controller/character/SkillRow.h"

#include "controller/character/RecordReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vk::controller::character {

namespace {

// The fields a row reads, in key order.
enum Field : std::size_t
{
    // These values index NAMES, and the switch in read turns the position it is handed back into a
    // field through them, so both lists must keep the same order.
    ACTION,
    AMOUNT,
    COOLDOWN,
    CP,
    DISTANCE,
    DURATION,
    EFFECT,
    HIT,
    POSITION,
    POWER_BASE,
    POWER_BONUS,
    RANGE,
    RARITY,
    TARGET,
    TYPE,
    FIELD_COUNT
};

// The array's size comes from FIELD_COUNT: one name too many fails to compile, but one too few
// leaves an empty name at the end.
constexpr std::array<std::string_view, FIELD_COUNT> NAMES = {
    "action",   "amount",    "cooldown",   "cp",    "distance", "duration", "effect", "hit",
    "position", "powerBase", "powerBonus", "range", "rarity",   "target",   "type",
};

} // namespace

SkillRow SkillRow::read(const nlohmann::json& record)
{
    // A field the record lacks keeps the row's default, which is what reading it as missing gives.
    SkillRow row;
    // The lambda fills the local row by reference, so the row is complete only when forFields has
    // returned.
    RecordReader::forFields(record, NAMES, [&row](std::size_t field, const nlohmann::json& value) {
        // Converts only when called, so the text, list and real-only fields skip the integer
        // conversion.
        const auto number = [&value] { return RecordReader::intOf(value); };
        switch (field) {
        case ACTION:
            row.action = RecordReader::textOf(value);
            break;
        case AMOUNT:
            row.amount = number();
            // Converted from the value itself and not from the integer above, so what that
            // conversion drops is still here.
            row.amountReal = RecordReader::realOf(value);
            break;
        case COOLDOWN:
            row.cooldown = number();
            break;
        case CP:
            row.cp = number();
            break;
        case DISTANCE:
            row.distance = number();
            break;
        case DURATION:
            row.duration = number();
            break;
        case EFFECT:
            row.effect = number();
            break;
        case HIT:
            // Only the length of the list is kept: three numbers give 3, and an empty list gives
            // 0, with no minimum applied here.
            row.hitFrames = static_cast<int>(RecordReader::numberList(value).size());
            break;
        case POSITION:
            row.position = number();
            break;
        case POWER_BASE:
            row.powerBase = RecordReader::realOf(value);
            break;
        case POWER_BONUS:
            row.powerBonus = RecordReader::realOf(value);
            break;
        case RANGE:
            row.range = number();
            break;
        case RARITY:
            row.rarity = number();
            break;
        case TARGET:
            row.target = number();
            break;
        case TYPE:
            row.type = number();
            break;
        // A name and enumerator added without a case end here, and the field silently keeps its
        // default.
        default:
            break;
        }
    });
    return row;
}

} // namespace vk::controller::character
