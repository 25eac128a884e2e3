/*
 * Puts one player's account, mails and the shared login overrides into the state a request
 * describes. seed() first checks most fields into local values, then applies them to the
 * character, and saves it at the end. Stamina is the exception: its limit depends on the level, so
 * it is checked after the level is applied. Mails and login overrides lie outside the character
 * and are touched only after that last range check. Keep new checks ahead of them, or a refused
 * call could leave them changed.
 */
#include "TestSeed.h"

#include "CallError.h"
#include "Character.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "JsonRead.h"
#include "LevelCurves.h"
#include "Mailbox.h"
#include "PlayerName.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace server {

using nlohmann::json;

namespace {

constexpr std::size_t MAX_LIST = 200;

// Both ends of the range are allowed, so 0 empties a balance. Callers ask has() first, which lets
// an absent key leave the balance as it is.
std::int64_t balance(const Body& body, const char* key)
{
    const std::int64_t value = body.integer(key);
    if (value < 0 || value > TestSeed::MAX_BALANCE) {
        throw CallError(std::string("seed :: balance out of range >> ") + key);
    }
    return value;
}

// The mails of a seeding call, checked whole: a known kind, short plain texts, a sender that is
// a player (none for a system mail), attachments the data knows (or pal points).
std::vector<Mail> seededMails(const Body& body, ServerContext& context, std::int64_t account)
{
    constexpr std::size_t MAX_TEXT = 200;
    constexpr std::int64_t PAL_BASE = 2200000, MAX_PAL = 1000;
    std::vector<Mail> mails;
    for (const json& entry : body.optArray("mail", MAX_LIST)) {
        if (!entry.is_object()) {
            throw CallError("seed :: a mail is an object");
        }
        Mail mail;
        const json& type = entry.contains("type") ? entry["type"] : json();
        // A missing or non-text type becomes empty text and goes through the same check as a wrong
        // one.
        mail.type = type.is_string() ? type.get<std::string>() : "";
        if (mail.type != Mailbox::SYSTEM && mail.type != Mailbox::REQUEST && mail.type != Mailbox::PRIVATE) {
            throw CallError("seed :: no such kind of mail >> " + mail.type);
        }
        for (auto [key, text] : {std::pair{"title", &mail.title}, std::pair{"message", &mail.message}}) {
            // A missing title or message counts as empty text, but an explicit null is refused.
            // The limit counts bytes, not characters, so accented text reaches it sooner.
            const json& value = entry.contains(key) ? entry[key] : json("");
            if (!value.is_string() || value.get<std::string>().size() > MAX_TEXT) {
                throw CallError(std::string("seed :: a mail's ") + key + " is a short text");
            }
            *text = value.get<std::string>();
        }
        mail.sender = entry.contains("sender") ? Body::asInteger(entry["sender"], "sender") : 0;
        // Only a system mail may have sender 0. A system mail that does name a sender is held to
        // the same rule as the other kinds: an active player other than the receiver.
        const bool fromNobody = mail.type == Mailbox::SYSTEM && mail.sender == 0;
        if (!fromNobody && (mail.sender == account || !context.characters.active(mail.sender))) {
            throw CallError("seed :: a mail's sender is another player >> " + std::to_string(mail.sender));
        }
        // Iterating a single JSON number visits the number itself, so an attachment given as a
        // bare id works like a list of one.
        for (const json& id : entry.contains("attachment") ? entry["attachment"] : json::array()) {
            const std::int64_t asset = Body::asInteger(id, "attachment");
            // The lower bound is exclusive: 2200001 to 2201000 pass without a lookup, while
            // 2200000 has to be an asset of the data.
            const bool pal = asset > PAL_BASE && asset <= PAL_BASE + MAX_PAL;
            if (!pal && !context.data.asset(asset)) {
                throw CallError("seed :: no such attachment >> " + std::to_string(asset));
            }
            mail.attachment.push_back(asset);
        }
        mails.push_back(std::move(mail));
    }
    return mails;
}

// The news banners of a seeding call, checked whole: null for none, else a list of banners with
// a whole-number id and dates and short texts for the picture and the target.
std::optional<json> seededNews(const Body& body)
{
    constexpr std::size_t MAX_TEXT = 200, MAX_BANNERS = 20;
    // The result has three cases: an empty optional leaves the current news alone, an optional
    // holding null means no news, and one holding a list replaces it.
    if (!body.json().contains("news")) {
        return std::nullopt;
    }
    if (body.json()["news"].is_null()) {
        return json();
    }
    json news = json::array();
    for (const json& entry : body.array("news", MAX_BANNERS)) {
        if (!entry.is_object()) {
            throw CallError("seed :: a banner is an object");
        }
        // The banner is built anew from the five known keys, so anything else in the entry is
        // dropped.
        json banner = json::object();
        for (const char* key : {"id", "startDate", "expiryDate"}) {
            banner[key] = Body::asInteger(entry.contains(key) ? entry[key] : json(), key);
        }
        for (const char* key : {"url", "target"}) {
            const json& value = entry.contains(key) ? entry[key] : json("");
            if (!value.is_string() || value.get<std::string>().size() > MAX_TEXT) {
                throw CallError(std::string("seed :: a banner's ") + key + " is a short text");
            }
            banner[key] = value;
        }
        news.push_back(std::move(banner));
    }
    return news;
}

// The interface switches of a seeding call, checked whole: null for the data's, else
// {BUTTON_ENABLED?, FEATURE_DISABLED?}, each naming per scene or panel a list of short names.
std::optional<json> seededSwitches(const Body& body)
{
    constexpr std::size_t MAX_NAME = 64, MAX_NAMES = 50;
    if (!body.json().contains("switches")) {
        return std::nullopt;
    }
    const json& given = body.json()["switches"];
    if (given.is_null()) {
        return json();
    }
    if (!given.is_object()) {
        throw CallError("seed :: the switches are an object");
    }
    // These two keys are also the list of accepted kinds. Both start empty, so a request that
    // gives one kind still yields an object with both.
    json switches = {{"BUTTON_ENABLED", json::object()}, {"FEATURE_DISABLED", json::object()}};
    for (const auto& [kind, screens] : given.items()) {
        if (!switches.contains(kind) || !screens.is_object() || screens.size() > MAX_NAMES) {
            throw CallError("seed :: no such kind of switch >> " + kind);
        }
        for (const auto& [screen, names] : screens.items()) {
            if (screen.size() > MAX_NAME || !names.is_array() || names.size() > MAX_NAMES) {
                throw CallError("seed :: a screen's switches are a list of names >> " + screen);
            }
            for (const json& name : names) {
                if (!name.is_string() || name.get<std::string>().size() > MAX_NAME) {
                    throw CallError("seed :: a switch is a short name >> " + screen);
                }
            }
            switches[kind][screen] = names;
        }
    }
    return switches;
}

} // namespace

