/*
 * Handles the gift route in one pass: send loads the sender's character, picks a branch by request
 * type, updates the lists or flags in the record, mails the gifts and saves once at the end. Those
 * lists and flags are what keep a repeated request from paying twice. A CallError leaves send
 * before the save is reached.
 */
#include "GiftRequests.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "JsonRead.h"
#include "Mailbox.h"
#include "Router.h"
#include "ServerContext.h"
#include "SocialProvider.h"
#include "UtcTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace server {

using nlohmann::json;

namespace {

// Task kind that counts the friends sent a gift.
constexpr int GIFT_TASK = 5;

// Compares JSON values, so a number read from the record equals the same std::int64_t, while the
// string "7" does not match the number 7.
bool listed(const json& list, const json& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The list of today's entry (`request` or `invite` of the record): a list of an earlier UTC day
// starts again empty; a list without a date yet starts its day now.
json& todaysList(json& entry, std::int64_t now)
{
    // A missing key arrives here as null, because operator[] has just inserted it, and becomes a
    // fresh entry.
    if (!entry.is_object()) {
        entry = {{"sent", json::array()}, {"date", now}};
    }
    std::int64_t date = JsonRead::intAt(entry, "date");
    if (date <= 0) {
        entry["date"] = now;
    } else if (UtcTime::dayStart(date) < UtcTime::dayStart(now)) {
        // Days are compared by their UTC start, so a list dated 23:59 is already replaced at
        // 00:01.
        entry = {{"sent", json::array()}, {"date", now}};
    }
    if (!entry.contains("sent") || !entry["sent"].is_array()) {
        entry["sent"] = json::array();
    }
    // This is a reference into the record: what the caller appends is saved with the character.
    return entry["sent"];
}

// Adds the total to a base id: 3 friends give 2200000 + 20 * 3 = 2200060. With no friends nothing
// is credited and the reply's item is null.
json palReward(Character& character, std::size_t friends)
{
    if (friends == 0) {
        return nullptr;
    }
    std::int64_t id = 2200000 + GiftRequests::PAL_PER_FRIEND * static_cast<std::int64_t>(friends);
    character.credit(id);
    // A bare pal-point id: the game tells the player the amount instead of showing a reward list.
    return id;
}

} // namespace

void GiftRequests::addRoutes(Router& router)
{
    router.add({"character/request", Router::Arg::None, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) { return send(call); }});
}

