/*
 * Reads a folder of JSON files into one object and refuses the whole folder at the first broken
 * rule, by throwing. The load function fills the maps of assets, quests and flows first, then the
 * server-only tables, and runs the check methods last, because these look ids up across the
 * tables. The lookups afterwards return pointers and references into the object's own members, so
 * they are good only as long as it lives. News is apart from this: loadNews replaces it on its
 * own, and load leaves it null.
 */
#include "DataSets.h"

#include "JsonRead.h"
#include "Secrets.h"

#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

namespace server {

// Each name serves as the file name (with ".json") and as the key of the record list inside that
// file. The order also fixes the order in which the texts are joined for the cache version, so
// reordering the names changes that version.
const char* const DataSets::SET_NAMES[4] = {"skills", "items", "guardians", "quests"};

namespace {

using nlohmann::json;

// These lists name the fields a record must carry with a value other than null. Fields that are
// not listed are let through unchecked, and the type of a listed value is not tested here. This
// first list serves the four types 13 to 16.
const std::vector<std::string> GEAR_FIELDS = {
    "id",        "name",      "description", "type",   "level",      "rarity",   "gold", "jade", "hot",
    "attribute", "attrbonus", "effect",      "amount", "dependency", "material", "swf",  "icon"};
const std::vector<std::string> TAMA_FIELDS = {"id",   "name", "description", "level",  "rarity",   "gold",
                                              "jade", "hot",  "effect",      "amount", "material", "icon"};
// Shared by types 18, 19 and 23, so a field added here becomes required in both items.json and
// guardians.json.
const std::vector<std::string> ITEM_FIELDS = {"id",   "name", "description", "rarity",
                                              "gold", "jade", "hot",         "icon"};
const std::vector<std::string> GUARDIAN_FIELDS = {
    "id",  "name",     "description", "rarity",   "levelmax", "xp",        "hp",
    "cp",  "power",    "agility",     "armor",    "skill",    "attribute", "sequence",
    "swf", "fusionxp", "dependency",  "material", "gold",     "icon"};
const std::vector<std::string> SKILL_FIELDS = {
    "id",         "name",       "description", "type",   "level",    "cp",       "distance",  "range",
    "target",     "rarity",     "action",      "frame",  "hit",      "position", "swf",       "powerBase",
    "powerBonus", "hitNum",     "effect",      "amount", "duration", "cooldown", "trainable", "vendor",
    "rank",       "dependency", "material",    "gold",   "jade",     "icon"};
// The fields "treasure" and "requirement" are read again by checkFlows, which can count on their
// being present because load has already run requireFields on each quest.
const std::vector<std::string> QUEST_FIELDS = {
    "id",      "type",    "category", "name", "description", "requirement", "vendor",
    "weekday", "attempt", "stamina",  "xp",   "difficulty",  "icon",        "treasure"};

json readFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("DataSets :: cannot read >> " + file.string());
    }
    // The last argument turns parse exceptions off: bad JSON gives a discarded value instead, so
    // that the error thrown below can name the file.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        throw std::runtime_error("DataSets :: not a JSON object >> " + file.string());
    }
    return document;
}

// Picks the required fields by asset type. The reference returned is to a list of static lifetime,
// which is why the empty list is static too. The types that load allows all have a case here; a
// type newly allowed there but not added here would get the empty list and pass with no field
// checked.
const std::vector<std::string>& fieldsFor(int type)
{
    static const std::vector<std::string> none;
    if (type >= 13 && type <= 16) {
        return GEAR_FIELDS;
    }
    switch (type) {
    case 17:
        return TAMA_FIELDS;
    case 18:
    case 19:
    case 23:
        return ITEM_FIELDS;
    case 20:
        return GUARDIAN_FIELDS;
    case 21:
        return SKILL_FIELDS;
    default:
        return none;
    }
}

void requireFields(const json& record, const std::vector<std::string>& fields, const std::string& where)
{
    for (const auto& field : fields) {
        // The presence test must come first: on a const json, operator[] requires that the key
        // exists.
        if (!record.contains(field) || record[field].is_null()) {
            throw std::runtime_error("DataSets :: " + where + " lacks the field >> " + field);
        }
    }
}

bool inRange(std::int64_t id, std::int64_t lo, std::int64_t hi)
{
    return id >= lo && id <= hi;
}

} // namespace

