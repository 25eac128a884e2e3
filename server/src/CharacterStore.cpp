/*
 * Keeps player characters in database rows: JSON text for the record, the arena and the open
 * quest, plain columns for counters and times, and jade in the accounts table. Reads join the two
 * tables and rebuild a Character through one row reader, while friend records are built from the
 * smaller card column. A new character is put together in memory, given a bare row, and then saved
 * through the same write path as later changes. That path only updates, so the row must exist
 * before a save can store anything.
 */
#include "CharacterStore.h"

#include "CallError.h"
#include "DataSets.h"
#include "Database.h"
#include "JsonRead.h"
#include "LevelCurves.h"
#include "Statement.h"

namespace server {

using nlohmann::json;

namespace {

// readRow picks these columns by position, from 0 (account_id) to 8 (social_uid), so a change of
// order must be made there too. The trailing space lets callers append their WHERE clause
// directly.
const char* SELECT_CHARACTER =
    "SELECT c.account_id, c.record, c.arena, c.stamina_at, c.next_u, c.open_quest, a.jade, "
    "c.updated_at, a.social_uid FROM characters c JOIN accounts a ON a.id = c.account_id ";

// friendRecordOf reads these by position: card is 1, updated_at 3 and social_uid 4, unlike the
// numbering of the full select.
const char* SELECT_CARD =
    "SELECT c.account_id, c.card, c.arena, c.updated_at, a.social_uid FROM characters c "
    "JOIN accounts a ON a.id = c.account_id ";

json parseStored(const std::string& text)
{
    // The false argument makes the parser return a discarded value instead of throwing its own
    // exception. Empty text ends up there as well, so a damaged column stops the load rather than
    // passing for an empty character.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        throw std::runtime_error("CharacterStore :: stored record does not parse");
    }
    return value;
}

// Needs a statement already stepped onto a row. A NULL open_quest becomes a JSON null, which write
// turns back into NULL, so having no quest survives a load and save.
CharacterStore::Active readRow(Statement& stmt)
{
    Character character(stmt.columnInt(0), parseStored(stmt.columnText(1)), parseStored(stmt.columnText(2)),
                        stmt.columnInt(3), stmt.columnInt(4),
                        stmt.columnIsNull(5) ? json(nullptr) : parseStored(stmt.columnText(5)),
                        stmt.columnInt(6));
    std::optional<std::string> uid;
    if (!stmt.columnIsNull(8)) {
        uid = stmt.columnText(8);
    }
    return {std::move(character), stmt.columnInt(7), uid};
}

// The zeros and the null stand in for stamina time, next_u, open quest and jade, which the card
// select does not fetch. The Character built here lives only for this call and must not reach
// write, which would store those values over the real ones.
json friendRecordOf(Statement& stmt)
{
    // The card holds every field a friend record reads, so a character made of it answers alike.
    Character card(stmt.columnInt(0), parseStored(stmt.columnText(1)), parseStored(stmt.columnText(2)), 0, 0,
                   nullptr, 0);
    std::optional<std::string> uid;
    if (!stmt.columnIsNull(4)) {
        uid = stmt.columnText(4);
    }
    return card.friendRecord(stmt.columnInt(3), uid);
}

} // namespace

std::optional<Character> CharacterStore::load(std::int64_t accountId)
{
    auto found = active(accountId);
    if (!found) {
        return std::nullopt;
    }
    // The character is a member of the optional's content, so without the explicit move it would
    // be copied, JSON and all.
    return std::move(found->character);
}

std::optional<CharacterStore::Active> CharacterStore::active(std::int64_t accountId)
{
    auto stmt = _db.prepare(std::string(SELECT_CHARACTER) + "WHERE c.account_id = :account");
    stmt.bind(":account", accountId);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return readRow(stmt);
}

Character CharacterStore::require(std::int64_t accountId)
{
    auto character = load(accountId);
    if (!character) {
        throw CallError("no character on this account");
    }
    return std::move(*character);
}

