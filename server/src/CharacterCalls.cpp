/*
 * Answers the calls that change or read a player's character: naming, gear sets, sockets,
 * crafting, skills, selling, stamina and jade. addRoutes ties each path to a handler, which checks
 * the request body and then usually works through withCharacter: load, change in memory, save,
 * reply. A thrown CallError leaves before the save, so half-made changes are dropped with the
 * loaded copy. Refusals the game is expected to handle come back as a normal reply with status -1
 * instead, and since a normal return does save, such handlers must leave the character unchanged
 * or skip the save themselves.
 */
#include "CharacterCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Friends.h"
#include "JsonRead.h"
#include "Materials.h"
#include "PlayerName.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace server {

using nlohmann::json;

namespace {

// The most materials a gear upgrade may list.
constexpr std::size_t MAX_CRAFT_MATERIALS = 5;

// Runs change on the caller's character and saves it; the reply is change's result.
template <class Change> json withCharacter(ServerContext& context, Call& call, Change change)
{
    // The character is a private copy until save. If change throws, the save is skipped and
    // whatever it had already altered is lost, which lets handlers spend first and check later. A
    // change that returns normally is saved, even when its reply says status -1.
    Character character = context.characters.require(call.accountId);
    json reply = change(character);
    context.characters.save(character, call.now);
    return reply;
}

json staminaReply(Character& character, std::int64_t now)
{
    // The refresh has to come first, because it writes the three fields that are then read through
    // a const reference, where a missing key must not be asked for.
    character.refreshStamina(now);
    const json& record = character.record();
    return {{"cur_stamina", record["cur_stamina"]},
            {"next_stamina", record["next_stamina"]},
            {"max_stamina", record["max_stamina"]}};
}

// The argument arrives as text and is turned into a number here: "3" gives index 3, while "5" is
// refused. The upper bound matches the five sets that equipSets fills in.
int setIndexOf(const Call& call)
{
    std::int64_t index = Body::asInteger(json(call.arg), "set");
    if (index < 0 || index > 4) {
        throw CallError("there are five equipment sets, 0 to 4");
    }
    return static_cast<int>(index);
}

// Splits an id-u key; false when it is not one.
bool splitKey(const json& key, ItemRef& ref)
{
    if (!key.is_string()) {
        return false;
    }
    const auto& text = key.get_ref<const std::string&>();
    auto dash = text.find('-');
    // The split is at the first dash and both sides must hold something, so "-7" and "1300005-"
    // are refused. "1300005-42" gives id 1300005 and key "42".
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size() || text.size() > 64) {
        return false;
    }
    ref.id = JsonRead::toInt(json(text.substr(0, dash)), 0);
    ref.u = text.substr(dash + 1);
    // ref may already be written when this returns false, so callers must use it only after true.
    return ref.id > 0;
}

std::string keyOfItem(const json& item)
{
    return Character::keyOf(JsonRead::intAt(item, "id"), JsonRead::textAt(item, "u"));
}

bool hasSkill(const json& record, std::int64_t id)
{
    // inv_skill is the list of learned skills; the record's skill list holds the ones in use and
    // is not consulted here.
    const auto& learned = JsonRead::arrayAt(record, "inv_skill");
    return std::any_of(learned.begin(), learned.end(),
                       [&](const json& s) { return JsonRead::toInt(s) == id; });
}

// A skill can stand in three places: the learned list, the list in use and each equipment set.
// Leaving it in one of them would keep a reference to a skill the player no longer has.
void removeSkillEverywhere(json& record, std::int64_t id)
{
    auto drop = [id](json& list) {
        // The index operator used below adds a null for a missing field, and a null is passed over
        // here.
        if (list.is_array()) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const json& s) { return JsonRead::toInt(s) == id; }),
                       list.end());
        }
    };
    drop(record["inv_skill"]);
    drop(record["skill"]);
    if (record.contains("equipSets") && record["equipSets"].is_array()) {
        for (auto& set : record["equipSets"]) {
            drop(set["skill"]);
        }
    }
}