DataSets DataSets::load(const std::filesystem::path& folder)
{
    DataSets data;
    // Which asset types each data set may hold.
    const std::map<std::string, std::set<int>> allowed = {
        {"skills", {21}}, {"items", {13, 14, 15, 16, 17, 18, 19}}, {"guardians", {20, 23}}};
    std::string allTexts;
    for (const char* name : SET_NAMES) {
        json document = readFile(folder / (std::string(name) + ".json"));
        // An empty list is refused like a missing one, so a set that loads has at least one
        // record.
        if (!document.contains(name) || !document[name].is_array() || document[name].empty()) {
            throw std::runtime_error(std::string("DataSets :: no list of records >> ") + name);
        }
        std::string setName = name;
        for (const auto& record : document[name]) {
            if (!record.is_object() || !record.contains("id") || !record["id"].is_number_integer()) {
                throw std::runtime_error("DataSets :: a record without an integer id in >> " + setName);
            }
            std::int64_t id = record["id"].get<std::int64_t>();
            std::string where = setName + " record " + std::to_string(id);
            if (setName == "quests") {
                requireFields(record, QUEST_FIELDS, where);
                // The emplace leaves the map alone when the id is taken, and its false result
                // reveals the duplicate.
                if (!data._questById.emplace(id, record).second) {
                    throw std::runtime_error("DataSets :: two records share the id >> " + where);
                }
                // Quest records are held twice: this list keeps the order of the file for
                // quests(), while _questById is sorted by id and serves the single lookups.
                data._quests.push_back(record);
                continue;
            }
            int type = typeOf(id);
            // The type is the id divided by 100000, rounded down: 1400025 gives 14, which belongs
            // in items, while 2100003 gives 21 and is refused there. The range test also stops ids
            // so large that their quotient would not fit the int typeOf returns and could come out
            // as an allowed type.
            if (id < 1000000 || id > 9999999 || allowed.at(setName).count(type) == 0) {
                throw std::runtime_error("DataSets :: id of the wrong kind for its set >> " + where);
            }
            requireFields(record, fieldsFor(type), where);
            if (!data._assets.emplace(id, record).second) {
                throw std::runtime_error("DataSets :: two records share the id >> " + where);
            }
        }
        // The reply is written anew from the parsed document, with object keys sorted and no white
        // space, so indenting a file differently or reordering the keys of a record changes
        // neither the reply nor the cache version.
        std::string text = document.dump();
        allTexts += text;
        data._replyTexts.emplace(name, std::move(text));
    }
    // Only the four data sets enter the digest. A change to the flows or to another server-only
    // table leaves the version as it was.
    data._cacheVersion = Secrets::digestHex(allTexts, 16);

    json flows = readFile(folder / "flows.json");
    if (!flows.contains("flows") || !flows["flows"].is_object()) {
        throw std::runtime_error("DataSets :: flows.json holds no flows");
    }
    for (const auto& [key, flow] : flows["flows"].items()) {
        // JSON object keys are text, so the key is wrapped in a json value to be converted to a
        // quest id. This loop makes sure that each flow has a quest; checkFlows covers the other
        // direction, that each quest has a flow.
        std::int64_t questId = JsonRead::toInt(json(key), -1);
        if (!data._questById.count(questId)) {
            throw std::runtime_error("DataSets :: flow for an unknown quest >> " + key);
        }
        data._flows.emplace(questId, flow);
    }
    data._starter = readFile(folder / "starter.json");
    data._treasure = readFile(folder / "treasure.json");
    data._schedule = readFile(folder / "schedule.json");
    data._login = readFile(folder / "login.json");
    data._arena = readFile(folder / "arena.json");
    data._bots = readFile(folder / "bots.json");
    data._market = readFile(folder / "market.json");
    data._event = readFile(folder / "event.json");
    // If "tasks" is missing, operator[] on this non-const document adds a null under that key. The
    // null is stored without complaint and is refused by checkShopTables, which demands an array.
    data._tasks = readFile(folder / "tasks.json")["tasks"];
    // The checks have to wait until the maps are complete. A quest may require one that stands
    // later in the file, and treasure lists, rewards and bots name assets from several sets.
    data.checkFlows();
    data.checkServerTables();
    data.checkArena();
    data.checkBots();
    data.checkShopTables();
    return data;
}

