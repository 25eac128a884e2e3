/*
 * Serves the arena routes using the rules in ArenaRules, the stored characters and the
 * arena_fights table. A challenge draws a random opponent and records the open fight; the reward
 * call later reads that row back, so opponent and league come from the server's record and the
 * client reports only won or lost. Recruiting a helper and claiming a reward are separate
 * exchanges, paid with pal points and with materials. Handlers change a character in memory, and
 * nothing lasts until it is saved, so a refusal thrown before the save leaves the stored character
 * as it was.
 */
#include "ArenaCalls.h"

#include "ArenaRules.h"
#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Database.h"
#include "JsonRead.h"
#include "Materials.h"
#include "RandomSource.h"
#include "Router.h"
#include "ServerContext.h"
#include "Statement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace server {

using nlohmann::json;

namespace {

// Changes only the record passed in; the caller must save the character that owns it.
void addToCounter(json& arena, const char* counter, std::int64_t amount)
{
    arena[counter] = JsonRead::intAt(arena, counter) + amount;
}

} // namespace

ArenaCalls::ArenaCalls(ServerContext& context) : _context(context), _leaderboard(context.db) {}

void ArenaCalls::addRoutes(Router& router)
{
    using R = Router;
    auto add = [&](const char* path, R::Arg arg, R::Effect effect, json (ArenaCalls::*method)(Call&)) {
        // The handler keeps a plain pointer to this object, so the ArenaCalls must outlive the
        // routes it adds.
        router.add({path, arg, R::Access::Player, effect,
                    [this, method](Call& call) { return (this->*method)(call); }});
    };
    add("arena/challenge", R::Arg::None, R::Effect::Write, &ArenaCalls::challenge);
    add("arena/reward", R::Arg::None, R::Effect::Write, &ArenaCalls::reward);
    add("arena/helper", R::Arg::None, R::Effect::Write, &ArenaCalls::helper);
    add("arena/top", R::Arg::None, R::Effect::Read, &ArenaCalls::top);
    // The part after the last slash reaches claim() as text in call.arg.
    add("arena/claim/", R::Arg::Digits, R::Effect::Write, &ArenaCalls::claim);
    router.add({"arena/claim/list", R::Arg::None, R::Access::Player, R::Effect::Read, [this](Call&) {
                    return json{{"list", ArenaRules(_context.data.arena()).claims()}};
                }});
}

// Two saves are needed: rankOf() gets only the id and so works from stored data, which must
// already hold the new badge count. The second save then stores the rank itself.
void ArenaCalls::saveWithRank(Character& character, std::int64_t now)
{
    _context.characters.save(character, now);
    character.arena()["rank"] = _leaderboard.rankOf(character.id());
    _context.characters.save(character, now);
}

// Every check runs before stamina is spent, and the spending is stored only by the save at the
// end, after the opponent is loaded and the fight is recorded.
json ArenaCalls::challenge(Call& call)
{
    ArenaRules rules(_context.data.arena());
    std::int64_t league = call.body.integer("challenge");
    if (league == ArenaRules::FRIEND_LEAGUE) {
        throw CallError("a friend fight needs no opponent from the server");
    }
    const json* row = rules.league(league);
    if (!row) {
        throw CallError("no such league >> " + std::to_string(league));
    }
    Character character = _context.characters.require(call.accountId);
    if (character.level() < rules.minLevel()) {
        throw CallError("the arena opens at level " + std::to_string(rules.minLevel()));
    }
    // Checked before the fight because a win credits a treasure in reward().
    if (character.bagFull()) {
        throw CallError("the bag is full");
    }
    std::vector<std::int64_t> pool;
    // A character whose arena record names no league counts as league 0, so it can be drawn there.
    // The fixed order makes the opponent depend only on the pool and the number drawn.
    auto stmt =
        _context.db.prepare("SELECT account_id FROM characters WHERE account_id != :account AND "
                            "IFNULL(json_extract(arena, '$.league'), 0) = :league ORDER BY account_id");
    stmt.bind(":account", call.accountId).bind(":league", league);
    while (stmt.step()) {
        pool.push_back(stmt.columnInt(0));
    }
    // An empty pool has to stop here: the draw below would otherwise ask for a number from 0 to
    // -1.
    if (pool.empty()) {
        throw CallError("no opponent in this league now");
    }
    character.spendStamina(JsonRead::intAt(*row, "stamina"), call.now);
    // Both ends of the range can be drawn: a pool of 3 gives an index from 0 to 2.
    std::int64_t opponentId =
        pool[static_cast<std::size_t>(_context.random.uniform(0, static_cast<int>(pool.size()) - 1))];
    Character opponent = _context.characters.require(opponentId);
    // One fight at a time: a new draw replaces a fight that was never reported.
    _context.db
        .prepare("INSERT OR REPLACE INTO arena_fights (account_id, opponent_id, league, started_at) "
                 "VALUES (:account, :opponent, :league, :now)")
        .bind(":account", call.accountId)
        .bind(":opponent", opponentId)
        .bind(":league", league)
        .bind(":now", call.now)
        .run();
    _context.characters.save(character, call.now);
    return {{"character", opponent.publicRecord()}, {"extra", {{"arenaRecord", opponent.arena()}}}};
}