// Keeps the worn copy of a gear piece equal to its bag copy.
void syncWorn(Character& character, const json& gear)
{
    ItemRef ref{JsonRead::intAt(gear, "id"), JsonRead::textAt(gear, "u")};
    // isWorn compares id and key, so this works only while the gear keeps its asset id. craft
    // changes the id and therefore updates the worn copy itself.
    if (json* worn = character.wornPiece(DataSets::typeOf(ref.id)); worn && character.isWorn(ref)) {
        *worn = gear;
    }
}

// The key of the tama that leaves socket slot of the broken gear whose key is gearU.
std::string extractedKey(const std::string& gearU, std::size_t slot)
{
    // Gear "12" with a tama in socket 2 gives "12.2". Character::newU makes plain digits, so the
    // dot keeps these keys apart from new ones, and the slot number keeps tama of one gear apart
    // from each other.
    return gearU + "." + std::to_string(slot);
}

json& equipSets(json& record)
{
    if (!record.contains("equipSets") || !record["equipSets"].is_array()) {
        record["equipSets"] = json::array();
    }
    auto& sets = record["equipSets"];
    // Missing sets are filled from what the character wears and uses right now; sets already
    // stored are left alone. With two stored sets, three are added, so indexes 0 to 4 can be used
    // afterwards.
    while (sets.size() < 5) {
        json guardians = json::array();
        for (const auto& g : JsonRead::arrayAt(record, "guardian")) {
            guardians.push_back(Character::keyOf(JsonRead::intAt(g, "id"), JsonRead::textAt(g, "u")));
        }
        sets.push_back({{"weapon", keyOfItem(record["weapon"])},
                        {"clothing", keyOfItem(record["clothing"])},
                        {"head", keyOfItem(record["head"])},
                        {"skill", JsonRead::arrayAt(record, "skill")},
                        {"guardian", guardians}});
    }
    return sets;
}

} // namespace