Character CharacterStore::create(std::int64_t accountId, const std::string& name, std::int64_t now)
{
    const json& starter = _data.starter();
    auto jadeStmt = _db.prepare("SELECT jade FROM accounts WHERE id = :account");
    jadeStmt.bind(":account", accountId);
    // An account id with no row gives a balance of 0 here instead of an error.
    std::int64_t jade = jadeStmt.step() ? jadeStmt.columnInt(0) : 0;

    // One starter list fills skill, inv_skill and the skill entry of each equipment set, so all of
    // them agree at the start.
    json skills = JsonRead::arrayAt(starter, "skill");
    json record = {
        {"id", accountId},
        {"name", name},
        {"level", 1},
        {"xp", 0},
        {"gold", JsonRead::intAt(starter, "gold")},
        {"pal", JsonRead::intAt(starter, "pal")},
        {"inv", json::array()},
        {"inv_size", JsonRead::intAt(starter, "inv_size", 30)},
        {"skill", skills},
        {"inv_skill", skills},
        {"guardian", json::array()},
        {"curEquipSet", 0},
        {"completed", json::array()},
        {"attempt", {{"quest", json::array()}, {"date", now}}},
        {"quest", nullptr},
        {"request", {{"sent", json::array()}, {"date", 0}}},
        {"invite", {{"sent", json::array()}, {"date", 0}}},
        {"tasks", json::array()},
        {"lv_up_request", json::array()},
        {"gift", 0},
        {"referral", 0},
        {"frd", {{"date", now}, {"used", json::array()}}},
        {"free_chest", {{"hr3", {{"next", now}, {"draw", 1}}}, {"hr36", {{"next", now}, {"draw", 1}}}}}};
    // Gives tasks 1 to 5 stage values s = 1; only type 1 starts with v = 1, so the list begins
    // {t:1, s:1, v:1}, {t:2, s:1, v:0}.
    for (int type = 1; type <= 5; ++type) {
        record["tasks"].push_back({{"t", type}, {"s", 1}, {"v", type == 1 ? 1 : 0}});
    }
    Character character(accountId, std::move(record),
                        json{{"badge", 0},
                             {"attackWon", 0},
                             {"attackLost", 0},
                             {"defendWon", 0},
                             {"defendLost", 0},
                             {"helper", 0},
                             {"totalRecruit", 0},
                             {"rank", 0},
                             {"league", 0}},
                        now, 1, nullptr, jade);
    // Each slot stores what addItem returns for the starter id. This has to come before the sets
    // are built, because their keys are made from the id and u of these worn items.
    for (const char* slot : {"weapon", "clothing", "head"}) {
        character.record()[slot] = character.addItem(JsonRead::intAt(starter, slot));
    }
    for (const auto& id : JsonRead::arrayAt(starter, "inv")) {
        character.addItem(JsonRead::toInt(id));
    }
    json sets = json::array();
    // Fills five identical sets from the worn gear, so whichever index curEquipSet takes from 0 to
    // 4 finds a complete entry.
    for (int i = 0; i < 5; ++i) {
        sets.push_back({{"weapon", Character::keyOf(JsonRead::intAt(character.record()["weapon"], "id"),
                                                    JsonRead::textAt(character.record()["weapon"], "u"))},
                        {"clothing", Character::keyOf(JsonRead::intAt(character.record()["clothing"], "id"),
                                                      JsonRead::textAt(character.record()["clothing"], "u"))},
                        {"head", Character::keyOf(JsonRead::intAt(character.record()["head"], "id"),
                                                  JsonRead::textAt(character.record()["head"], "u"))},
                        {"skill", skills},
                        {"guardian", json::array()}});
    }
    character.record()["equipSets"] = std::move(sets);
    character.fillStamina(now);

    // The row goes in with empty JSON objects because write is an UPDATE and would match nothing
    // without it. The save that follows replaces them with the real record, arena and next_u.
    _db.prepare(
           "INSERT INTO characters (account_id, record, arena, stamina_at, next_u, open_quest, updated_at) "
           "VALUES (:account, '{}', '{}', :now, 1, NULL, :now)")
        .bind(":account", accountId)
        .bind(":now", now)
        .run();
    save(character, now);
    return character;
}

