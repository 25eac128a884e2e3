/*
 * Keeps one player's state in memory and applies changes to it: balances, stamina, bag items,
 * daily tries, task progress and the stats that follow from the level. Most of it sits in one JSON
 * record, but jade, the stamina clock and the copy-key counter are separate members, so whoever
 * stores a character has to take both. A change that breaks a rule throws CallError. Worn gear is
 * a second copy beside the bag, so an altered item has to be written to both places by the caller.
 * Nothing here saves.
 */
#include "Character.h"

#include "Body.h"
#include "CallError.h"
#include "DataSets.h"
#include "JsonRead.h"
#include "LevelCurves.h"
#include "UtcTime.h"

#include <algorithm>

namespace server {

using nlohmann::json;

namespace {

// The result doubles as the field name in the record. Other types give nullptr, which isWorn and
// wornPiece test before they use it as a key.
const char* slotName(int type)
{
    switch (type) {
    case 13:
        return "weapon";
    case 14:
        return "clothing";
    case 15:
        return "head";
    case 16:
        return "back";
    default:
        return nullptr;
    }
}

// Replaces a missing or wrongly typed field with an empty array, so callers can loop, push and
// erase without a check. The reference points into the object itself.
json& arrayField(json& object, const char* key)
{
    if (!object.contains(key) || !object[key].is_array()) {
        object[key] = json::array();
    }
    return object[key];
}

// Both parts must match: a copy that changed its asset id but kept its key no longer equals the
// old reference.
bool sameCopy(const json& item, const ItemRef& ref)
{
    return JsonRead::intAt(item, "id") == ref.id && JsonRead::textAt(item, "u") == ref.u;
}

} // namespace

Character::Character(std::int64_t accountId, json record, json arena, std::int64_t staminaAt,
                     std::int64_t nextU, json openQuest, std::int64_t jade)
    : _id(accountId), _record(std::move(record)), _arena(std::move(arena)), _staminaAt(staminaAt),
      _nextU(nextU), _openQuest(std::move(openQuest)), _jade(jade)
{
}

std::int64_t Character::gold() const
{
    return JsonRead::intAt(_record, "gold");
}

std::int64_t Character::pal() const
{
    return JsonRead::intAt(_record, "pal");
}

void Character::addJade(std::int64_t amount)
{
    // A negative amount counts as 0, so an add cannot lower the balance; addGold and addPal do the
    // same.
    _jade += std::max<std::int64_t>(amount, 0);
}

void Character::addGold(std::int64_t amount)
{
    _record["gold"] = gold() + std::max<std::int64_t>(amount, 0);
}

void Character::addPal(std::int64_t amount)
{
    _record["pal"] = pal() + std::max<std::int64_t>(amount, 0);
}

void Character::spendJade(std::int64_t amount)
{
    // A negative amount is refused too, because subtracting it would raise the balance.
    if (amount < 0 || _jade < amount) {
        throw CallError("not enough jade");
    }
    _jade -= amount;
}

void Character::spendGold(std::int64_t amount)
{
    if (amount < 0 || gold() < amount) {
        throw CallError("not enough gold");
    }
    _record["gold"] = gold() - amount;
}

void Character::spendPal(std::int64_t amount)
{
    if (amount < 0 || pal() < amount) {
        throw CallError("not enough pal points");
    }
    _record["pal"] = pal() - amount;
}

void Character::refreshStamina(std::int64_t now)
{
    const std::int64_t period = LevelCurves::STAMINA_SECONDS;
    std::int64_t max = LevelCurves::maxStamina(level());
    std::int64_t cur = JsonRead::intAt(_record, "cur_stamina");
    // Without this the elapsed time would be negative and next_stamina would come out longer than
    // one period.
    if (now < _staminaAt) {
        _staminaAt = now; // the clock went back: count from now
    }
    if (cur < max) {
        std::int64_t gained = (now - _staminaAt) / period;
        if (gained > 0) {
            cur = std::min(max, cur + gained);
            // The clock moves by whole periods only, so the part already waited counts toward the
            // next point. After 2.5 periods, two points are added and half a period stays on the
            // clock.
            _staminaAt += gained * period;
        }
    }
    std::int64_t next = 0;
    if (cur >= max) {
        // At the maximum no time is banked; otherwise a full player who spends a point would get
        // it back at once.
        _staminaAt = now;
    } else {
        next = period - (now - _staminaAt);
    }
    _record["cur_stamina"] = cur;
    _record["next_stamina"] = next;
    _record["max_stamina"] = max;
}

void Character::spendStamina(std::int64_t amount, std::int64_t now)
{
    // Points earned since the last refresh are credited first, so they count toward this spend.
    // The second refresh below recomputes next_stamina for the lower value.
    refreshStamina(now);
    std::int64_t cur = JsonRead::intAt(_record, "cur_stamina");
    if (amount < 0 || cur < amount) {
        throw CallError("not enough stamina");
    }
    _record["cur_stamina"] = cur - amount;
    refreshStamina(now);
}

void Character::fillStamina(std::int64_t now)
{
    _record["cur_stamina"] = LevelCurves::maxStamina(level());
    _staminaAt = now;
    refreshStamina(now);
}

int Character::level() const
{
    // A missing level reads as 1, and the clamp keeps a stored value outside the range from
    // reaching the level curves.
    return static_cast<int>(
        std::clamp<std::int64_t>(JsonRead::intAt(_record, "level", 1), 1, LevelCurves::MAX_LEVEL));
}

void Character::addXp(std::int64_t amount)
{
    if (amount <= 0) {
        return;
    }
    std::int64_t xp = JsonRead::intAt(_record, "xp") + amount;
    _record["xp"] = xp;
    int before = level();
    // One large gain can cross several levels; the task and the base stats are then updated once,
    // with the final level.
    int after = LevelCurves::levelForXp(before, xp);
    if (after > before) {
        _record["level"] = after;
        _record["lv_up_request"] = json::array();
        raiseTask(1, after);
        refreshBases();
    }
}

// The pointer goes into the bag array, so adding or removing an item can leave it invalid. Look
// the item up again after such a change.
json* Character::findItem(const ItemRef& ref)
{
    for (auto& item : arrayField(_record, "inv")) {
        if (sameCopy(item, ref)) {
            return &item;
        }
    }
    return nullptr;
}

json Character::takeItem(const ItemRef& ref)
{
    auto& inv = arrayField(_record, "inv");
    for (auto it = inv.begin(); it != inv.end(); ++it) {
        if (sameCopy(*it, ref)) {
            // The copy is made before the erase, which destroys the element in the bag.
            json item = *it;
            inv.erase(it);
            return item;
        }
    }
    throw CallError("item not owned >> " + keyOf(ref.id, ref.u));
}

std::string Character::newU()
{
    // The counter moves on with each key handed out, so it has to be stored along with the record
    // or keys would repeat.
    return std::to_string(_nextU++);
}

json Character::addItem(std::int64_t id)
{
    json item = {{"id", id}, {"u", newU()}};
    int type = DataSets::typeOf(id);
    // Gear starts with no sockets filled, and type 20 starts at level 1 with no XP and no skills.
    if (type >= 13 && type <= 16) {
        item["tama"] = json::array();
    } else if (type == 20) {
        item["level"] = 1;
        item["xp"] = 0;
        item["skill"] = json::object();
    }
    arrayField(_record, "inv").push_back(item);
    return item;
}

json Character::credit(std::int64_t id)
{
    switch (DataSets::typeOf(id)) {
    case 11:
        // The amount is encoded in the id as the distance from a base: 1100250 gives 1100250 -
        // 1100000 = 250 gold. Jade and pal points work alike with their own bases.
        addGold(id - 1100000);
        return {{"id", id}};
    case 12:
        addJade(id - 1200000);
        return {{"id", id}};
    case 22:
        addPal(id - 2200000);
        return {{"id", id}};
    default:
        return DataSets::isInventoryType(DataSets::typeOf(id)) ? addItem(id) : json();
    }
}

void Character::insertItem(json item)
{
    arrayField(_record, "inv").push_back(std::move(item));
}

bool Character::bagFull() const
{
    // addItem and insertItem do not ask this themselves, so a caller that must respect the bag
    // size has to check first.
    return static_cast<std::int64_t>(JsonRead::arrayAt(_record, "inv").size()) >=
           JsonRead::intAt(_record, "inv_size");
}

int Character::countItems(std::int64_t id) const
{
    int count = 0;
    for (const auto& item : JsonRead::arrayAt(_record, "inv")) {
        count += JsonRead::intAt(item, "id") == id ? 1 : 0;
    }
    return count;
}

bool Character::isWorn(const ItemRef& ref) const
{
    const char* slot = slotName(DataSets::typeOf(ref.id));
    return slot && _record.contains(slot) && _record[slot].is_object() && sameCopy(_record[slot], ref);
}

json* Character::wornPiece(int type)
{
    const char* slot = slotName(type);
    if (!slot || !_record.contains(slot) || !_record[slot].is_object()) {
        return nullptr;
    }
    // This is the copy in the slot, not the bag item; a change made through the pointer does not
    // reach the bag.
    return &_record[slot];
}

void Character::replaceKey(const std::string& from, const std::string& to)
{
    for (auto& set : arrayField(_record, "equipSets")) {
        // Equipment sets hold no back piece, so three slots are enough here.
        for (const char* slot : {"weapon", "clothing", "head"}) {
            if (set.contains(slot) && set[slot] == from) {
                set[slot] = to;
            }
        }
        for (auto& key : arrayField(set, "guardian")) {
            if (key == from) {
                key = to;
            }
        }
    }
}

void Character::forgetGuardian(const std::string& u)
{
    auto& equipped = arrayField(_record, "guardian");
    equipped.erase(std::remove_if(equipped.begin(), equipped.end(),
                                  [&](const json& entry) { return JsonRead::textAt(entry, "u") == u; }),
                   equipped.end());
    for (auto& set : arrayField(_record, "equipSets")) {
        auto& keys = arrayField(set, "guardian");
        keys.erase(std::remove_if(keys.begin(), keys.end(),
                                  [&](const json& key) {
                                      std::string text = key.is_string() ? key.get<std::string>() : "";
                                      auto dash = text.find('-');
                                      // Set entries are id-u keys, so the part after the first
                                      // dash is compared: "2000001-7" matches u "7".
                                      return dash != std::string::npos && text.substr(dash + 1) == u;
                                  }),
                   keys.end());
    }
}

void Character::rollAttempts(std::int64_t now)
{
    if (!_record.contains("attempt") || !_record["attempt"].is_object()) {
        _record["attempt"] = {{"quest", json::array()}, {"date", now}};
        return;
    }
    auto& attempt = _record["attempt"];
    std::int64_t date = JsonRead::intAt(attempt, "date");
    // The comparison is by UTC day, not by 24 hours: a try at 23:59 is gone two minutes later. A
    // clock that went back keeps the list.
    if (date <= 0 || UtcTime::dayStart(date) < UtcTime::dayStart(now)) {
        attempt["quest"] = json::array();
        attempt["date"] = now;
    }
    // Callers index and push into the list directly after this, so it has to be an array even when
    // the date was current.
    arrayField(attempt, "quest");
}

int Character::attemptsToday(std::int64_t questId, std::int64_t now)
{
    rollAttempts(now);
    int count = 0;
    for (const auto& id : _record["attempt"]["quest"]) {
        count += JsonRead::toInt(id) == questId ? 1 : 0;
    }
    return count;
}

void Character::recordCompletion(std::int64_t questId, std::int64_t now)
{
    rollAttempts(now);
    _record["attempt"]["quest"].push_back(questId);
    auto& completed = arrayField(_record, "completed");
    // The daily list takes repeats, since each one is a used try, while the completed list holds a
    // quest once. Task type 2 therefore counts different quests.
    if (!hasCompleted(questId)) {
        completed.push_back(questId);
    }
    raiseTask(2, static_cast<std::int64_t>(completed.size()));
}

void Character::resetAttempts(std::int64_t questId, std::int64_t now)
{
    rollAttempts(now);
    auto& list = _record["attempt"]["quest"];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const json& id) { return JsonRead::toInt(id) == questId; }),
               list.end());
}