void CharacterCalls::addRoutes(Router& router)
{
    using R = Router;
    // Shortens the registration of member functions: each of these routes needs a signed-in
    // player, and the lambda binds this object to the method. The router must not outlive this
    // object, since the routes keep its address.
    auto add = [&](const char* path, R::Arg arg, R::Effect effect, json (CharacterCalls::*method)(Call&)) {
        router.add({path, arg, R::Access::Player, effect,
                    [this, method](Call& call) { return (this->*method)(call); }});
    };
    add("character/create", R::Arg::None, R::Effect::Write, &CharacterCalls::create);
    add("character/equip/update/", R::Arg::Digits, R::Effect::Write, &CharacterCalls::updateSet);
    add("character/equip/", R::Arg::Digits, R::Effect::Write, &CharacterCalls::useSet);
    add("character/embed", R::Arg::None, R::Effect::Write, &CharacterCalls::embed);
    add("character/extract", R::Arg::None, R::Effect::Write, &CharacterCalls::extract);
    add("character/combine/", R::Arg::Digits, R::Effect::Write, &CharacterCalls::combine);
    add("character/craft/", R::Arg::Digits, R::Effect::Write, &CharacterCalls::craft);
    add("character/train/", R::Arg::Digits, R::Effect::Write, &CharacterCalls::train);
    add("character/stamina", R::Arg::None, R::Effect::Write, &CharacterCalls::stamina);
    add("character/jade", R::Arg::None, R::Effect::Write, &CharacterCalls::spendJade);

    // A name the rule refuses is the player's typing, not a broken call: the reply says so in its
    // body ({status: -1, name kept, reason}) and the character keeps its name.
    router.add({"character/rename", R::Arg::None, R::Access::Player, R::Effect::Write, [this](Call& call) {
                    const std::string wanted = call.body.text("name", 256);
                    return withCharacter(_context, call, [&](Character& c) {
                        try {
                            std::string name = PlayerName::validate(wanted);
                            // Reached only when validate accepted the name. The refusal is caught
                            // inside the change, so it becomes a reply rather than an error of the
                            // call.
                            c.record()["name"] = name;
                            return json{{"status", 1}, {"name", name}};
                        } catch (const CallError& refusal) {
                            return json{{"status", -1},
                                        {"name", JsonRead::textAt(c.record(), "name")},
                                        {"reason", refusal.what()}};
                        }
                    });
                }});
    router.add(
        {"character/inventory", R::Arg::None, R::Access::Player, R::Effect::Write, [this](Call& call) {
             return withCharacter(_context, call, [&](Character& c) {
                 std::int64_t size = JsonRead::intAt(c.record(), "inv_size");
                 // A refusal is an answer, not an error: the game gives its jade and
                 // slots back and plays on.
                 auto refuse = [&](const char* reason) {
                     return json{{"status", -1}, {"message", reason}, {"inv_size", size}, {"jade", c.jade()}};
                 };
                 // Both refusals are decided before anything is spent, so the save that follows
                 // them stores unchanged jade and bag size. The limit is tested on the size after
                 // the step, so the bag cannot end above it.
                 if (size + BAG_STEP > MAX_BAG) {
                     return refuse("the bag cannot grow any further");
                 }
                 if (c.jade() < BAG_PRICE) {
                     return refuse("not enough jade");
                 }
                 c.spendJade(BAG_PRICE);
                 c.record()["inv_size"] = size + BAG_STEP;
                 return json{{"status", 1}, {"inv_size", size + BAG_STEP}, {"jade", c.jade()}};
             });
         }});
    router.add({"character/items", R::Arg::None, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return sell(call, call.body.array("items", 500)); }});
    // One item is wrapped in an array of one, so both selling calls follow the same rules.
    router.add({"character/item", R::Arg::None, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return sell(call, json::array({call.body.object("item")})); }});
    router.add({"character/refresh", R::Arg::None, R::Access::Player, R::Effect::Read, [this](Call& call) {
                    return withCharacter(_context, call,
                                         [&](Character& c) { return staminaReply(c, call.now); });
                }});
    router.add({"character/continue", R::Arg::None, R::Access::Player, R::Effect::Write, [this](Call& call) {
                    return withCharacter(_context, call, [&](Character& c) {
                        // Throws when the jade does not cover the price, so the player gets an
                        // error and nothing is saved.
                        c.spendJade(REVIVE_PRICE);
                        return json{{"jade", c.jade()}};
                    });
                }});
    // Stats follow from the level; the call is accepted and changes nothing.
    router.add({"character/ap", R::Arg::None, R::Access::Player, R::Effect::Write,
                [](Call&) { return json::object(); }});
    router.add(
        {"character/tasks/update", R::Arg::None, R::Access::Player, R::Effect::Read, [this](Call& call) {
             // Works on a loaded copy without saving, as the reply only reads the task list.
             Character c = _context.characters.require(call.accountId);
             return json{{"tasks", JsonRead::arrayAt(c.record(), "tasks")}};
         }});
}

json CharacterCalls::create(Call& call)
{
    const json& wanted = call.body.object("character");
    // The field is checked by hand because it lies inside the character object. The limit counts
    // bytes, before the name rule sees the text.
    if (!wanted.contains("name") || !wanted["name"].is_string() ||
        wanted["name"].get_ref<const std::string&>().size() > 256) {
        throw CallError("field is not a text >> character.name");
    }
    std::string name = PlayerName::validate(wanted["name"].get<std::string>());
    // An account has one character; without this check a repeated call could start over an
    // existing one.
    if (_context.characters.load(call.accountId)) {
        throw CallError("this account has a character already");
    }
    Character character = _context.characters.create(call.accountId, name, call.now);
    // ownRecord also updates the character it reads from, so it runs before the save and the
    // stored state matches the reply.
    json record = character.ownRecord(call.now);
    _context.characters.save(character, call.now);
    return {{"character", record},
            {"arenaRecord", character.arena()},
            {"friends", _friends.allies(call.accountId)}};
}

