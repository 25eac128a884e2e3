#include "Schema.h"

#include "Database.h"

namespace server {

void Schema::apply(Database& db)
{
    db.exec("PRAGMA journal_mode = WAL;");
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
CREATE TABLE IF NOT EXISTS characters (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    record TEXT NOT NULL,
    arena TEXT NOT NULL,
    stamina_at INTEGER NOT NULL,
    next_u INTEGER NOT NULL,
    open_quest TEXT,
    updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS characters_by_activity ON characters(updated_at);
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
)SQL");
}

} // namespace server
