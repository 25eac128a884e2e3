// Guardian units: the unit record from the guardian curves and the owned copy's skill ranks.
#include "controller/character/Guardian.h"

#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::controller::character {

using data::Formula;
using nlohmann::json;
using utils::Logger;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto field = &RecordReader::field;
constexpr const char* SOURCE = "Guardian";

// The highest rank one rank digit can write.
constexpr int TOP_RANK = 9;

// Skill id, the guardians' rule: 21 x 100000 + rank x 10000 + group.
int skillIdOf(int rank, int group)
{
    // The three parts never overlap as long as rank is one digit and group is under 10000: rank 3
    // of group 12 gives 2100000 + 30000 + 12 = 2130012.
    return data::AssetData::SKILL_ID * 100000 + rank * 10000 + group;
}

// The listed skill raised by the owned copy's extra ranks of its group, or 0 when no rank of
// it has a record.
int raisedSkill(int skillId, const json& extraRanks)
{
    // Takes the id apart the way skillIdOf builds it: for 2130012 the third digit gives rank 3 and
    // the last four, "0012", give group 12. The extra ranks are then looked up under "12", without
    // leading zeros.
    const std::string digits = std::to_string(skillId);
    // Skill group, the guardians' rule: the four digits after the third (the trainer reads it otherwise).
    const int group = digits.size() > 3 ? intOf(json(digits.substr(3, 4))) : 0;
    const int rank = digits.size() > 2 ? digits[2] - '0' : 0;
    const int extra = intOf(field(extraRanks, std::to_string(group).c_str()));
    if (extra <= 0) {
        return skillId;
    }
    const IUnitContext& game = CharacterCore::context();
    // Added in 64 bits so a huge extra rank cannot overflow before the cap. Rank 3 with 2 extra
    // tries 5; rank 8 with 4 extra tries 9, because a tenth rank would spill into the digit before
    // it.
    const int top = static_cast<int>(std::min<long long>(static_cast<long long>(rank) + extra, TOP_RANK));
    // Walks down to the highest rank that has a record. It may pass below the listed rank, as far
    // as 1, before giving up with 0.
    for (int tried = top; tried >= 1; --tried) {
        const int candidate = skillIdOf(tried, group);
        if (game.getAssetData(candidate) != nullptr) {
            return candidate;
        }
    }
    return 0;
}

} // namespace

std::shared_ptr<Guardian> Guardian::create(int id, const json& data)
{
    IUnitContext& game = context();
    const json* guardian = game.getAssetData(id);
    // Checked before any unit id is drawn from the counter, so a failed call uses none up. An id
    // of another kind is refused even when it has a record.
    if (guardian == nullptr || data::AssetData::typeOf(id) != data::AssetData::GUARDIAN_ID) {
        Logger::error(SOURCE, "create :: guardian not found >> %s", id);
        return nullptr;
    }
    const json& extraRanks = field(data, "skill");
    // Extra ranks count only for a record with a u; without one, the skills stay at the ranks
    // listed in the static record.
    const bool raised = !field(data, "u").is_null() && extraRanks.is_object();
    json skills = json::array();
    for (int listed : RecordReader::numberList(field(*guardian, "skill"))) {
        const int skillId = raised ? raisedSkill(listed, extraRanks) : listed;
        // A skill without a record is logged and left out, and the unit is still built. When
        // raising found nothing, the log names the listed id, since 0 would tell nothing.
        if (skillId == 0 || game.getAssetData(skillId) == nullptr) {
            Logger::error(SOURCE, "create :: guardian %s :: skill not found >> %s", id,
                          skillId == 0 ? listed : skillId);
            continue;
        }
        skills.push_back(skillId);
    }

    const json& ownLevel = field(data, "level");
    // Only a missing or null level becomes 1; a level of 0 that is present goes into the formulas
    // as it stands.
    const int level = ownLevel.is_null() ? 1 : intOf(ownLevel);
    const double rarity = intOf(field(*guardian, "rarity"));
    auto record = std::make_shared<json>(json{
        {"id", game.createIdCounter(data::AssetData::GUARDIAN_PREFIX)},
        {"level", level},
        {"name", field(*guardian, "name")},
        {"skill", std::move(skills)},
        {"icon", id},
        {"xp", intOf(field(data, "xp"))},
        {"hp", Formula::guardianHP(intOf(field(*guardian, "hp")), level, rarity)},
        {"cp", Formula::guardianCP(intOf(field(*guardian, "cp")), level, rarity)},
        {"power", Formula::guardianPower(intOf(field(*guardian, "power")), level, rarity)},
        {"agility", Formula::guardianAgility(intOf(field(*guardian, "agility")), level, rarity)},
    });
    // A private copy that carries an id, because gdata and getIconId read the guardian's asset id
    // from it later.
    json owned = data.is_object() ? data : json::object();
    if (!owned.contains("id")) {
        owned["id"] = id;
    }
    // Read before the call below, whose arguments may be evaluated in any order: the move could
    // otherwise empty record first.
    const int unitId = intOf((*record)["id"]);
    return std::make_shared<Guardian>(unitId, std::move(record), owned);
}

Guardian::Guardian(int unitId, std::shared_ptr<json> record, const json& owned)
    : CharacterDisplay(unitId, std::move(record)), _owned(std::make_unique<json>(owned))
{
    type = TYPE;
}

// Defined here, where the full json type is included, because unique_ptr needs the complete type
// to delete it.
Guardian::~Guardian() = default;

const json* Guardian::gdata() const
{
    return context().getAssetData(intOf(field(*_owned, "id")));
}

int Guardian::levelmax() const
{
    const json* guardian = gdata();
    return guardian == nullptr ? 0 : intOf(field(*guardian, "levelmax"));
}

std::vector<int> Guardian::attribute() const
{
    const json* guardian = gdata();
    return guardian == nullptr ? std::vector<int>{} : RecordReader::numberList(field(*guardian, "attribute"));
}

int Guardian::getIconId() const
{
    // The asset id from the owned record, not the battle unit id that create drew from the
    // counter.
    return intOf(field(*_owned, "id"));
}

} // namespace vk::controller::character
