/*
 * Creates the players listed in the bots data as accounts with characters of their own. seed()
 * skips those the bots table already knows, so it can be run again; for a new one it makes the
 * account, the key row and a character, lets shape() fill it in, and saves it. shape() changes
 * only the character in memory and must place gear and guardians before it builds the equipment
 * sets, which refer to them by key.
 */
#include "BotPlayers.h"

#include "Accounts.h"
#include "ArenaRules.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Database.h"
#include "JsonRead.h"
#include "LevelCurves.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "Statement.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

using nlohmann::json;

void BotPlayers::seed(std::int64_t now)
{
    // One transaction covers the accounts, key rows and characters, committed together after the
    // last bot.
    Transaction transaction(_context.db);
    for (const auto& bot : JsonRead::arrayAt(_context.data.bots(), "bots")) {
        std::string name = JsonRead::textAt(bot, "name");
        // The name is the key: a renamed bot is created as a new one, and changed data for a known
        // name does not reach its character.
        auto known = _context.db.prepare("SELECT 1 FROM bots WHERE bot_key = :key");
        known.bind(":key", name);
        if (known.step()) {
            continue;
        }
        // A secret nobody is told: the account exists but cannot be signed in to.
        std::int64_t id = _accounts.createAccount(Secrets::randomToken(), now);
        _context.db.prepare("INSERT INTO bots (account_id, bot_key) VALUES (:account, :key)")
            .bind(":account", id)
            .bind(":key", name)
            .run();
        Character character = _context.characters.create(id, name, now);
        shape(character, bot, now);
        _context.characters.save(character, now);
    }
    transaction.commit();
}

void BotPlayers::shape(Character& character, const json& bot, std::int64_t now)
{
    json& record = character.record();
    int level = static_cast<int>(JsonRead::intAt(bot, "level", 1));
    record["level"] = level;
    record["xp"] = LevelCurves::levelToXp(level);
    record["gold"] = 100 * level;
    character.raiseTask(1, level);

    const char* slots[] = {"weapon", "clothing", "head"};
    const json& gear = JsonRead::arrayAt(bot, "gear");
    // The gear list must hold at least three ids in the order of slots: weapon, clothing, head.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        std::int64_t id = JsonRead::toInt(gear[slot]);
        json& worn = record[slots[slot]];
        if (JsonRead::intAt(worn, "id") != id) {
            // The old item has to be taken out first, because worn refers to the slot that the
            // next line overwrites. A slot already holding the wanted id is left alone.
            character.takeItem({JsonRead::intAt(worn, "id"), JsonRead::textAt(worn, "u")});
            record[slots[slot]] = character.addItem(id);
        }
    }
    json skills = JsonRead::arrayAt(bot, "skill");
    record["skill"] = skills;
    record["inv_skill"] = skills;

    json equipped = json::array();
    json guardianKeys = json::array();
    for (const auto& entry : JsonRead::arrayAt(bot, "guardian")) {
        std::int64_t id = JsonRead::toInt(entry);
        json copy = character.addItem(id);
        const json* data = _context.data.asset(id);
        // A guardian gets the bot's level up to its own maximum: level 30 with levelmax 20 gives
        // 20. The id must exist in the asset data.
        int guardianLevel = std::min<int>(level, static_cast<int>(JsonRead::intAt(*data, "levelmax", 1)));
        // What addItem() returned is a separate copy, so level and xp have to be set on the item
        // the character owns, found by id and "u".
        json* owned = character.findItem({id, JsonRead::textAt(copy, "u")});
        (*owned)["level"] = guardianLevel;
        (*owned)["xp"] = LevelCurves::guardianXp(JsonRead::intAt(*data, "xp"), guardianLevel);
        // The record lists guardians as id and "u", the equipment sets as keys, so both forms are
        // collected.
        equipped.push_back({{"id", id}, {"u", copy["u"]}});
        guardianKeys.push_back(Character::keyOf(id, JsonRead::textAt(copy, "u")));
    }
    record["guardian"] = equipped;

    json set = {{"skill", skills}, {"guardian", guardianKeys}};
    for (const char* slot : slots) {
        set[slot] =
            Character::keyOf(JsonRead::intAt(record[slot], "id"), JsonRead::textAt(record[slot], "u"));
    }
    // All five sets are equal, so switching between them changes nothing.
    record["equipSets"] = json::array({set, set, set, set, set});
    record["curEquipSet"] = 0;
    character.fillStamina(now);

    ArenaRules rules(_context.data.arena());
    json& arena = character.arena();
    for (const char* counter : {"badge", "attackWon", "attackLost", "defendWon", "defendLost"}) {
        arena[counter] = JsonRead::intAt(bot, counter);
    }
    // The league is worked out from the badge count and not read from the bot data, so the two
    // agree and challenge() finds the bot in the right league.
    arena["league"] = rules.leagueFor(JsonRead::intAt(bot, "badge"));
}

} // namespace server