const std::string& DataSets::replyText(const std::string& name) const
{
    auto it = _replyTexts.find(name);
    if (it == _replyTexts.end()) {
        // A logic_error rather than the runtime_error of the loading code: the name comes from the
        // caller, who can ask isDataSet first, as it looks in the same map.
        throw std::logic_error("DataSets::replyText :: no data set >> " + name);
    }
    return it->second;
}

const nlohmann::json* DataSets::asset(std::int64_t id) const
{
    // The pointer leads into the map, which no method changes once load has returned.
    auto it = _assets.find(id);
    return it == _assets.end() ? nullptr : &it->second;
}

const nlohmann::json* DataSets::quest(std::int64_t id) const
{
    auto it = _questById.find(id);
    return it == _questById.end() ? nullptr : &it->second;
}

const nlohmann::json* DataSets::flow(std::int64_t questId) const
{
    auto it = _flows.find(questId);
    return it == _flows.end() ? nullptr : &it->second;
}

// Passes an id only if its type can be owned and its record was loaded. A skill such as 2100003
// fails on its type although _assets may hold it, so the checks of skills test asset and type 21
// themselves.
void DataSets::requireInventoryId(std::int64_t id, const std::string& where) const
{
    if (!isInventoryType(typeOf(id)) || !asset(id)) {
        throw std::runtime_error("DataSets :: " + where + " names an id without a record >> " +
                                 std::to_string(id));
    }
}

void DataSets::checkFlows() const
{
    for (const auto& [questId, quest] : _questById) {
        std::string where = "flow of quest " + std::to_string(questId);
        // The local name flow hides the method of the same name, hence this-> in the call; the
        // same goes for quest further down.
        const json* flow = this->flow(questId);
        if (!flow || !flow->is_object() || !flow->contains("steps") || !(*flow)["steps"].is_array() ||
            (*flow)["steps"].empty()) {
            throw std::runtime_error("DataSets :: quest without a flow >> " + std::to_string(questId));
        }
        const json& steps = (*flow)["steps"];
        // Checks one spawn list of a battle step; lo and hi are both allowed. An entry with an id
        // must lie in that range, so 10088 passes as an enemy and 10089 does not. An entry without
        // an id is refused when needId is set, and otherwise needs a non-empty list under the same
        // key in the first step. For example, {} under "enemies" in step 3 passes if step 1 lists
        // enemies, and fails if it has none.
        auto checkSpawns = [&](const json& step, const char* key, std::int64_t lo, std::int64_t hi,
                               bool needId) {
            for (const auto& spawn : JsonRead::arrayAt(step, key)) {
                bool hasId = spawn.is_object() && spawn.contains("id");
                std::int64_t id = JsonRead::intAt(spawn, "id", -1);
                if (!spawn.is_object() || (hasId && !inRange(id, lo, hi)) || (!hasId && needId)) {
                    throw std::runtime_error("DataSets :: " + where + " has a bad " + key + " entry >> " +
                                             spawn.dump());
                }
                if (!hasId && JsonRead::arrayAt(steps[0], key).empty()) {
                    throw std::runtime_error("DataSets :: " + where + " has a " + key +
                                             " entry without id and no pool in its first step");
                }
            }
        };
        // Each step type has its own demands: 1 needs an npc and a dialog text, 2 needs enemies, 3
        // needs the name of a cut scene. Type 0 passes with no further check, and other values are
        // refused.
        for (const auto& step : steps) {
            std::int64_t type = JsonRead::intAt(step, "type", -1);
            if (type == 1) {
                if (!inRange(JsonRead::intAt(step, "npc"), 20001, 20031) ||
                    JsonRead::textAt(step, "dialog").empty()) {
                    throw std::runtime_error("DataSets :: " + where + " has a dialog without npc or text");
                }
            } else if (type == 2) {
                if (JsonRead::arrayAt(step, "enemies").empty()) {
                    throw std::runtime_error("DataSets :: " + where + " has a battle without enemies");
                }
                checkSpawns(step, "enemies", 10001, 10088, false);
                // Unlike enemies and maps, an npc entry must carry its own id, as it cannot fall
                // back on the first step.
                checkSpawns(step, "npc", 20001, 20031, true);
                checkSpawns(step, "map", 30001, 30020, false);
            } else if (type == 3) {
                if (JsonRead::textAt(step, "cutscene").empty()) {
                    throw std::runtime_error("DataSets :: " + where + " has a cut scene without a name");
                }
            } else if (type != 0) {
                throw std::runtime_error("DataSets :: " + where + " has a step of unknown type");
            }
        }
        // The two branches differ in kind, a reference and a temporary, so the result is a copy of
        // the reward or an empty object. Binding it to a const reference keeps it alive to the end
        // of the loop body.
        const json& reward = flow->contains("reward") ? (*flow)["reward"] : json::object();
        for (const auto& id : JsonRead::arrayAt(reward, "items")) {
            requireInventoryId(JsonRead::toInt(id), where);
        }
        // In a quest record the treasure is a text that intList splits into ids, whereas the
        // reward items of a flow are a JSON array.
        for (auto id : JsonRead::intList(JsonRead::textAt(quest, "treasure"))) {
            requireInventoryId(id, "treasure of quest " + std::to_string(questId));
        }
        // A reward that draws needs something to draw from; with no draws the treasure list may
        // stay empty.
        if (JsonRead::intAt(reward, "draws") > 0 &&
            JsonRead::intList(JsonRead::textAt(quest, "treasure")).empty()) {
            throw std::runtime_error("DataSets :: " + where + " draws from an empty treasure list");
        }
        std::int64_t requirement = JsonRead::intAt(quest, "requirement");
        // A requirement of 0 stands for none and is not looked up.
        if (requirement != 0 && !this->quest(requirement)) {
            throw std::runtime_error("DataSets :: quest requires an unknown quest >> " +
                                     std::to_string(questId));
        }
    }
}