json CharacterCalls::sell(Call& call, const json& items)
{
    return withCharacter(_context, call, [&](Character& c) {
        std::int64_t earned = 0;
        // Items are taken one after another and a refusal throws, so a list is sold whole or not
        // at all. Naming the same copy twice fails the second time, because takeItem no longer
        // finds it.
        for (const auto& entry : items) {
            ItemRef ref = Character::refOf(entry, "item");
            if (c.isWorn(ref)) {
                throw CallError("a worn piece cannot be sold");
            }
            const auto& equipped = JsonRead::arrayAt(c.record(), "guardian");
            // The equipped list is matched by copy key alone, without the asset id.
            if (std::any_of(equipped.begin(), equipped.end(),
                            [&](const json& g) { return JsonRead::textAt(g, "u") == ref.u; })) {
                throw CallError("an equipped guardian cannot be sold");
            }
            c.takeItem(ref);
            if (DataSets::typeOf(ref.id) == 20) {
                // The guardian is not equipped at this point, but saved equipment sets may still
                // name it. Gear keys in sets are left in place; useSet passes over keys it cannot
                // find in the bag.
                c.forgetGuardian(ref.u);
            }
            const json* record = _context.data.asset(ref.id);
            // A tenth of the gold price, and one gold for each jade of the jade price.
            if (record) {
                // The gold part is rounded down: a price of 259 gold and 3 jade earns 25 + 3 = 28
                // gold. Negative prices count as 0, and an item without a data record adds
                // nothing.
                earned += std::max<std::int64_t>(JsonRead::intAt(*record, "gold") / 10, 0) +
                          std::max<std::int64_t>(JsonRead::intAt(*record, "jade"), 0);
            }
        }
        c.addGold(earned);
        return json{{"gold", earned}};
    });
}

json CharacterCalls::updateSet(Call& call)
{
    int index = setIndexOf(call);
    const json& wanted = call.body.object("setData");
    return withCharacter(_context, call, [&](Character& c) {
        json& record = c.record();
        json set = json::object();
        for (auto [slot, type] :
             {std::pair{"weapon", 13}, std::pair{"clothing", 14}, std::pair{"head", 15}}) {
            ItemRef ref;
            // The type check keeps, for example, an owned head piece out of the weapon slot.
            // splitKey also proves that the value is a string, which the get below relies on.
            bool owned = wanted.contains(slot) && splitKey(wanted[slot], ref) &&
                         DataSets::typeOf(ref.id) == type && c.findItem(ref) != nullptr;
            // A piece that fails the check is replaced by the one worn now, so a bad slot does not
            // refuse the set.
            set[slot] = owned ? wanted[slot].get<std::string>() : keyOfItem(record[slot]);
        }
        // Skills not learned and guardians not owned are left out, as the game does when it rebuilds a set.
        json skills = json::array();
        std::set<std::int64_t> seenSkills;
        for (const auto& skill :
             wanted.contains("skill") && wanted["skill"].is_array() ? wanted["skill"] : json::array()) {
            // A value that is not an integer refuses the whole call, unlike an unlearned skill,
            // which is just left out.
            std::int64_t id = Body::asInteger(skill, "setData.skill");
            // At most seven skills are kept, in the order sent. The insert comes last, so an id is
            // marked as seen only when it is really taken, and a repeat is dropped.
            if (skills.size() < 7 && hasSkill(record, id) && seenSkills.insert(id).second) {
                skills.push_back(id);
            }
        }
        set["skill"] = skills;
        json guardians = json::array();
        std::set<std::string> seenGuardians;
        for (const auto& key : wanted.contains("guardian") && wanted["guardian"].is_array()
                                   ? wanted["guardian"]
                                   : json::array()) {
            ItemRef ref;
            // At most three guardians are kept, and a second entry with the same copy key is
            // dropped.
            if (guardians.size() < 3 && splitKey(key, ref) && DataSets::typeOf(ref.id) == 20 &&
                c.findItem(ref) && seenGuardians.insert(ref.u).second) {
                guardians.push_back(key);
            }
        }
        set["guardian"] = guardians;
        // Only the saved set changes; worn gear, guardians and skills stay as they are until
        // useSet applies it.
        equipSets(record)[index] = set;
        return json{{"set", index}, {"setData", set}};
    });
}