bool Character::hasCompleted(std::int64_t questId) const
{
    const auto& completed = JsonRead::arrayAt(_record, "completed");
    return std::any_of(completed.begin(), completed.end(),
                       [&](const json& id) { return JsonRead::toInt(id) == questId; });
}

void Character::raiseTask(int type, std::int64_t value)
{
    for (auto& task : arrayField(_record, "tasks")) {
        // Keeps the highest value seen: 5 followed by 3 stays 5. A type the record has no task for
        // is ignored.
        if (JsonRead::intAt(task, "t") == type && JsonRead::intAt(task, "v") < value) {
            task["v"] = value;
        }
    }
}

void Character::advanceTask(int type, std::int64_t count)
{
    for (auto& task : arrayField(_record, "tasks")) {
        if (JsonRead::intAt(task, "t") == type && count > 0) {
            task["v"] = JsonRead::intAt(task, "v") + count;
        }
    }
}

void Character::refreshBases()
{
    // Integer division gives one step per two levels: level 10 has step 4, so hp 14, cp 24, power
    // 5 and agility 5.
    std::int64_t step = (level() - 1) / 2;
    _record["hp"] = 10 + step;
    _record["cp"] = 20 + step;
    _record["power"] = 1 + step;
    _record["agility"] = 1 + step;
}

