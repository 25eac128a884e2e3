#include "GuardianCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "JsonRead.h"
#include "LevelCurves.h"
#include "Materials.h"
#include "RandomSource.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

namespace server {

using nlohmann::json;

namespace {

const json& guardianRecord(const DataSets& data, std::int64_t id)
{
    const json* record = data.asset(id);
    if (!record || DataSets::typeOf(id) != 20) {
        throw CallError("no such guardian >> " + std::to_string(id));
    }
    return *record;
}

// XP a fed thing gives: a guardian its record's fusionxp per level, guardian food by its rarity.
std::int64_t feedXp(const DataSets& data, const json& fed)
{
    std::int64_t id = JsonRead::intAt(fed, "id");
    const json* record = data.asset(id);
    if (!record) {
        return 0;
    }
    if (DataSets::typeOf(id) == 23) {
        std::int64_t rarity = std::max<std::int64_t>(JsonRead::intAt(*record, "rarity"), 1);
        return 100 * rarity * rarity;
    }
    return JsonRead::intAt(*record, "fusionxp") * std::max<std::int64_t>(JsonRead::intAt(fed, "level", 1), 1);
}

} // namespace

void GuardianCalls::addRoutes(Router& router)
{
    router.add({"guardian/fusion", Router::Arg::None, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) { return fusion(call); }});
    router.add({"guardian/evolve/", Router::Arg::Digits, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) { return evolve(call); }});
}

json GuardianCalls::fusion(Call& call)
{
    ItemRef targetRef = Character::refOf(call.body.object("guardian"), "guardian");
    const json& record = guardianRecord(_context.data, targetRef.id);
    const json& named = call.body.array("remove", MAX_FED);
    if (named.empty()) {
        throw CallError("nothing to feed the guardian");
    }
    Character character = _context.characters.require(call.accountId);
    if (!character.findItem(targetRef)) {
        throw CallError("item not owned >> " + Character::keyOf(targetRef.id, targetRef.u));
    }
    std::int64_t gained = 0;
    json skillUp = json::array();
    json skills = character.findItem(targetRef)->value("skill", json::object());
    if (!skills.is_object()) {
        skills = json::object();
    }
    for (const auto& entry : named) {
        ItemRef ref = Character::refOf(entry, "remove");
        int type = DataSets::typeOf(ref.id);
        if ((type != 20 && type != 23) || (type == 20 && ref.u == targetRef.u)) {
            throw CallError("only other guardians and guardian food can be fed");
        }
        json fed = character.takeItem(ref);
        gained += feedXp(_context.data, fed);
        if (type == 20) {
            character.forgetGuardian(ref.u);
        }
        if (ref.id != targetRef.id) {
            continue;
        }
        // A guardian of the same kind raises the first of its skills whose next rank exists.
        for (auto skill : JsonRead::intList(JsonRead::textAt(record, "skill"))) {
            std::string group = std::to_string(skill % 10000);
            std::int64_t extra = JsonRead::intAt(skills, group.c_str()) + 1;
            std::int64_t rank = (skill / 10000) % 10 + extra;
            if (rank <= 9 && _context.data.asset(2100000 + rank * 10000 + skill % 10000)) {
                skills[group] = extra;
                skillUp.push_back(rank * 10000 + skill % 10000);
                break;
            }
        }
    }
    double roll = _context.random.unit();
    double bonus = roll < 0.05 ? 2.0 : roll < 0.2 ? 1.5 : 1.0;
    gained = LevelCurves::halfUp(static_cast<double>(gained) * bonus);
    json* target = character.findItem(targetRef);
    std::int64_t xp = JsonRead::intAt(*target, "xp") + gained;
    (*target)["xp"] = xp;
    (*target)["level"] = LevelCurves::guardianLevelForXp(
        JsonRead::intAt(record, "xp"), xp, static_cast<int>(JsonRead::intAt(record, "levelmax", 1)));
    (*target)["skill"] = skills;
    json reply = {{"xp", gained}, {"bonus", bonus}, {"guardian", *target}, {"skillUp", skillUp}};
    _context.characters.save(character, call.now);
    return reply;
}

json GuardianCalls::evolve(Call& call)
{
    std::int64_t intoId = Body::asInteger(json(call.arg), "guardian");
    const json& into = guardianRecord(_context.data, intoId);
    ItemRef targetRef = Character::refOf(call.body.object("guardian"), "guardian");
    const json& from = guardianRecord(_context.data, targetRef.id);
    if (JsonRead::intAt(into, "dependency") != targetRef.id) {
        throw CallError("this guardian does not evolve into that one");
    }
    const json& named = call.body.optArray("remove", MAX_FED);
    Character character = _context.characters.require(call.accountId);
    const json* owned = character.findItem(targetRef);
    if (!owned) {
        throw CallError("item not owned >> " + Character::keyOf(targetRef.id, targetRef.u));
    }
    if (JsonRead::intAt(*owned, "level", 1) < JsonRead::intAt(from, "levelmax", 1)) {
        throw CallError("the guardian must reach its highest level first");
    }
    character.spendGold(std::max<std::int64_t>(JsonRead::intAt(into, "gold"), 0));
    Materials::take(character, named, JsonRead::intList(JsonRead::textAt(into, "material")));
    json* target = character.findItem(targetRef);
    if (!target) {
        throw CallError("the guardian cannot be spent on its own evolution");
    }
    (*target)["id"] = intoId;
    (*target)["level"] = 1;
    (*target)["xp"] = 0;
    json result = *target;
    character.replaceKey(Character::keyOf(targetRef.id, targetRef.u), Character::keyOf(intoId, targetRef.u));
    for (auto& equipped : character.record()["guardian"]) {
        if (JsonRead::textAt(equipped, "u") == targetRef.u) {
            equipped["id"] = intoId;
        }
    }
    _context.characters.save(character, call.now);
    return {{"guardian", result}};
}

} // namespace server