json CharacterCalls::useSet(Call& call)
{
    int index = setIndexOf(call);
    return withCharacter(_context, call, [&](Character& c) {
        json& record = c.record();
        json set = equipSets(record)[index];
        record["curEquipSet"] = index;
        for (const char* slot : {"weapon", "clothing", "head"}) {
            ItemRef ref;
            // A set may name gear that was sold or broken since it was saved. Such a slot keeps
            // what is worn now instead of becoming empty.
            if (splitKey(set[slot], ref)) {
                if (const json* item = c.findItem(ref)) {
                    // The slot receives a copy of the bag item, with its current tama, and not a
                    // link to it.
                    record[slot] = *item;
                }
            }
        }
        json guardians = json::array();
        for (const auto& key : JsonRead::arrayAt(set, "guardian")) {
            ItemRef ref;
            if (splitKey(key, ref) && c.findItem(ref)) {
                guardians.push_back({{"id", ref.id}, {"u", ref.u}});
            }
        }
        // Unlike gear, the guardian list is replaced as a whole, so guardians that left the bag
        // leave gaps and an empty set clears the list. The skills below are handled the same way.
        record["guardian"] = guardians;
        json skills = json::array();
        for (const auto& skill : JsonRead::arrayAt(set, "skill")) {
            if (hasSkill(record, JsonRead::toInt(skill))) {
                skills.push_back(skill);
            }
        }
        record["skill"] = skills;
        return json{{"curEquipSet", index}};
    });
}

// Puts a tama from the bag into a socket of a gear piece. The gear stores only asset ids in its
// sockets, so the tama's copy key is free again once it is inside.
json CharacterCalls::embed(Call& call)
{
    ItemRef gearRef = Character::refOf(call.body.object("item"), "item");
    ItemRef tamaRef = Character::refOf(call.body.object("tama"), "tama");
    std::int64_t slot = call.body.integer("slot");
    return withCharacter(_context, call, [&](Character& c) {
        json* gear = c.findItem(gearRef);
        int type = DataSets::typeOf(gearRef.id);
        if (!gear || type < 13 || type > 16) {
            throw CallError("item not owned >> " + Character::keyOf(gearRef.id, gearRef.u));
        }
        if (DataSets::typeOf(tamaRef.id) != 17) {
            throw CallError("only tama can be socketed");
        }
        const json* record = _context.data.asset(gearRef.id);
        // The rarity gives the number of sockets, up to five: rarity 3 allows slots 0 to 2. Gear
        // without a data record has none, so any slot is refused.
        std::int64_t sockets = std::min<std::int64_t>(record ? JsonRead::intAt(*record, "rarity") : 0, 5);
        if (slot < 0 || slot >= sockets) {
            throw CallError("this gear has no such socket");
        }
        c.takeItem(tamaRef);
        // Taking the tama shifts the bag array, so the earlier pointer may now show another item
        // or none. The gear is still there, because its type differs from the tama's.
        gear = c.findItem(gearRef);
        json& tama = (*gear)["tama"];
        if (!tama.is_array()) {
            tama = json::array();
        }
        // Empty sockets are stored as 0, so positions keep their meaning: the first tama in slot 2
        // gives [0, 0, id].
        while (static_cast<std::int64_t>(tama.size()) <= slot) {
            tama.push_back(0);
        }
        const std::int64_t replaced = JsonRead::toInt(tama[static_cast<std::size_t>(slot)]);
        tama[static_cast<std::size_t>(slot)] = tamaRef.id;
        // The copy is made before insertItem below, which can move the bag array and leave gear
        // pointing at freed memory.
        json copy = *gear;
        syncWorn(c, copy);
        // The tama that sat there comes back to the bag under the key of the one that took its
        // place, which the game knows without asking.
        json returned = json::array();
        if (replaced > 0 && DataSets::typeOf(replaced) == 17) {
            // The key is not used twice, because the tama that carried it was taken from the bag
            // above.
            json back = {{"id", replaced}, {"u", tamaRef.u}};
            c.insertItem(back);
            returned.push_back(std::move(back));
        }
        return json{{"item", copy}, {"tama", returned}};
    });
}

