/*
 * Runs a quest from start to completion, with the quest in progress kept inside the character's
 * own data. Starting checks the conditions, charges stamina and fixes the rewards; completing pays
 * those fixed rewards and clears the open quest. Between the two, asking for the same quest again
 * resumes it without a new charge or a new draw. Both calls load the character, change it in
 * memory and save it near the end, so a refusal thrown before that saves nothing. The expiry call
 * only reads the schedule.
 */
#include "QuestCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Friends.h"
#include "JsonRead.h"
#include "QuestSchedule.h"
#include "RandomSource.h"
#include "Router.h"
#include "ServerContext.h"
#include "UtcTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

using nlohmann::json;

namespace {

constexpr std::int64_t TYPE_ONETIME = 4;
// Player ids above this are recorded as friends taken along.
constexpr std::int64_t FIRST_PLAYER_ID = 100001000;

// Builds the ally list that is stored with the quest. Null entries, which stand for empty slots,
// are skipped; the player's own id or an id that is not active refuses the whole call. A uid is
// optional and is silently left out when it is not a string or is longer than 64 bytes.
json allyRefs(ServerContext& context, const Call& call)
{
    json refs = json::array();
    for (const auto& entry : call.body.optArray("friends", QuestCalls::MAX_ALLIES)) {
        if (entry.is_null()) {
            continue;
        }
        if (!entry.is_object() || !entry.contains("id")) {
            throw CallError("an ally needs an id");
        }
        std::int64_t id = Body::asInteger(entry["id"], "friends.id");
        if (id == call.accountId || !context.characters.active(id)) {
            throw CallError("unknown ally >> " + std::to_string(id));
        }
        json ref = {{"id", id}};
        if (entry.contains("uid") && entry["uid"].is_string() &&
            entry["uid"].get_ref<const std::string&>().size() <= 64) {
            ref["uid"] = entry["uid"];
        }
        refs.push_back(ref);
    }
    return refs;
}

// Keeps today's list of player allies under "frd". A date from an earlier UTC day, or a missing
// record, starts the list afresh. An ally already on it gets a new time instead of a second entry,
// so each id appears once however often a quest is resumed.
void recordAlliesUsed(Character& character, const json& refs, std::int64_t now)
{
    json& frd = character.record()["frd"];
    if (!frd.is_object() || UtcTime::dayStart(JsonRead::intAt(frd, "date")) < UtcTime::dayStart(now)) {
        frd = {{"date", now}, {"used", json::array()}};
    }
    if (!frd.contains("used") || !frd["used"].is_array()) {
        frd["used"] = json::array();
    }
    for (const auto& ref : refs) {
        std::int64_t id = JsonRead::intAt(ref, "id");
        if (id <= FIRST_PLAYER_ID) {
            continue;
        }
        bool found = false;
        for (auto& used : frd["used"]) {
            if (JsonRead::intAt(used, "id") == id) {
                used["time"] = now;
                found = true;
            }
        }
        if (!found) {
            frd["used"].push_back({{"id", id}, {"time", now}});
        }
    }
}

// Decides the rewards as a list of ids, which complete() later turns into goods. When firstTime is
// false the list is empty.
json planRewards(ServerContext& context, const json& quest, const json& flow, bool firstTime)
{
    json rewards = json::array();
    if (!firstTime) {
        return rewards;
    }
    const json reward = flow.contains("reward") ? flow["reward"] : json::object();
    std::int64_t gold = JsonRead::intAt(reward, "gold");
    if (gold > 0) {
        // Gold travels as an id: 250 gold becomes 1100250, and complete() subtracts 1100000 again.
        // The cap keeps the id below 1200000, the base that complete() subtracts for jade.
        rewards.push_back({{"id", 1100000 + std::min<std::int64_t>(gold, 99999)}});
    }
    for (const auto& id : JsonRead::arrayAt(reward, "items")) {
        rewards.push_back({{"id", JsonRead::toInt(id)}});
    }
    auto treasure = JsonRead::intList(JsonRead::textAt(quest, "treasure"));
    // Draws are independent, so one treasure may come up twice. An empty treasure list ends the
    // loop before uniform() would be asked for a range from 0 to -1.
    for (std::int64_t i = 0; i < JsonRead::intAt(reward, "draws") && !treasure.empty(); ++i) {
        rewards.push_back({{"id", treasure[static_cast<std::size_t>(
                                      context.random.uniform(0, static_cast<int>(treasure.size()) - 1))]}});
    }
    return rewards;
}

} // namespace

void QuestCalls::addRoutes(Router& router)
{
    using R = Router;
    // Both quest calls are Write routes, so Router answers a resend of the same requestId with the
    // stored reply and neither stamina nor rewards are applied twice.
    router.add({"character/quest/", R::Arg::Digits, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return start(call); }});
    router.add({"character/quest", R::Arg::None, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return complete(call); }});
    router.add({"quests/expiry", R::Arg::None, R::Access::Player, R::Effect::Read,
                [this](Call& call) { return expiry(call); }});
}

