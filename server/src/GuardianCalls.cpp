/*
 * Lets a player feed items to a guardian or turn it into its next form. Both calls first check the
 * request against the static data, where a CallError passes on to the caller, and then work on the
 * loaded character inside a try block, where a CallError becomes a refusal answer. Gold and items
 * are taken from that character as the steps go, and save comes last, so a refusal halfway never
 * reaches it.
 */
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

#include <algorithm>
#include <cmath>

namespace server {

using nlohmann::json;

namespace {

// Returns a reference into the static data, not a player's item. An id that exists but is not of
// type 20 is refused like an unknown one.
const json& guardianRecord(const DataSets& data, std::int64_t id)
{
    const json* record = data.asset(id);
    if (!record || DataSets::typeOf(id) != 20) {
        throw CallError("no such guardian >> " + std::to_string(id));
    }
    return *record;
}

// XP one fed thing gives, as the guardian screen shows it: tama by level, scrolls and guardian
// food by rarity, a guardian by its fusion XP and how near its top level it was.
std::int64_t feedXp(const DataSets& data, const json& fed)
{
    std::int64_t id = JsonRead::intAt(fed, "id");
    const json* record = data.asset(id);
    if (!record) {
        // An item without static data is worth nothing, but the caller has taken it by then.
        return 0;
    }
    switch (DataSets::typeOf(id)) {
    case 17: {
        double level = static_cast<double>(JsonRead::intAt(*record, "level"));
        // Level 3 gives (4 * 9)^2 = 1296.
        return LevelCurves::halfUp(std::pow(4 * level * level, 2));
    }
    case 19: {
        double rarity = static_cast<double>(JsonRead::intAt(*record, "rarity"));
        // Rarity 2 gives (6 * 4)^2 = 576.
        return LevelCurves::halfUp(std::pow(6 * rarity * rarity, 2));
    }
    case 20: {
        double fusionXp = static_cast<double>(JsonRead::intAt(*record, "fusionxp"));
        double levelMax = static_cast<double>(JsonRead::intAt(*record, "levelmax"));
        // Keeps the division below away from a zero top level.
        if (fusionXp <= 0 || levelMax <= 0) {
            return 0;
        }
        // The level comes from the fed item, the other numbers from the static data. With a fusion
        // XP of 1000, level 10 of 20 gives 1000 * 0.5^2 = 250.
        double level = static_cast<double>(JsonRead::intAt(fed, "level"));
        return LevelCurves::halfUp(fusionXp * std::pow(level / levelMax, 2));
    }
    case 23: {
        double rarity = static_cast<double>(JsonRead::intAt(*record, "rarity"));
        // Rarity 5 gives the full 150000, rarity 3 about 41828.
        return LevelCurves::halfUp(150000 * std::pow(rarity / 5, 2.5));
    }
    default:
        return 0;
    }
}

// Must list the same types as the switch in feedXp: a type added only here would be eaten for 0
// XP.
bool feedable(int type)
{
    return type == 17 || type == 19 || type == 20 || type == 23;
}

bool equipped(const Character& character, const std::string& u)
{
    // The key is tested first because reading a missing key from a const object is undefined. The
    // conditional yields a value, so worn is a copy kept alive by the reference.
    const json& worn = character.record().contains("guardian") ? character.record()["guardian"] : json();
    if (!worn.is_array()) {
        return false;
    }
    return std::any_of(worn.begin(), worn.end(),
                       [&](const json& entry) { return JsonRead::textAt(entry, "u") == u; });
}

// A refusal the game answers by putting back what it changed: an answer, not an error.
json refusal(const CallError& reason)
{
    return {{"status", -1}, {"message", reason.what()}};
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
    std::vector<ItemRef> refs;
    for (const auto& entry : named) {
        refs.push_back(Character::refOf(entry, "remove"));
    }
    // From here on, rule failures are answered as refusals; the checks above are errors in the
    // request itself.
    Character character = _context.characters.require(call.accountId);
    try {
        const json* owned = character.findItem(targetRef);
        if (!owned) {
            throw CallError("item not owned >> " + Character::keyOf(targetRef.id, targetRef.u));
        }
        std::int64_t level = JsonRead::intAt(*owned, "level", 1);
        if (level >= JsonRead::intAt(record, "levelmax", 1)) {
            throw CallError("the guardian is at its highest level");
        }
        // A working copy that maps a skill group to the ranks gained so far; it is written back to
        // the guardian after the loop.
        json skills = owned->value("skill", json::object());
        if (!skills.is_object()) {
            skills = json::object();
        }
        // All fed things are checked before any gold or item is taken.
        for (const ItemRef& ref : refs) {
            int type = DataSets::typeOf(ref.id);
            if (!feedable(type) || (type == 20 && ref.u == targetRef.u)) {
                throw CallError("only scrolls, tama, other guardians and guardian food can be fed");
            }
            if (type == 20 && equipped(character, ref.u)) {
                throw CallError("an equipped guardian cannot be fed");
            }
        }
        // Uses the level before feeding: 3 things at level 10 cost 3 * 10 * 20 = 600 gold.
        character.spendGold(static_cast<std::int64_t>(refs.size()) * level * FEE_PER_LEVEL);
        std::int64_t gained = 0;
        json skillUp = json::array();
        for (const ItemRef& ref : refs) {
            // The item is taken before its XP is counted, since takeItem hands back the item with
            // the level that feedXp needs.
            json fed = character.takeItem(ref);
            gained += feedXp(_context.data, fed);
            if (DataSets::typeOf(ref.id) == 20) {
                character.forgetGuardian(ref.u);
            }
            if (ref.id != targetRef.id) {
                continue;
            }
            // A guardian of the same kind raises the first of its skills whose next rank exists.
            for (auto skill : JsonRead::intList(JsonRead::textAt(record, "skill"))) {
                // Skill 2120034 has group "34" and base rank 2. With no gained ranks, extra is 1
                // and rank 3, so asset 2130034 must exist.
                std::string group = std::to_string(skill % 10000);
                std::int64_t extra = JsonRead::intAt(skills, group.c_str()) + 1;
                std::int64_t rank = (skill / 10000) % 10 + extra;
                // The rank fills one decimal digit of the id; a rank of 10 would carry over into
                // 2200000.
                if (rank <= 9 && _context.data.asset(2100000 + rank * 10000 + skill % 10000)) {
                    // Stored at once, so a second guardian of the same kind in this call builds on
                    // the new rank.
                    skills[group] = extra;
                    skillUp.push_back(rank * 10000 + skill % 10000);
                    break;
                }
            }
        }
        double roll = _context.random.unit();
        // A roll below 0.05 doubles the XP, one from 0.05 up to 0.2 gives half as much again. It
        // applies to the sum, not to each item.
        double bonus = roll < 0.05 ? 2.0 : roll < 0.2 ? 1.5 : 1.0;
        gained = LevelCurves::halfUp(static_cast<double>(gained) * bonus);
        // Looked up again, as items have been taken since the first lookup. It relies on the check
        // above that the guardian is not fed to itself.
        json* target = character.findItem(targetRef);
        // XP is a running total, and the level is worked out anew from it rather than counted up.
        std::int64_t xp = JsonRead::intAt(*target, "xp") + gained;
        (*target)["xp"] = xp;
        (*target)["level"] = LevelCurves::guardianLevelForXp(
            JsonRead::intAt(record, "xp"), xp, static_cast<int>(JsonRead::intAt(record, "levelmax", 1)));
        (*target)["skill"] = skills;
        json reply = {{"xp", gained}, {"bonus", bonus}, {"guardian", *target}, {"skillUp", skillUp}};
        _context.characters.save(character, call.now);
        return reply;
    } catch (const CallError& reason) {
        return refusal(reason);
    }
}

json GuardianCalls::evolve(Call& call)
{
    // The route argument is text, so it is wrapped as a JSON string for asInteger.
    std::int64_t intoId = Body::asInteger(json(call.arg), "guardian");
    const json& into = guardianRecord(_context.data, intoId);
    ItemRef targetRef = Character::refOf(call.body.object("guardian"), "guardian");
    const json& from = guardianRecord(_context.data, targetRef.id);
    // The link is stored on the later form, which names the one it grows from.
    if (JsonRead::intAt(into, "dependency") != targetRef.id) {
        throw CallError("this guardian does not evolve into that one");
    }
    const json& named = call.body.optArray("remove", MAX_FED);
    Character character = _context.characters.require(call.accountId);
    try {
        return evolveOwned(character, call, targetRef, from, intoId, into, named);
    } catch (const CallError& reason) {
        return refusal(reason);
    }
}

json GuardianCalls::evolveOwned(Character& character, Call& call, const ItemRef& targetRef, const json& from,
                                std::int64_t intoId, const json& into, const json& named)
{
    const json* owned = character.findItem(targetRef);
    if (!owned) {
        throw CallError("item not owned >> " + Character::keyOf(targetRef.id, targetRef.u));
    }
    if (JsonRead::intAt(*owned, "level", 1) < JsonRead::intAt(from, "levelmax", 1)) {
        throw CallError("the guardian must reach its highest level first");
    }
    // A negative price in the data counts as zero, so evolving cannot add gold.
    character.spendGold(std::max<std::int64_t>(JsonRead::intAt(into, "gold"), 0));
    Materials::take(character, named, JsonRead::intList(JsonRead::textAt(into, "material")));
    // The lookup is repeated because the player may have named this same guardian among the
    // materials.
    json* target = character.findItem(targetRef);
    if (!target) {
        throw CallError("the guardian cannot be spent on its own evolution");
    }
    (*target)["id"] = intoId;
    (*target)["level"] = 1;
    (*target)["xp"] = 0;
    // Copied before the key changes, since the pointer is not relied on after replaceKey.
    json result = *target;
    // The key is built from id and u, so the new id needs a new key while u stays the same.
    character.replaceKey(Character::keyOf(targetRef.id, targetRef.u), Character::keyOf(intoId, targetRef.u));
    // Worn entries hold their own id and must follow. If nothing was ever worn the value is null
    // and the loop does not run.
    for (auto& equipped : character.record()["guardian"]) {
        if (JsonRead::textAt(equipped, "u") == targetRef.u) {
            equipped["id"] = intoId;
        }
    }
    _context.characters.save(character, call.now);
    return {{"guardian", result}};
}

} // namespace server