void DataSets::checkServerTables() const
{
    for (const char* slot : {"weapon", "clothing", "head"}) {
        requireInventoryId(JsonRead::intAt(_starter, slot), std::string("starter ") + slot);
    }
    for (const auto& id : JsonRead::arrayAt(_starter, "inv")) {
        requireInventoryId(JsonRead::toInt(id), "starter inventory");
    }
    for (const auto& id : JsonRead::arrayAt(_starter, "skill")) {
        // Skills are not an inventory type, so requireInventoryId would refuse them even with a
        // record.
        if (!asset(JsonRead::toInt(id)) || typeOf(JsonRead::toInt(id)) != 21) {
            throw std::runtime_error("DataSets :: starter names an unknown skill >> " + id.dump());
        }
    }
    for (const char* group : {"boxes", "chests"}) {
        // The group must be known to be an object before items() walks it as names and boxes. The
        // chest check below also relies on "chests" having passed here.
        if (!_treasure.contains(group) || !_treasure[group].is_object()) {
            throw std::runtime_error(std::string("DataSets :: treasure.json lacks >> ") + group);
        }
        for (const auto& [name, box] : _treasure[group].items()) {
            if (JsonRead::arrayAt(box, "prizes").empty()) {
                throw std::runtime_error("DataSets :: treasure without prizes >> " + name);
            }
            for (const auto& id : JsonRead::arrayAt(box, "prizes")) {
                requireInventoryId(JsonRead::toInt(id), "treasure " + name);
            }
        }
    }
    for (const char* chest : {"hr3", "hr36"}) {
        // The order of the two tests matters: the table is const here, so indexing a chest that is
        // not there would be undefined behaviour.
        if (!_treasure["chests"].contains(chest) ||
            JsonRead::intAt(_treasure["chests"][chest], "hours") <= 0) {
            throw std::runtime_error(std::string("DataSets :: free chest needs its hours >> ") + chest);
        }
    }
    for (const char* list : {"timer", "bonus"}) {
        for (const auto& entry : JsonRead::arrayAt(_schedule, list)) {
            if (!quest(JsonRead::intAt(entry, "questId"))) {
                throw std::runtime_error(std::string("DataSets :: schedule names an unknown quest in >> ") +
                                         list);
            }
        }
    }
}