// The first bad id fails the whole request, and callers run this before they change the record.
// Repeats are dropped after the cap is passed on, so [7, 9, 7] gives [7, 9].
std::vector<std::int64_t> GiftRequests::players(const Call& call)
{
    std::vector<std::int64_t> ids;
    for (const auto& entry : call.body.array("friends", MAX_RECIPIENTS)) {
        std::int64_t id = Body::asInteger(entry, "friends");
        if (id == call.accountId || !_context.characters.active(id)) {
            throw CallError("unknown player >> " + std::to_string(id));
        }
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Sends one mail per id and nothing for an empty list. It does not look for earlier gifts, so
// callers filter the ids first.
void GiftRequests::deliver(const Character& sender, const std::vector<std::int64_t>& to, std::int64_t gift,
                           const char* what, std::int64_t now)
{
    std::string name = JsonRead::textAt(sender.record(), "name");
    for (auto id : to) {
        _context.mail.send(id, Mailbox::PRIVATE, "A gift from " + name, name + " sent you " + what + ".",
                           sender.id(), {gift}, now);
    }
}

json GiftRequests::send(Call& call)
{
    std::int64_t type = call.body.integer("type");
    Character character = _context.characters.require(call.accountId);
    json& record = character.record();
    json item = nullptr;
    json sent = json::array();

    if (type == INVITATION) {
        json& invited = todaysList(record["invite"], call.now);
        for (const auto& uid : call.body.array("friends", MAX_RECIPIENTS)) {
            if (!uid.is_string() || !SocialProvider::validUid(uid.get<std::string>())) {
                throw CallError("friends must be social network ids");
            }
            // Each id is listed at once, so repeats within one request count once too: with A
            // listed, [A, B, B] sends only B and earns 2200020.
            if (!listed(invited, uid)) {
                invited.push_back(uid);
                sent.push_back(uid);
            }
        }
        item = palReward(character, sent.size());
    } else if (type == PAL_GIFT) {
        auto ids = players(call);
        json& asked = todaysList(record["request"], call.now);
        std::vector<std::int64_t> fresh;
        for (auto id : ids) {
            if (!listed(asked, id)) {
                asked.push_back(id);
                fresh.push_back(id);
            }
        }
        // Each friend's mail carries the fixed 20 points, while the sender's own reward below
        // grows with the number of new friends.
        deliver(character, fresh, 2200000 + PAL_PER_FRIEND, "pal points", call.now);
        character.advanceTask(GIFT_TASK, static_cast<std::int64_t>(fresh.size()));
        item = palReward(character, fresh.size());
        sent = fresh;
    } else if (type == RESURRECTION_STONE) {
        auto ids = players(call);
        if (!record["lv_up_request"].is_array()) {
            record["lv_up_request"] = json::array();
        }
        // This list has no date, so unlike the pal gifts it does not start again with a new day.
        json& asked = record["lv_up_request"];
        std::vector<std::int64_t> fresh;
        for (auto id : ids) {
            if (!listed(asked, id)) {
                fresh.push_back(id);
            }
        }
        // New ids are counted before any is stored: with 2 listed, one listed and one new friend
        // pass (3), but two new ones are refused (4).
        if (asked.size() + fresh.size() > STONES_PER_LEVEL) {
            throw CallError("resurrection stones go to three friends per level");
        }
        for (auto id : fresh) {
            asked.push_back(id);
        }
        // The request type doubles as the id of the attached item. The sender gets no reward here,
        // so item stays null.
        deliver(character, fresh, RESURRECTION_STONE, "a Resurrection Stone", call.now);
        character.advanceTask(GIFT_TASK, static_cast<std::int64_t>(fresh.size()));
        sent = fresh;
    } else if (type == FRIENDSHIP_SCROLL) {
        auto ids = players(call);
        if (JsonRead::intAt(record, "gift") != 0) {
            throw CallError("the friendship scroll has been sent already");
        }
        if (character.level() < SCROLL_LEVEL) {
            throw CallError("the friendship scroll can be sent from level 15");
        }
        // Repeats are already gone, so [7, 7] counts as one friend.
        if (ids.size() != 1) {
            throw CallError("the friendship scroll goes to one friend");
        }
        record["gift"] = 1;
        deliver(character, ids, FRIENDSHIP_SCROLL, "a Friendship Scroll", call.now);
        character.advanceTask(GIFT_TASK, 1);
        sent = ids;
    } else if (type == REFERRAL) {
        auto ids = players(call);
        if (JsonRead::intAt(record, "referral") != 0) {
            throw CallError("the referral has been sent already");
        }
        if (ids.size() != 1) {
            throw CallError("a referral names one player");
        }
        record["referral"] = 1;
        std::string name = JsonRead::textAt(record, "name");
        _context.mail.send(ids.front(), Mailbox::PRIVATE, "Thanks for bringing a friend",
                           name + " named you as the friend who brought them here.", call.accountId,
                           {FRIENDSHIP_SCROLL}, call.now);
        // Both sides gain a scroll: the named player by mail, the sender directly.
        item = character.credit(FRIENDSHIP_SCROLL);
        sent = ids;
    } else {
        throw CallError("unknown request type >> " + std::to_string(type));
    }
    _context.characters.save(character, call.now);
    // A request or invite list that was never started comes back as null.
    return {{"item", item}, {"sent", sent}, {"request", record["request"]}, {"invite", record["invite"]}};
}

} // namespace server
