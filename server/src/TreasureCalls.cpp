/*
 * Serves two kinds of prize draw, both registered as player calls that write. Each loads the
 * caller's character, settles whether the draw is allowed, picks an id from a prize list in the
 * static data and adds it to the bag. The character is saved only near the end, so an exception
 * during the checks or the payment leaves the save unreached. Box prices in jade pass through the
 * offers of the login data first.
 */
#include "TreasureCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "JsonRead.h"
#include "RandomSource.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace server {

using nlohmann::json;

void TreasureCalls::addRoutes(Router& router)
{
    router.add({"character/draw/", Router::Arg::Word, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) { return drawBox(call); }});
    router.add({"character/freechest/draw", Router::Arg::None, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) { return drawChest(call); }});
}

std::int64_t TreasureCalls::pickPrize(const json& prizes)
{
    // The list is picked from by index, so an id that appears twice takes up two of the indexes.
    return JsonRead::toInt(
        prizes[static_cast<std::size_t>(_context.random.uniform(0, static_cast<int>(prizes.size()) - 1))]);
}

std::int64_t TreasureCalls::jadePrice(const std::string& boxId, std::int64_t jade, std::int64_t now) const
{
    // The time-limited offers the login reply announces ("payment"), read as the game reads them:
    // the last one open now wins, and a discount that would make the box free is none.
    std::int64_t discount = 0;
    const json& login = _context.data.login();
    for (const json& offer : JsonRead::arrayAt(login, "payment")) {
        if (!offer.is_object() || JsonRead::textAt(offer, "id") != boxId) {
            continue;
        }
        // The start second counts as open and the end second does not. There is no break: a later
        // open offer overwrites an earlier one, even with a discount of 0.
        if (now >= JsonRead::intAt(offer, "start") && now < JsonRead::intAt(offer, "end")) {
            discount = std::max<std::int64_t>(0, JsonRead::intAt(offer, "discount"));
        }
    }
    // With a price of 100, a discount of 30 gives 70, but a discount of 100 or more leaves 100.
    return discount > 0 && discount < jade ? jade - discount : jade;
}

json TreasureCalls::drawBox(Call& call)
{
    const json& boxes = _context.data.treasure()["boxes"];
    if (!boxes.contains(call.arg)) {
        throw CallError("no such treasure box >> " + call.arg);
    }
    const json& box = boxes[call.arg];
    std::optional<ItemRef> paidWith;
    if (call.body.has("remove")) {
        paidWith = Character::refOf(call.body.object("remove"), "remove");
        // The accepted item is the box's "ticket", or its "item" when it has no ticket. A result
        // of 0 means the box takes no item at all, so any offered one is refused.
        std::int64_t ticket = JsonRead::intAt(box, "ticket", JsonRead::intAt(box, "item"));
        if (ticket == 0 || paidWith->id != ticket) {
            throw CallError("this box is not paid with that item");
        }
    }
    Character character = _context.characters.require(call.accountId);
    // An offered item takes precedence over the currencies, so a ticket also opens a box priced in
    // pal or jade. Without one, an item-only box is refused, then a "pal" price is preferred to
    // jade.
    if (paidWith) {
        character.takeItem(*paidWith);
    } else if (JsonRead::intAt(box, "item") != 0) {
        throw CallError("this box is paid with an item");
    } else if (box.contains("pal")) {
        character.spendPal(JsonRead::intAt(box, "pal"));
    } else {
        character.spendJade(jadePrice(call.arg, JsonRead::intAt(box, "jade"), call.now));
    }
    json prize = character.addItem(pickPrize(box["prizes"]));
    // The balances are read after the payment, so the reply shows what is left.
    json reply = {{"draw", prize}, {"jade", character.jade()}, {"pal", character.pal()}};
    _context.characters.save(character, call.now);
    return reply;
}

json TreasureCalls::drawChest(Call& call)
{
    std::string chest = call.body.text("chestType", 8);
    const json& chests = _context.data.treasure()["chests"];
    // Checking the name here keeps caller text from becoming a key in the record or the chest data
    // below.
    if (chest != "hr3" && chest != "hr36") {
        throw CallError("no such chest >> " + chest);
    }
    Character character = _context.characters.require(call.accountId);
    json reply = {{"status", 0}};
    json state = character.ownRecord(call.now)["free_chest"];
    // A chest that is not ready is no error: the reply keeps status 0, carries no item and still
    // reports the chest state.
    if (JsonRead::intAt(state[chest], "draw") > 0) {
        // The wait runs from this draw: 3 hours would set the next one 10800 seconds after now.
        character.record()["free_chest"][chest]["next"] =
            call.now + JsonRead::intAt(chests[chest], "hours") * 3600;
        reply["status"] = 1;
        reply["item"] = character.addItem(pickPrize(chests[chest]["prizes"]));
    }
    // The record is read again because the state fetched above predates the new "next" time.
    reply["free_chest"] = character.ownRecord(call.now)["free_chest"];
    _context.characters.save(character, call.now);
    return reply;
}

} // namespace server