void DataSets::checkArena() const
{
    // The increment may be exactly 1.0 but not less; minLevel and basePal must be at least 1.
    if (JsonRead::intAt(_arena, "minLevel") < 1 || JsonRead::intAt(_arena, "basePal") < 1 ||
        JsonRead::numberAt(_arena, "increment") < 1.0) {
        throw std::runtime_error("DataSets :: arena.json needs minLevel, basePal and increment");
    }
    if (!_arena.contains("leagues") || !_arena["leagues"].is_object() || _arena["leagues"].empty()) {
        throw std::runtime_error("DataSets :: arena.json holds no leagues");
    }
    std::int64_t lastBadge = -1;
    // Looks for the keys "0" to size - 1. As there are as many keys as rounds, finding each one
    // proves that there are no gaps and no other keys. With "0", "1" and "3" the size is 3, and
    // the round for "2" throws.
    for (int league = 0; league < static_cast<int>(_arena["leagues"].size()); ++league) {
        std::string key = std::to_string(league);
        if (!_arena["leagues"].contains(key)) {
            throw std::runtime_error("DataSets :: arena leagues are not numbered from 0 >> " + key);
        }
        const json& row = _arena["leagues"][key];
        std::int64_t minBadge = JsonRead::intAt(row, "minBadge", -1);
        // The badge thresholds must start at 0 and rise strictly, so that they split the badge
        // counts from 0 up into leagues without overlap. Thresholds 0, 100, 250 pass; 0, 100, 100
        // fail at league 2, because 100 is not above lastBadge. A win must bring badges and a
        // fight must cost stamina, while badgeLoss and gold may be 0.
        if (JsonRead::intAt(row, "stamina") <= 0 || JsonRead::intAt(row, "badgeWin") <= 0 ||
            JsonRead::intAt(row, "badgeLoss") < 0 || JsonRead::intAt(row, "gold") < 0 ||
            minBadge <= lastBadge || (league == 0 && minBadge != 0) ||
            JsonRead::arrayAt(row, "treasure").empty()) {
            throw std::runtime_error("DataSets :: arena league needs stamina, badges, gold and rewards >> " +
                                     key);
        }
        lastBadge = minBadge;
        for (const auto& id : JsonRead::arrayAt(row, "treasure")) {
            requireInventoryId(JsonRead::toInt(id), "arena league " + key);
        }
    }
    std::set<std::int64_t> claimed;
    for (const auto& claim : JsonRead::arrayAt(_arena, "claims")) {
        std::int64_t itemId = JsonRead::intAt(claim, "itemId");
        requireInventoryId(itemId, "arena claim");
        auto materials = JsonRead::intList(JsonRead::textAt(claim, "material"));
        // The set spans the whole list, so an item can be claimed through one entry only.
        if (materials.empty() || !claimed.insert(itemId).second) {
            throw std::runtime_error("DataSets :: arena claim without materials or listed twice >> " +
                                     std::to_string(itemId));
        }
        for (auto id : materials) {
            requireInventoryId(id, "materials of arena claim " + std::to_string(itemId));
        }
    }
}

void DataSets::checkBots() const
{
    std::set<std::string> names;
    for (const auto& bot : JsonRead::arrayAt(_bots, "bots")) {
        std::string name = JsonRead::textAt(bot, "name");
        std::string where = "bot " + name;
        int level = static_cast<int>(JsonRead::intAt(bot, "level"));
        // The insert both records the name and tells whether an earlier bot has it already.
        if (name.empty() || !names.insert(name).second || level < 1 || level > 100) {
            throw std::runtime_error("DataSets :: a bot needs a name of its own and a level >> " + name);
        }
        const json& gear = JsonRead::arrayAt(bot, "gear");
        // The size is tested before the loop below indexes the entries 0 to 2.
        if (gear.size() != 3) {
            throw std::runtime_error("DataSets :: " + where + " needs weapon, clothing and head");
        }
        for (int slot = 0; slot < 3; ++slot) {
            std::int64_t id = JsonRead::toInt(gear[static_cast<std::size_t>(slot)]);
            requireInventoryId(id, where);
            // The order of the gear list is fixed, as position and type go together: entry 0 must
            // be type 13, entry 1 type 14 and entry 2 type 15. An id of 1300005 in entry 1 has
            // type 13 instead of 14 and is refused.
            if (typeOf(id) != 13 + slot) {
                throw std::runtime_error("DataSets :: " + where + " wears gear in the wrong slot >> " +
                                         std::to_string(id));
            }
        }
        const json& skills = JsonRead::arrayAt(bot, "skill");
        if (skills.empty() || skills.size() > 7) {
            throw std::runtime_error("DataSets :: " + where + " needs 1 to 7 skills");
        }
        for (const auto& id : skills) {
            if (!asset(JsonRead::toInt(id)) || typeOf(JsonRead::toInt(id)) != 21) {
                throw std::runtime_error("DataSets :: " + where + " names an unknown skill >> " + id.dump());
            }
        }
        const json& guardians = JsonRead::arrayAt(bot, "guardian");
        // There is an upper bound only: a bot may have no guardian, though it needs at least one
        // skill.
        if (guardians.size() > 3) {
            throw std::runtime_error("DataSets :: " + where + " has more than three guardians");
        }
        for (const auto& id : guardians) {
            if (!asset(JsonRead::toInt(id)) || typeOf(JsonRead::toInt(id)) != 20) {
                throw std::runtime_error("DataSets :: " + where + " names an unknown guardian >> " +
                                         id.dump());
            }
        }
        for (const char* counter : {"badge", "attackWon", "attackLost", "defendWon", "defendLost"}) {
            // A counter of 0 is valid, so the test is for a value below 0.
            if (JsonRead::intAt(bot, counter, -1) < 0) {
                throw std::runtime_error("DataSets :: " + where + " lacks the arena counter >> " + counter);
            }
        }
    }
}