// Starts a quest or resumes the open one. All the checks, the charge and the draw sit inside the
// branch for a new quest, so a resume skips them and returns the stored steps and rewards; only
// the allies are replaced.
json QuestCalls::start(Call& call)
{
    std::int64_t questId = Body::asInteger(json(call.arg), "quest");
    const json* quest = _context.data.quest(questId);
    const json* flow = _context.data.flow(questId);
    if (!quest || !flow) {
        throw CallError("no such quest >> " + std::to_string(questId));
    }
    json refs = allyRefs(_context, call);
    Character character = _context.characters.require(call.accountId);
    // This is a reference into the character: assigning to it below is what puts the new quest
    // into the data that save() writes.
    json& open = character.openQuest();
    if (open.is_null() || JsonRead::intAt(open, "id") != questId) {
        // A quest left open for another one is abandoned.
        QuestSchedule schedule(_context.data.schedule());
        std::int64_t requirement = JsonRead::intAt(*quest, "requirement");
        if (requirement != 0 && !character.hasCompleted(requirement)) {
            throw CallError("this quest needs another quest done first");
        }
        if (!schedule.isOnOffer(*quest, call.now)) {
            throw CallError("this quest is not on offer now");
        }
        // A quest without a positive count of tries has one a day, as the game counts it.
        std::int64_t tries = std::max<std::int64_t>(1, JsonRead::intAt(*quest, "attempt"));
        if (character.attemptsToday(questId, call.now) >= tries) {
            throw CallError("no tries of this quest left today");
        }
        if (character.bagFull()) {
            throw CallError("the bag is full");
        }
        character.spendStamina(schedule.staminaCost(*quest, call.now), call.now);
        // Only a one-time quest that was completed before counts as a repeat; it can still be
        // played for XP but plans no other rewards.
        bool firstTime = JsonRead::intAt(*quest, "type") != TYPE_ONETIME || !character.hasCompleted(questId);
        // Steps and rewards are copied into the open quest, so what the player was shown at the
        // start is what completion pays, with no second draw.
        open = {{"id", questId},
                {"steps", (*flow)["steps"]},
                {"reward", planRewards(_context, *quest, *flow, firstTime)}};
    }
    open["friends"] = refs;
    character.record()["quest"] = {{"id", questId}, {"friends", refs}};
    recordAlliesUsed(character, refs, call.now);
    json reply = {{"questData", open["steps"]},
                  {"reward", open["reward"]},
                  {"friends", _friends.allies(call.accountId)}};
    _context.characters.save(character, call.now);
    return reply;
}

// Ends the open quest. A win pays XP and the stored rewards and records the completion; a failure
// pays nothing and is accepted even when no quest is open.
json QuestCalls::complete(Call& call)
{
    std::int64_t outcome = call.body.integer("complete");
    if (outcome != 0 && outcome != 1) {
        throw CallError("complete is 1 (won) or 0 (failed)");
    }
    Character character = _context.characters.require(call.accountId);
    json open = character.openQuest();
    json result = {{"xp", 0}, {"reward", json::array()}};
    if (outcome == 1) {
        if (open.is_null()) {
            throw CallError("no quest is running");
        }
        std::int64_t questId = JsonRead::intAt(open, "id");
        const json* quest = _context.data.quest(questId);
        // A quest that is no longer in the data gives 0 XP, but its stored rewards are still paid.
        std::int64_t xp = quest ? JsonRead::intAt(*quest, "xp") : 0;
        // Stamina is brought up to date before addXp(), while the character still has its old
        // level.
        character.refreshStamina(call.now);
        const int levelBefore = character.level();
        character.addXp(xp);
        if (character.level() > levelBefore) {
            // A level-up refills the stamina bar, at its new maximum.
            character.fillStamina(call.now);
        }
        for (const auto& planned : JsonRead::arrayAt(open, "reward")) {
            std::int64_t id = JsonRead::intAt(planned, "id");
            int type = DataSets::typeOf(id);
            // Gold, jade and pals are reported by id alone, while an inventory item is reported as
            // the record addItem() returns. An id of another type is passed over without an error.
            if (type == 11) {
                character.addGold(id - 1100000);
                result["reward"].push_back({{"id", id}});
            } else if (type == 12) {
                character.addJade(id - 1200000);
                result["reward"].push_back({{"id", id}});
            } else if (type == 22) {
                character.addPal(id - 2200000);
                result["reward"].push_back({{"id", id}});
            } else if (DataSets::isInventoryType(type)) {
                result["reward"].push_back(character.addItem(id));
            }
        }
        result["xp"] = xp;
        character.recordCompletion(questId, call.now);
    }
    // Cleared after a win and a failure alike, so a second win finds no quest to pay, and starting
    // the same quest again goes through every check and costs stamina.
    character.openQuest() = nullptr;
    character.record()["quest"] = nullptr;
    _context.characters.save(character, call.now);
    return {{"quest", result}, {"level", character.level()}};
}

json QuestCalls::expiry(Call& call)
{
    QuestSchedule schedule(_context.data.schedule());
    return {{"quests", schedule.timerQuests(call.now)}, {"bonus", schedule.bonusQuests(call.now)}};
}

} // namespace server