// Breaks a gear piece for gold and returns the tama in its sockets. The gear itself is destroyed,
// so the sockets are read in full before it is taken.
json CharacterCalls::extract(Call& call)
{
    ItemRef gearRef = Character::refOf(call.body.object("item"), "item");
    return withCharacter(_context, call, [&](Character& c) {
        json* gear = c.findItem(gearRef);
        int type = DataSets::typeOf(gearRef.id);
        if (!gear || type < 13 || type > 16) {
            throw CallError("item not owned >> " + Character::keyOf(gearRef.id, gearRef.u));
        }
        if (c.isWorn(gearRef)) {
            throw CallError("a worn piece cannot be broken");
        }
        // Only tama the data knows come back, and each costs its level x 100 gold.
        std::vector<std::pair<std::size_t, std::int64_t>> socketed;
        std::int64_t fee = 0;
        // This refers to the list inside the bag item and is invalid after takeItem, so slots and
        // ids are copied into socketed first.
        const auto& sockets = JsonRead::arrayAt(*gear, "tama");
        for (std::size_t slot = 0; slot < sockets.size(); ++slot) {
            std::int64_t id = JsonRead::toInt(sockets[slot]);
            const json* record = id > 0 && DataSets::typeOf(id) == 17 ? _context.data.asset(id) : nullptr;
            if (record) {
                // The original slot number is kept although empty sockets are skipped. For gear
                // "12" holding [0, A, B] the returned keys are "12.1" and "12.2", not "12.0" and
                // "12.1".
                socketed.emplace_back(slot, id);
                fee += JsonRead::intAt(*record, "level") * TAMA_FEE_PER_LEVEL;
            }
        }
        // Catches gear with empty sockets before it is destroyed for nothing.
        if (fee <= 0) {
            throw CallError("this gear holds no tama to extract");
        }
        // Throws on too little gold, before the gear leaves the bag.
        c.spendGold(fee);
        c.takeItem(gearRef);
        // The gear is gone; its tama take keys made from its own, so the game names them alike.
        json returned = json::array();
        for (const auto& [slot, id] : socketed) {
            json back = {{"id", id}, {"u", extractedKey(gearRef.u, slot)}};
            c.insertItem(back);
            returned.push_back(std::move(back));
        }
        // The task holds the most tama won from one gear, not a sum: extracting 3 and later 2
        // leaves it at 3.
        c.raiseTask(4, static_cast<std::int64_t>(socketed.size()));
        return json{{"tama", returned}, {"gold", c.gold()}};
    });
}

// Spends several tama and balances to make one upgraded tama. A wrong id or a tama without a
// recipe throws as a broken call, while a shortage found later is answered with status -1.
json CharacterCalls::combine(Call& call)
{
    std::int64_t upgradeId = Body::asInteger(json(call.arg), "tama");
    const json* upgrade = _context.data.asset(upgradeId);
    if (!upgrade || DataSets::typeOf(upgradeId) != 17) {
        throw CallError("no such tama to combine");
    }
    auto required = JsonRead::intList(JsonRead::textAt(*upgrade, "material"));
    if (required.empty()) {
        throw CallError("this tama is not made by combining");
    }
    const json& named = call.body.array("remove", 10);
    return withCharacter(_context, call, [&](Character& c) {
        // A merge the balances or the bag do not cover is an answer, not an error: the game puts
        // back what it took and plays on. It is tried on a copy, so a refusal changes nothing.
        Character trial = c;
        json item;
        try {
            // The materials go first, because the new item needs the key of one of them. front()
            // needs at least one entry, so an empty material list has to be refused before this
            // point.
            auto taken = Materials::take(trial, named, required);
            // The new tama takes the key of the first tama spent, so the game can name it without
            // asking.
            item = {{"id", upgradeId}, {"u", JsonRead::textAt(taken.front(), "u")}};
            trial.spendGold(std::max<std::int64_t>(JsonRead::intAt(*upgrade, "gold"), 0));
            trial.spendJade(std::max<std::int64_t>(JsonRead::intAt(*upgrade, "jade"), 0));
            trial.insertItem(item);
        } catch (const CallError& refusal) {
            // The balances come from c, which was not touched, so the game sees the amounts as
            // they were before the attempt.
            return json{{"status", -1}, {"message", refusal.what()}, {"gold", c.gold()}, {"jade", c.jade()}};
        }
        // Only a trial that passed each step replaces the character, and withCharacter then saves
        // it.
        c = std::move(trial);
        return json{{"status", 1}, {"item", item}, {"gold", c.gold()}, {"jade", c.jade()}};
    });
}

