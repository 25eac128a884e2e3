// Fusion XP and fee, fusion materials, successors and evolution materials, fusion replies.
#include "controller/character/GuardianGrowth.h"

#include "controller/GameManager.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "platform/io/Json.h"

#include <cmath>

namespace vk::controller::character {

using data::AssetData;
using nlohmann::json;
using plat::Json;

namespace {

constexpr double FOOD_XP = 150000;
constexpr double FOOD_TOP_RARITY = 5;
constexpr double FOOD_EXPONENT = 2.5;
constexpr int SKILL_BASE = AssetData::SKILL_ID * 100000;

// Each comparison of u in this file goes through this text form, so both sides are converted in
// the same way.
std::string textU(const json& entry)
{
    return Json::toText(Json::field(entry, "u"));
}

} // namespace

// Each kind has its own curve, read from the static record; only a guardian's gain also depends on
// the level of the bag entry. An id without a record, or an empty lookup, gives 0.
int GuardianGrowth::materialXp(const json& material, const Lookup& records)
{
    const int id = Json::intField(material, "id");
    const json* record = records ? records(id) : nullptr;
    if (!record) {
        return 0;
    }
    switch (AssetData::typeOf(id)) {
    case AssetData::TAMA_ID: {
        const double level = Json::intField(*record, "level");
        // Grows with the fourth power of the level: level 3 gives 4 x 9 = 36, squared 1296.
        return data::Formula::halfUp(std::pow(4 * level * level, 2));
    }
    case AssetData::SCROLL_ID: {
        const double rarity = Json::intField(*record, "rarity");
        return data::Formula::halfUp(std::pow(6 * rarity * rarity, 2));
    }
    case AssetData::GUARDIAN_ID: {
        const double fusionXp = Json::intField(*record, "fusionxp");
        const double levelMax = Json::intField(*record, "levelmax");
        // Guards the division below and gives nothing for a record without a positive fusion XP.
        if (fusionXp <= 0 || levelMax <= 0) {
            return 0;
        }
        const double level = Json::intField(material, "level");
        // The share of the top level is squared, so low levels give little: fusionxp 1000 at level
        // 10 of 40 gives 1000 x 0.0625 = 62.5, rounded to 63.
        return data::Formula::halfUp(fusionXp * std::pow(level / levelMax, 2));
    }
    case AssetData::GUARDIAN_FOOD: {
        const double rarity = Json::intField(*record, "rarity");
        // Rarity 5 gives the full 150000; rarity 1 gives 150000 x 0.2^2.5, about 2683.
        return data::Formula::halfUp(FOOD_XP * std::pow(rarity / FOOD_TOP_RARITY, FOOD_EXPONENT));
    }
    default:
        return 0;
    }
}

int GuardianGrowth::fusionXp(const std::vector<json>& materials, const Lookup& records)
{
    // Summed in 64 bits so that adding int gains cannot wrap before the total is narrowed.
    long long total = 0;
    for (const json& material : materials) {
        total += materialXp(material, records);
    }
    return data::Formula::dropFraction(static_cast<double>(total));
}

int GuardianGrowth::fusionFee(std::size_t materials, int level)
{
    // The product is formed in double, so it cannot overflow int on the way. Three materials at
    // level 10 cost 3 x 10 x 20 = 600; a negative level counts as 0.
    return data::Formula::dropFraction(static_cast<double>(materials) * std::max(level, 0) * FEE_PER_LEVEL);
}

bool GuardianGrowth::isFusionKind(int id)
{
    // Must list the same kinds as the switch in materialXp: a kind added only here would be
    // offered as food and give 0 XP.
    switch (AssetData::typeOf(id)) {
    case AssetData::SCROLL_ID:
    case AssetData::TAMA_ID:
    case AssetData::GUARDIAN_ID:
    case AssetData::GUARDIAN_FOOD:
        return true;
    default:
        return false;
    }
}

json GuardianGrowth::fusionMaterials(const json& bag, const json& guardian, const std::vector<json>& equipped)
{
    json offered = json::array();
    if (!bag.is_array()) {
        return offered;
    }
    const std::string fed = textU(guardian);
    for (const json& entry : bag) {
        const int id = Json::intField(entry, "id");
        if (!isFusionKind(id)) {
            continue;
        }
        // Only guardians are told apart by u. Another copy of the fed guardian, with the same id
        // but its own u, is still offered.
        if (AssetData::typeOf(id) == AssetData::GUARDIAN_ID) {
            const std::string u = textU(entry);
            const bool worn =
                std::any_of(equipped.begin(), equipped.end(), [&](const json& e) { return textU(e) == u; });
            if (u == fed || worn) {
                continue;
            }
        }
        offered.push_back(entry);
    }
    return offered;
}

bool GuardianGrowth::atTopLevel(const json& guardian, const Lookup& records)
{
    const json* record = records ? records(Json::intField(guardian, "id")) : nullptr;
    // False when the guardian has no record, so an unknown guardian never counts as fully grown.
    return record && Json::intField(guardian, "level") >= Json::intField(*record, "levelmax");
}

const json* GuardianGrowth::successorOf(int id)
{
    const GameManager* game = GameManager::i();
    if (!game || id <= 0) {
        return nullptr;
    }
    return game->getAssetByField(AssetData::GUARDIAN_ID, "dependency", id);
}

std::vector<int> GuardianGrowth::matchMaterials(const json& bag, const std::vector<int>& listed,
                                                const std::string& exceptU)
{
    // Keeps the length and order of listed, so found[m] belongs to listed[m] and -1 marks a
    // material still wanted.
    std::vector<int> found(listed.size(), -1);
    if (!bag.is_array()) {
        return found;
    }
    // Stops one bag entry from serving two listed materials: with id A listed twice and a single A
    // at index 0, the result is 0 and -1. Taking the first match is enough, since an entry can
    // only serve materials of its own id.
    std::vector<bool> taken(bag.size(), false);
    for (std::size_t m = 0; m < listed.size(); ++m) {
        for (std::size_t i = 0; i < bag.size(); ++i) {
            const json& entry = bag[i];
            const int id = Json::intField(entry, "id");
            const int kind = AssetData::typeOf(id);
            if (taken[i] || id != listed[m] ||
                (kind != AssetData::SCROLL_ID && kind != AssetData::GUARDIAN_ID)) {
                continue;
            }
            // The exception is tested for guardians only; a scroll is matched by id alone.
            if (kind == AssetData::GUARDIAN_ID && textU(entry) == exceptU) {
                continue;
            }
            taken[i] = true;
            found[m] = static_cast<int>(i);
            break;
        }
    }
    return found;
}

bool GuardianGrowth::refused(const json& reply)
{
    return Json::toInt(Json::field(reply, "status")) == -1;
}

std::optional<GuardianGrowth::FusionResult>
GuardianGrowth::readFusionReply(const json& reply, const json& sent, const Lookup& records)
{
    if (!reply.is_object() || refused(reply)) {
        return std::nullopt;
    }
    const json& guardian = Json::field(reply, "guardian");
    // An empty u in the sent guardian is refused as well, because two empty texts would compare
    // equal and prove nothing about identity.
    if (!guardian.is_object() || Json::intField(guardian, "id") != Json::intField(sent, "id") ||
        textU(guardian) != textU(sent) || textU(sent).empty()) {
        return std::nullopt;
    }
    const json& level = Json::field(guardian, "level");
    const json& xp = Json::field(guardian, "xp");
    // Both must be JSON integers: a level written as 5.0 or as text refuses the whole reply,
    // unlike the bonus and skillUp fields below, which fall back or are skipped.
    if (!level.is_number_integer() || !xp.is_number_integer() || Json::toInt(level) < 1 ||
        Json::toInt(xp) < 0) {
        return std::nullopt;
    }
    FusionResult result;
    result.guardian = guardian;
    // The result holds its own copy of the guardian, so a missing skill map can be filled in
    // without touching the reply. Callers can count on skill being an object.
    if (!result.guardian.contains("skill") || !result.guardian["skill"].is_object()) {
        result.guardian["skill"] = json::object();
    }
    result.xp = std::max(Json::intField(reply, "xp"), 0);
    const json& bonus = Json::field(reply, "bonus");
    result.bonus = bonus.is_number() && std::isfinite(bonus.get<double>()) && bonus.get<double>() > 0
                       ? bonus.get<double>()
                       : 1;
    const json& skillUp = Json::field(reply, "skillUp");
    if (skillUp.is_array()) {
        for (const json& entry : skillUp) {
            if (!entry.is_number_integer()) {
                continue;
            }
            const long long n = entry.get<long long>();
            // Keeps the sum inside the skill id range: 30012 becomes 2130012, while 100000 or more
            // would run into the ids of the next prefix. Tested on the 64-bit value, before the
            // narrowing to int.
            if (n <= 0 || n >= 100000) {
                continue;
            }
            const int skill = SKILL_BASE + static_cast<int>(n);
            // Without a lookup no skill can be confirmed, so the list stays empty while the rest
            // of the reply is still accepted.
            if (records && records(skill)) {
                result.skills.push_back(skill);
            }
        }
    }
    return result;
}

} // namespace vk::controller::character
