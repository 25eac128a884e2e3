/*
 * Brings a database to the table layout the server uses, whether the file is new or already
 * filled. Plain tables are created when absent; the characters table is then checked for its card
 * column and rebuilt if it lacks one. The order matters at the end, because the index on
 * characters has to be made after a possible rebuild.
 */
#include "Schema.h"

#include "Database.h"
#include "Statement.h"

#include <string>

namespace server {

namespace {

// The characters table under the given name. Its card column is what other players see of a
// character (friend lists, quest allies), kept by SQLite from the record on every write, so that
// listing players reads a few small fields instead of whole records.
std::string charactersTable(const std::string& name)
{
    // Each field is passed through json() so that json_object() nests it as JSON instead of
    // quoting it as a string. A field absent from the record becomes null in the card, while a
    // record that is not valid JSON makes the write fail.
    return "CREATE TABLE IF NOT EXISTS " + name + R"SQL( (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    record TEXT NOT NULL,
    arena TEXT NOT NULL,
    stamina_at INTEGER NOT NULL,
    next_u INTEGER NOT NULL,
    open_quest TEXT,
    updated_at INTEGER NOT NULL,
    card TEXT GENERATED ALWAYS AS (json_object(
        'name', json(record -> '$.name'), 'level', json(record -> '$.level'),
        'xp', json(record -> '$.xp'), 'skill', json(record -> '$.skill'),
        'weapon', json(record -> '$.weapon'), 'clothing', json(record -> '$.clothing'),
        'head', json(record -> '$.head'), 'back', json(record -> '$.back'))) STORED
);
)SQL";
}

// Uses table_xinfo because table_info leaves generated columns out; with that one, card would seem
// to be missing each time and the table would be rebuilt on every start.
bool hasColumn(Database& db, const char* table, const char* column)
{
    auto stmt = db.prepare("SELECT 1 FROM pragma_table_xinfo(:table) WHERE name = :column");
    stmt.bind(":table", std::string(table)).bind(":column", std::string(column));
    return stmt.step();
}

// A state file from before the card column: SQLite adds stored generated columns only to a new
// table, so the rows move into one.
void addCards(Database& db)
{
    // Copy, drop and rename must succeed together: stopping after the drop would otherwise leave
    // no characters table under its own name. The insert leaves out card, since SQLite computes it
    // and refuses a value for it.
    Transaction transaction(db);
    db.exec(charactersTable("characters_new") + R"SQL(
INSERT INTO characters_new (account_id, record, arena, stamina_at, next_u, open_quest, updated_at)
    SELECT account_id, record, arena, stamina_at, next_u, open_quest, updated_at FROM characters;
DROP TABLE characters;
ALTER TABLE characters_new RENAME TO characters;
)SQL");
    transaction.commit();
}

} // namespace

void Schema::apply(Database& db)
{
    // Set outside a transaction, since SQLite cannot switch to or from WAL inside one.
    db.exec("PRAGMA journal_mode = WAL;");
    // IF NOT EXISTS lets this run on every start, but it leaves an existing table as it is: a
    // column added to a definition here reaches new files only, and older ones need a step such as
    // addCards(). The UNIQUE columns social_uid and email may be NULL in many rows, because SQLite
    // treats NULLs as distinct.
    db.exec(R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    jade INTEGER NOT NULL,
    social_uid TEXT UNIQUE,
    email TEXT UNIQUE,
    password_hash TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
CREATE TABLE IF NOT EXISTS friends (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    friend_id INTEGER NOT NULL REFERENCES accounts(id),
    PRIMARY KEY (account_id, friend_id)
);
CREATE TABLE IF NOT EXISTS replies (
    account_id INTEGER NOT NULL,
    request_id TEXT NOT NULL,
    path TEXT NOT NULL,
    reply TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, request_id)
);
CREATE INDEX IF NOT EXISTS replies_by_age ON replies(created_at);
CREATE TABLE IF NOT EXISTS bots (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    bot_key TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS mails (
    id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    type TEXT NOT NULL,
    title TEXT NOT NULL,
    message TEXT NOT NULL,
    sender INTEGER NOT NULL,
    attachment TEXT NOT NULL,
    read INTEGER NOT NULL,
    sent_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS mails_by_account ON mails(account_id);
CREATE TABLE IF NOT EXISTS arena_fights (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    opponent_id INTEGER NOT NULL REFERENCES accounts(id),
    league INTEGER NOT NULL,
    started_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS event_backings (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    team_id INTEGER NOT NULL,
    jade INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, team_id)
);
CREATE TABLE IF NOT EXISTS market_purchases (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    item_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    bought INTEGER NOT NULL,
    PRIMARY KEY (account_id, item_id, day)
);
)SQL");
    db.exec(charactersTable("characters"));
    // A table created just above already has the column, so only an older file is rebuilt.
    if (!hasColumn(db, "characters", "card")) {
        addCards(db);
    }
    // Dropping the old table also drops its indexes, so creating this one earlier would lose it in
    // a rebuild.
    db.exec("CREATE INDEX IF NOT EXISTS characters_by_activity ON characters(updated_at);");
}

} // namespace server