void CharacterStore::save(const Character& character, std::int64_t now)
{
    write(character, now);
}

// Passing no time is what separates this from save; both write the same character columns and
// jade.
void CharacterStore::saveOther(const Character& character)
{
    write(character, std::nullopt);
}

// The comparisons use IS NOT because a plain inequality with NULL yields NULL, not true: a row
// whose open_quest is NULL would then not count as changed when a quest is opened. A column added
// to the SET list also needs its own comparison, or a change in it alone would not be written.
void CharacterStore::write(const Character& character, std::optional<std::int64_t> activeAt)
{
    // Left empty when there is no quest, so that the column holds NULL and not the JSON text
    // "null".
    std::optional<std::string> openQuest;
    if (!character.openQuest().is_null()) {
        openQuest = character.openQuest().dump();
    }
    // Only a row that differs is written: a call that changed nothing leaves the file (and its sync)
    // alone.
    auto update = _db.prepare(
        "UPDATE characters SET record = :record, arena = :arena, stamina_at = :stamina, next_u = :next, "
        "open_quest = :quest, updated_at = IFNULL(:now, updated_at) WHERE account_id = :account AND "
        "(record IS NOT :record OR arena IS NOT :arena OR stamina_at IS NOT :stamina OR next_u IS NOT :next "
        "OR open_quest IS NOT :quest OR updated_at IS NOT IFNULL(:now, updated_at))");
    update.bind(":record", character.record().dump())
        .bind(":arena", character.arena().dump())
        .bind(":stamina", character.staminaAt())
        .bind(":next", character.nextU())
        .bind(":quest", openQuest)
        .bind(":account", character.id());
    // With NULL bound, IFNULL falls back to the stored updated_at both in the assignment and in
    // the comparison, so the time neither changes nor causes a write. With a time bound, a new
    // value alone is enough to write the row.
    if (activeAt) {
        update.bind(":now", *activeAt);
    } else {
        update.bindNull(":now");
    }
    update.run();
    // Jade belongs to the account row, so it needs its own statement. The character's whole
    // balance is stored, not a difference, and replaces whatever the row held.
    _db.prepare("UPDATE accounts SET jade = :jade WHERE id = :account AND jade IS NOT :jade")
        .bind(":jade", character.jade())
        .bind(":account", character.id())
        .run();
}

bool CharacterStore::isBot(std::int64_t accountId)
{
    auto stmt = _db.prepare("SELECT 1 FROM bots WHERE account_id = :account");
    stmt.bind(":account", accountId);
    return stmt.step();
}

std::optional<json> CharacterStore::friendRecord(std::int64_t accountId)
{
    auto stmt = _db.prepare(std::string(SELECT_CARD) + "WHERE c.account_id = :account");
    stmt.bind(":account", accountId);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return friendRecordOf(stmt);
}

std::vector<json> CharacterStore::recentFriendRecords(std::int64_t accountId, int limit)
{
    // The account id breaks ties between equal activity times, which keeps the order stable from
    // one call to the next. The asking account is left out along with the bots.
    auto stmt = _db.prepare(std::string(SELECT_CARD) +
                            "WHERE c.account_id != :account AND c.account_id NOT IN (SELECT account_id FROM "
                            "bots) ORDER BY c.updated_at DESC, c.account_id DESC LIMIT :limit");
    stmt.bind(":account", accountId).bind(":limit", limit);
    std::vector<json> result;
    while (stmt.step()) {
        result.push_back(friendRecordOf(stmt));
    }
    return result;
}

} // namespace server