// Turns an owned gear piece into its upgrade for gold and materials. It loads and saves by itself
// instead of through withCharacter, because a refusal returns normally and must still leave the
// stored character alone.
json CharacterCalls::craft(Call& call)
{
    std::int64_t upgradeId = Body::asInteger(json(call.arg), "gear");
    const json* upgrade = _context.data.asset(upgradeId);
    int type = DataSets::typeOf(upgradeId);
    if (!upgrade || type < 13 || type > 16) {
        throw CallError("no such gear to craft");
    }
    ItemRef gearRef = Character::refOf(call.body.object("item"), "item");
    // The upgrade's dependency is the asset id of the one piece it is made from, so a copy of
    // another gear is an invalid request.
    if (JsonRead::intAt(*upgrade, "dependency") != gearRef.id) {
        throw CallError("this gear is not crafted from that piece");
    }
    auto required = JsonRead::intList(JsonRead::textAt(*upgrade, "material"));
    const json& named = call.body.optArray("remove", 10);
    std::int64_t price = std::max<std::int64_t>(JsonRead::intAt(*upgrade, "gold"), 0);
    Character c = _context.characters.require(call.accountId);
    // A refusal is an answer, not an error: the game gives the materials and gold back and plays
    // on. Nothing is saved before every check has passed.
    auto refuse = [&](const std::string& reason) {
        return json{{"status", -1}, {"message", reason}, {"gold", c.gold()}};
    };
    // The game's detail has five material slots and never offers an upgrade without materials.
    if (required.empty()) {
        return refuse("this gear is not crafted with materials");
    }
    if (required.size() > MAX_CRAFT_MATERIALS) {
        return refuse("this gear lists more than five materials");
    }
    if (!c.findItem(gearRef)) {
        return refuse("item not owned >> " + Character::keyOf(gearRef.id, gearRef.u));
    }
    // Checked before the materials are taken, so a short balance is reported as a refusal and does
    // not surface as a throw from spendGold further down.
    if (c.gold() < price) {
        return refuse("not enough gold");
    }
    try {
        Materials::take(c, named, required);
    } catch (const CallError& refusal) {
        // Materials may already have left this loaded copy when the error comes. Returning here
        // without a save discards it.
        return refuse(refusal.what());
    }
    c.spendGold(price);
    // The worn slot still holds the old asset id here. The answer has to be read before that slot
    // is overwritten, as gearRef would not match the upgraded piece.
    bool worn = c.isWorn(gearRef);
    // The piece keeps its key and tama, becomes the upgrade and goes to the end of the bag, as
    // the game puts it.
    json result = c.takeItem(gearRef);
    // Only the id changes, so the sockets stay with the piece.
    result["id"] = upgradeId;
    c.insertItem(result);
    if (worn) {
        *c.wornPiece(type) = result;
    }
    // Equipment sets name gear by id and key, and the id part is now different: "1300001-42"
    // becomes "1300002-42". Without the rename the sets would lose the piece.
    c.replaceKey(Character::keyOf(gearRef.id, gearRef.u), keyOfItem(result));
    _context.characters.save(c, call.now);
    return json{{"status", 1}, {"item", result}, {"gold", c.gold()}};
}