void TestSeed::addRoutes(Router& router)
{
    router.add({PATH, Router::Arg::None, Router::Access::Public, Router::Effect::Write,
                [this](Call& call) { return seed(call); }});
}

json TestSeed::seed(Call& call)
{
    // The route is public and brings no login, so the account is taken from the body.
    const std::int64_t account = call.body.integer("account");
    if (_context.characters.isBot(account)) {
        throw CallError("seed :: the bot players are not seeded");
    }
    Character character = _context.characters.require(account);
    call.accountId = account;

    if (call.body.has("completed")) {
        json completed = json::array();
        std::vector<std::int64_t> seen;
        for (const json& entry : call.body.array("completed", MAX_LIST)) {
            const std::int64_t quest = Body::asInteger(entry, "completed");
            if (!_context.data.quest(quest)) {
                throw CallError("seed :: no such quest >> " + std::to_string(quest));
            }
            // Repeats are dropped and the order is kept: 5, 5, 7 becomes 5, 7. The result replaces
            // the old list instead of adding to it.
            if (std::find(seen.begin(), seen.end(), quest) == seen.end()) {
                seen.push_back(quest);
                completed.push_back(quest);
            }
        }
        character.record()["completed"] = completed;
        // A quest seeded as done is no longer under way (a new guest's first lesson, say): left
        // open, the next login would offer to go on with it.
        const json& open = character.openQuest();
        if (!open.is_null() &&
            std::find(seen.begin(), seen.end(), JsonRead::intAt(open, "id")) != seen.end()) {
            // The open quest and the record's own entry are cleared together, so that neither
            // still names the finished quest.
            character.openQuest() = nullptr;
            character.record()["quest"] = nullptr;
        }
    }
    // Checked whole before any enters the bag, so a refused call changes nothing.
    std::vector<std::int64_t> items;
    for (const json& entry : call.body.optArray("items", MAX_LIST)) {
        const std::int64_t id = Body::asInteger(entry, "items");
        if (!DataSets::isInventoryType(DataSets::typeOf(id)) || !_context.data.asset(id)) {
            throw CallError("seed :: not a thing the bag can hold >> " + std::to_string(id));
        }
        // Unlike completed quests, repeats count here: an id listed twice is added twice.
        items.push_back(id);
    }
    // Guardians that enter at their record's top level, with the XP of that level.
    std::vector<std::int64_t> grown;
    for (const json& entry : call.body.optArray("topGuardians", MAX_LIST)) {
        const std::int64_t id = Body::asInteger(entry, "topGuardians");
        if (DataSets::typeOf(id) != 20 || !_context.data.asset(id)) {
            throw CallError("seed :: not a guardian >> " + std::to_string(id));
        }
        grown.push_back(id);
    }
    const std::vector<Mail> mails = seededMails(call.body, _context, account);
    const std::optional<json> news = seededNews(call.body);
    const std::optional<json> switches = seededSwitches(call.body);
    std::optional<std::int64_t> gold, jade, pal;
    if (call.body.has("gold")) {
        gold = balance(call.body, "gold");
    }
    if (call.body.has("jade")) {
        jade = balance(call.body, "jade");
    }
    if (call.body.has("pal")) {
        pal = balance(call.body, "pal");
    }
    // Task progress, each {t, s, v} in the table's range, in place of the kind's entry.
    std::vector<json> tasks;
    const std::int64_t kinds = static_cast<std::int64_t>(_context.data.tasks().size());
    for (const json& entry : call.body.optArray("tasks", MAX_LIST)) {
        // An entry that is not an object reads as null for each of its three fields, so it takes
        // the same path as an object lacking them.
        const std::int64_t t = Body::asInteger(entry.is_object() ? entry.value("t", json()) : json(), "t");
        const std::int64_t step = Body::asInteger(entry.is_object() ? entry.value("s", json()) : json(), "s");
        const std::int64_t v = Body::asInteger(entry.is_object() ? entry.value("v", json()) : json(), "v");
        // Kinds count from 1, so kind 1 is row 0 of the table. A kind outside the table gets 0
        // steps, which the next check refuses without the row ever being indexed.
        const std::int64_t steps =
            t >= 1 && t <= kinds
                ? static_cast<std::int64_t>(_context.data.tasks()[static_cast<std::size_t>(t - 1)].size())
                : 0;
        // One step past the last is allowed because TaskCalls::claim() leaves a finished task
        // there: with 5 steps, step 6 means that all are claimed.
        if (steps == 0 || step < 1 || step > steps + 1 || v < 0 || v > MAX_BALANCE) {
            throw CallError("seed :: task out of range >> " + entry.dump());
        }
        tasks.push_back(json{{"t", t}, {"s", step}, {"v", v}});
    }
    // The name the tutorial's entry would have left, under the game's own rule.
    std::optional<std::string> name;
    if (call.body.has("name")) {
        name = PlayerName::validate(call.body.text("name", 256));
    }
    std::optional<std::int64_t> level, stamina;
    if (call.body.has("level")) {
        // Only the range is checked here; the level is applied further down, after the items and
        // guardians.
        level = call.body.integer("level");
        if (*level < 1 || *level > LevelCurves::MAX_LEVEL) {
            throw CallError("seed :: level out of range >> " + std::to_string(*level));
        }
    }
    if (name) {
        character.record()["name"] = *name;
    }
    for (std::int64_t id : items) {
        character.addItem(id);
    }
    for (const json& task : tasks) {
        json& list = character.record()["tasks"];
        // Reading a missing key on a mutable record creates it as null, so a character without
        // tasks gets an empty list here.
        if (!list.is_array()) {
            list = json::array();
        }
        // A kind keeps a single entry: the new one overwrites the old in place, and if the request
        // names a kind twice, the later one wins.
        auto at = std::find_if(list.begin(), list.end(), [&](const json& entry) {
            return entry.is_object() && entry.value("t", json()) == task["t"];
        });
        if (at == list.end()) {
            list.push_back(task);
        } else {
            *at = task;
        }
    }
    for (std::int64_t id : grown) {
        // This is a copy of the added item, so changing it would not reach the character. The
        // owned one is looked up by its reference and changed there.
        const json item = character.addItem(id);
        const json& record = *_context.data.asset(id);
        // A record without a top level, or with one below 1, counts as level 1.
        const auto top = static_cast<int>(std::max<std::int64_t>(JsonRead::intAt(record, "levelmax", 1), 1));
        json* owned = character.findItem(Character::refOf(item, "topGuardians"));
        (*owned)["level"] = top;
        (*owned)["xp"] = LevelCurves::guardianXp(JsonRead::intAt(record, "xp"), top);
    }
    // The level can only be raised; an equal or lower one is ignored. The XP added is the distance
    // to one past the threshold: with a threshold of 100 and 40 XP held, 61 are added to reach
    // 101.
    if (level && *level > character.level()) {
        // A level is reached past its threshold, not at it.
        character.addXp(LevelCurves::levelToXp(static_cast<int>(*level)) + 1 -
                        JsonRead::intAt(character.record(), "xp"));
    }
    if (call.body.has("stamina")) {
        stamina = call.body.integer("stamina");
        // The maximum is that of the level just applied, so a request may raise the level and ask
        // for the stamina that comes with it.
        if (*stamina < 0 || *stamina > LevelCurves::maxStamina(character.level())) {
            throw CallError("seed :: stamina out of range >> " + std::to_string(*stamina));
        }
        // Stamina is filled and then spent down to the wanted value: for 20 out of a maximum of
        // 50, 30 are spent.
        character.fillStamina(call.now);
        character.spendStamina(LevelCurves::maxStamina(character.level()) - *stamina, call.now);
    }
    // Balances move by the difference from what is held now: from 300, a wanted 500 adds 200 and a
    // wanted 100 spends 200. They come after items and XP, so whatever those steps did to a
    // balance is evened out here.
    if (gold) {
        *gold >= character.gold() ? character.addGold(*gold - character.gold())
                                  : character.spendGold(character.gold() - *gold);
    }
    if (jade) {
        *jade >= character.jade() ? character.addJade(*jade - character.jade())
                                  : character.spendJade(character.jade() - *jade);
    }
    if (pal) {
        *pal >= character.pal() ? character.addPal(*pal - character.pal())
                                : character.spendPal(character.pal() - *pal);
    }
    for (const Mail& mail : mails) {
        _context.mail.send(account, mail.type, mail.title, mail.message, mail.sender, mail.attachment,
                           call.now);
    }
    // A null is stored as it is, since the login reply reads it as no news. The switches below
    // differ: their null removes the entry, and the data's own apply again.
    if (news) {
        _context.loginOverrides["event"] = *news;
    }
    if (switches && switches->is_null()) {
        _context.loginOverrides.erase("ui");
    } else if (switches) {
        _context.loginOverrides["ui"] = *switches;
    }
    // The save has to follow the last change to the character, as later changes would appear in
    // the reply but not in the store.
    _context.characters.save(character, call.now);
    return {{"character", character.ownRecord(call.now)}, {"jade", character.jade()}};
}

} // namespace server