// Closes the fight that challenge() opened, pays the attacker and updates the counters of both
// players. Without an open fight only a loss is accepted, and it changes no badge points.
json ArenaCalls::reward(Call& call)
{
    std::int64_t win = call.body.integer("win");
    if (win != 0 && win != 1) {
        throw CallError("win is 1 (won) or 0 (lost)");
    }
    bool open = false;
    std::int64_t opponentId = 0;
    std::int64_t league = 0;
    {
        // The inner block destroys the statement before the row it read is deleted further down.
        auto fight =
            _context.db.prepare("SELECT opponent_id, league FROM arena_fights WHERE account_id = :account");
        fight.bind(":account", call.accountId);
        open = fight.step();
        opponentId = open ? fight.columnInt(0) : 0;
        league = open ? fight.columnInt(1) : 0;
    }
    if (!open && win == 1) {
        throw CallError("no arena fight to report");
    }
    Character character = _context.characters.require(call.accountId);
    // A reference into the character's own record, so what is written through it is stored by
    // saveWithRank().
    json& arena = character.arena();
    json rewards = json::array();
    std::int64_t badge = JsonRead::intAt(arena, "badge");
    std::int64_t change = 0;
    if (open) {
        ArenaRules rules(_context.data.arena());
        const json* row = rules.league(league);
        // Removing the row makes a fight pay once: a second report of a win finds no open fight
        // and is refused.
        _context.db.prepare("DELETE FROM arena_fights WHERE account_id = :account")
            .bind(":account", call.accountId)
            .run();
        if (win == 1) {
            change = JsonRead::intAt(*row, "badgeWin");
            std::int64_t gold = JsonRead::intAt(*row, "gold");
            if (gold > 0) {
                // Gold is credited as one number, 1100000 plus the amount, so 250 gold is passed
                // as 1100250.
                rewards.push_back(character.credit(1100000 + gold));
            }
            const json& treasure = (*row)["treasure"];
            // One entry of the league's treasure list is picked at random, so the list must not be
            // empty.
            rewards.push_back(character.credit(JsonRead::toInt(treasure[static_cast<std::size_t>(
                _context.random.uniform(0, static_cast<int>(treasure.size()) - 1))])));
        } else {
            // The loss is capped at the badges held, so the total can't drop below zero through
            // it: with badgeLoss 10 and 4 badges the change is -4.
            change = -std::min(JsonRead::intAt(*row, "badgeLoss"), badge);
        }
        // The opponent may no longer load, and the attacker's result still counts then. The
        // attacker's win is the opponent's lost defence; the opponent's badge points stay as they
        // are.
        if (auto opponent = _context.characters.load(opponentId)) {
            addToCounter(opponent->arena(), win == 1 ? "defendLost" : "defendWon", 1);
            _context.characters.saveOther(*opponent);
        }
    }
    // A loss with no fight open (a forfeited friend fight) counts as a lost attack without badge
    // points, as the game counts it.
    addToCounter(arena, win == 1 ? "attackWon" : "attackLost", 1);
    arena["badge"] = badge + change;
    // The league follows the new total, so a win can move the player up and a loss can move them
    // down.
    arena["league"] = ArenaRules(_context.data.arena()).leagueFor(badge + change);
    saveWithRank(character, call.now);
    return {{"rewards", rewards}, {"badge", change}, {"arenaRecord", character.arena()}};
}