void Character::refreshChests(std::int64_t now)
{
    if (!_record.contains("free_chest") || !_record["free_chest"].is_object()) {
        _record["free_chest"] = json::object();
    }
    for (const char* chest : {"hr3", "hr36"}) {
        auto& entry = _record["free_chest"][chest];
        // A chest with no stored time falls back to now, so it can be drawn at once.
        std::int64_t next = JsonRead::intAt(entry, "next", now);
        entry = {{"next", next}, {"draw", now >= next ? 1 : 0}};
    }
}

// The refreshes write to the stored record before it is copied, so the character has to be saved
// for the reply and the stored state to agree.
json Character::ownRecord(std::int64_t now)
{
    refreshStamina(now);
    refreshChests(now);
    rollAttempts(now);
    refreshBases();
    _record["id"] = _id;
    return _record;
}

json Character::friendRecord(std::int64_t lastActive, const std::optional<std::string>& uid) const
{
    // The stats are worked out from the level here because the method is const and cannot refresh
    // the stored ones.
    std::int64_t step = (level() - 1) / 2;
    json friendRecord = {{"id", _id},
                         {"name", JsonRead::textAt(_record, "name")},
                         {"level", level()},
                         {"xp", JsonRead::intAt(_record, "xp")},
                         {"hp", 10 + step},
                         {"cp", 20 + step},
                         {"power", 1 + step},
                         {"agility", 1 + step},
                         {"skill", JsonRead::arrayAt(_record, "skill")},
                         {"extra", {{"arenaRecord", _arena}}},
                         {"last", lastActive}};
    for (const char* slot : {"weapon", "clothing", "head", "back"}) {
        if (_record.contains(slot) && _record[slot].is_object()) {
            friendRecord[slot] = _record[slot];
        }
    }
    if (uid) {
        friendRecord["uid"] = *uid;
    }
    return friendRecord;
}

json Character::publicRecord() const
{
    json record = _record;
    std::int64_t step = (level() - 1) / 2;
    record["id"] = _id;
    record["hp"] = 10 + step;
    record["cp"] = 20 + step;
    record["power"] = 1 + step;
    record["agility"] = 1 + step;
    return record;
}

ItemRef Character::refOf(const json& value, const std::string& what)
{
    if (!value.is_object() || !value.contains("id") || !value.contains("u")) {
        throw CallError("not an owned item >> " + what);
    }
    ItemRef ref;
    ref.id = Body::asInteger(value["id"], what + ".id");
    const auto& u = value["u"];
    if (u.is_string() && !u.get_ref<const std::string&>().empty() &&
        u.get_ref<const std::string&>().size() <= 32) {
        ref.u = u.get<std::string>();
    } else if (u.is_number_integer()) {
        // A numeric key becomes text, so 7 and "7" name the same copy. Text keys must have 1 to 32
        // bytes.
        ref.u = std::to_string(u.get<std::int64_t>());
    } else {
        throw CallError("not an owned item >> " + what + ".u");
    }
    return ref;
}

} // namespace server