// Teaches a skill for scrolls, gold and jade. A skill with a dependency takes the place of that
// earlier rank, so the player owns one of the two afterwards.
json CharacterCalls::train(Call& call)
{
    std::int64_t skillId = Body::asInteger(json(call.arg), "skill");
    const json* skill = _context.data.asset(skillId);
    if (!skill || DataSets::typeOf(skillId) != 21) {
        throw CallError("no such skill");
    }
    const json& named = call.body.optArray("remove", 10);
    return withCharacter(_context, call, [&](Character& c) {
        json& record = c.record();
        if (hasSkill(record, skillId)) {
            throw CallError("this skill is learned already");
        }
        if (JsonRead::intAt(*skill, "trainable") != 1) {
            throw CallError("this skill cannot be trained");
        }
        std::int64_t dependency = JsonRead::intAt(*skill, "dependency");
        if (dependency > 0 && !hasSkill(record, dependency)) {
            throw CallError("the previous rank of this skill is not learned");
        }
        // Ranks of one skill share the last four digits and a higher rank has the higher id. With
        // 2120005 learned, training 2110005 is refused: both leave 5, and the learned id is
        // larger.
        std::int64_t group = skillId % 10000;
        for (const auto& learned : JsonRead::arrayAt(record, "inv_skill")) {
            std::int64_t id = JsonRead::toInt(learned);
            if (id % 10000 == group && id >= skillId) {
                throw CallError("a higher rank of this skill is learned already");
            }
        }
        auto required = JsonRead::intList(JsonRead::textAt(*skill, "material"));
        if (required.empty()) {
            throw CallError("this skill is not trained with scrolls");
        }
        // Payment and materials are taken in turn and any of them may throw. No undo is needed,
        // because the error keeps withCharacter from saving.
        c.spendGold(std::max<std::int64_t>(JsonRead::intAt(*skill, "gold"), 0));
        c.spendJade(std::max<std::int64_t>(JsonRead::intAt(*skill, "jade"), 0));
        Materials::take(c, named, required);
        if (dependency > 0) {
            // The old rank also leaves the skills in use and the saved sets, and the new one is
            // added only to the learned list. The player has to put it in place again.
            removeSkillEverywhere(record, dependency);
        }
        record["inv_skill"].push_back(skillId);
        // The task rises to the rank reached, so training a lower rank of another skill does not
        // reduce it.
        c.raiseTask(3, JsonRead::intAt(*skill, "rank", 1));
        return json{{"skill", skillId}, {"gold", c.gold()}, {"jade", c.jade()}};
    });
}

// Fills stamina to the maximum, paid with a pill when the body names one and with jade otherwise.
json CharacterCalls::stamina(Call& call)
{
    std::optional<ItemRef> pill;
    if (call.body.has("item")) {
        pill = Character::refOf(call.body.object("item"), "item");
        // The pill's id is checked before the character is loaded; whether the player owns that
        // copy is settled by takeItem, which throws if not.
        if (pill->id != STAMINA_PILL) {
            throw CallError("only a stamina pill refills stamina");
        }
    }
    return withCharacter(_context, call, [&](Character& c) {
        if (pill) {
            c.takeItem(*pill);
        } else {
            c.spendJade(STAMINA_PRICE);
        }
        // Comes after the payment, so a missing pill or too little jade ends the call before any
        // refill.
        c.fillStamina(call.now);
        json reply = staminaReply(c, call.now);
        reply["jade"] = c.jade();
        return reply;
    });
}

json CharacterCalls::spendJade(Call& call)
{
    std::int64_t action = call.body.integer("action");
    // Action 1, which buys back the day's tries of a quest, is the one action accepted.
    if (action != 1) {
        throw CallError("unknown jade action");
    }
    const json& params = call.body.object("params");
    if (!params.contains("quest")) {
        throw CallError("missing field >> params.quest");
    }
    std::int64_t questId = Body::asInteger(params["quest"], "params.quest");
    // The quest must be in the data before jade is spent on it.
    if (!_context.data.quest(questId)) {
        throw CallError("no such quest");
    }
    return withCharacter(_context, call, [&](Character& c) {
        c.spendJade(ATTEMPT_PRICE);
        // Removes this quest from today's list, so attemptsToday gives 0 again. Tries of other
        // quests and the completed list stay as they are.
        c.resetAttempts(questId, call.now);
        return json{{"quest", questId}, {"jade", c.jade()}};
    });
}

} // namespace server