// The client sends the price it showed the player, and the deal is made only if that is still the
// price. Otherwise nothing is spent or saved.
json ArenaCalls::helper(Call& call)
{
    std::int64_t helperId = call.body.integer("fid");
    std::int64_t offered = call.body.integer("pal");
    if (helperId == call.accountId) {
        throw CallError("a player cannot be their own helper");
    }
    auto chosen = _context.characters.load(helperId);
    if (!chosen) {
        throw CallError("no such player >> " + std::to_string(helperId));
    }
    Character character = _context.characters.require(call.accountId);
    std::int64_t current = JsonRead::intAt(character.arena(), "helper");
    if (current == helperId) {
        throw CallError("this player is the helper already");
    }
    // The price depends on how often the chosen player was recruited, so another player's
    // recruiting can change it between two calls.
    std::int64_t price =
        ArenaRules(_context.data.arena()).helperPrice(JsonRead::intAt(chosen->arena(), "totalRecruit"));
    if (offered != price) {
        // The price moved since the player saw it: they are asked again with this one.
        return {{"result", 0}, {"palRequired", price}, {"helper", current}};
    }
    // Paying comes before both saves, so a refusal here leaves both stored characters unchanged.
    character.spendPal(price);
    character.arena()["helper"] = helperId;
    addToCounter(chosen->arena(), "totalRecruit", 1);
    _context.characters.saveOther(*chosen);
    _context.characters.save(character, call.now);
    return {{"result", 1}, {"palRequired", price}, {"helper", helperId}};
}

json ArenaCalls::top(Call& call)
{
    Leaderboard::Board board = _leaderboard.board(call.accountId);
    // The rank just computed is also stored in the arena record, so the two agree. A player whose
    // character does not load still gets the board.
    if (auto character = _context.characters.load(call.accountId)) {
        character->arena()["rank"] = board.rank;
        _context.characters.save(*character, call.now);
    }
    return {{"rank", board.rank}, {"top", board.top}};
}

json ArenaCalls::claim(Call& call)
{
    // Wrapping the path text as a JSON string applies the same integer rules as for body fields. A
    // failure here is outside the try block, so it is an error and not a status -1 answer.
    std::int64_t itemId = Body::asInteger(json(call.arg), "item");
    // Its length is the offer's to judge: a list that is not the offer's materials is refused below.
    const json& named = call.body.array("remove", std::numeric_limits<std::size_t>::max());
    Character character = _context.characters.require(call.accountId);
    // A claim the offers or the bag refuse is an answer the game acts on (it puts the materials
    // it took back), not a failed call; a malformed body stays an error.
    json item;
    try {
        const json* offer = nullptr;
        // The search does not stop at a match, so of two offers with the same itemId the later one
        // counts. The temporary ArenaRules only refers to the arena table, so the offer is not
        // tied to its lifetime.
        for (const auto& entry : ArenaRules(_context.data.arena()).claims()) {
            if (JsonRead::intAt(entry, "itemId") == itemId) {
                offer = &entry;
            }
        }
        if (!offer) {
            throw CallError("no such arena reward >> " + std::to_string(itemId));
        }
        auto required = JsonRead::intList(JsonRead::textAt(*offer, "material"));
        // If adding the reward is refused after the materials were taken, only the character in
        // memory has lost them, because the catch returns before the save.
        Materials::take(character, named, required);
        item = character.addItem(itemId);
    } catch (const CallError& refusal) {
        return {{"status", -1}, {"message", refusal.what()}};
    }
    _context.characters.save(character, call.now);
    return {{"status", 1}, {"item", item}};
}

} // namespace server