void DataSets::checkShopTables() const
{
    std::set<std::int64_t> offered;
    for (const auto& offer : JsonRead::arrayAt(_market, "items")) {
        std::int64_t id = JsonRead::intAt(offer, "itemId");
        requireInventoryId(id, "market");
        std::int64_t currency = JsonRead::intAt(offer, "currencyType");
        // Currency 11 or 12 is the gold or jade of the message. The insert comes last, and its
        // false result means that an earlier offer has the same item.
        if ((currency != 11 && currency != 12) || JsonRead::intAt(offer, "currency") <= 0 ||
            JsonRead::intAt(offer, "stock") <= 0 || !offered.insert(id).second) {
            throw std::runtime_error("DataSets :: market offer needs a price in gold or jade, a stock and "
                                     "an item of its own >> " +
                                     std::to_string(id));
        }
    }
    // The window must have a length: an end equal to the start is refused.
    if (JsonRead::intAt(_event, "end") <= JsonRead::intAt(_event, "start") ||
        JsonRead::textAt(_event, "iconfile").empty() || JsonRead::arrayAt(_event, "contentList").empty()) {
        throw std::runtime_error("DataSets :: event.json needs a window, an atlas and pages");
    }
    // Declared outside the loop over the pages, so a team id must be unique across the whole event
    // and not just on its page.
    std::set<std::int64_t> teams;
    for (const auto& page : JsonRead::arrayAt(_event, "contentList")) {
        for (const auto& team : JsonRead::arrayAt(page, "buttonList")) {
            std::int64_t id = JsonRead::intAt(team, "id");
            if (id <= 0 || !teams.insert(id).second || JsonRead::intAt(team, "jade") <= 0 ||
                !team.contains("enable") || !team["enable"].is_boolean()) {
                throw std::runtime_error("DataSets :: event team needs an id of its own, a jade price and "
                                         "enable >> " +
                                         team.dump());
            }
        }
    }
    // The array test is needed beside the size, since a JSON object with five keys also has size
    // 5. It also catches the null that load stores when tasks.json has no "tasks".
    if (!_tasks.is_array() || _tasks.size() != 5) {
        throw std::runtime_error("DataSets :: tasks.json needs five task kinds");
    }
    for (const auto& steps : _tasks) {
        if (!steps.is_array() || steps.size() != 5) {
            throw std::runtime_error("DataSets :: a task kind needs five steps");
        }
        for (const auto& step : steps) {
            // The reward must have type 12, so 1200010 passes. That is not an inventory type, so
            // no record is looked up for it.
            if (JsonRead::intAt(step, "amount") <= 0 || typeOf(JsonRead::intAt(step, "reward")) != 12) {
                throw std::runtime_error("DataSets :: a task step needs an amount and a jade reward >> " +
                                         step.dump());
            }
        }
    }
}

void DataSets::loadNews(const std::filesystem::path& file)
{
    json document = readFile(file);
    if (!document.contains("news") || !document["news"].is_array()) {
        throw std::runtime_error("DataSets :: the news file holds no list \"news\" >> " + file.string());
    }
    // Reached only when the list has passed its checks, so a failed call leaves the earlier news
    // in place. An empty list is accepted.
    _news = std::move(document["news"]);
}

} // namespace server
