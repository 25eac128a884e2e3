/*
 * Opens a SQLite file, runs SQL text and prepares single statements, turning SQLite errors into
 * SqlError with the reason and the path or SQL. Methods that need the connection fetch it through
 * checkedHandle(), which throws when none is held; inTransaction() answers false instead.
 */
#include "platform/db/Database.h"

#include <sqlite3.h>

namespace plat {

namespace {

std::string errorText(sqlite3* db, int code)
{
    // Without a connection there is no stored message, so the general text for the code is used.
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

} // namespace

void Database::Close::operator()(sqlite3* db) const
{
    // The _v2 form lets statements that are still alive finish before the connection goes.
    sqlite3_close_v2(db);
}

Database::Database(const std::string& path) : _path(path)
{
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a connection even when opening fails, so it is owned before the
    // result is checked and gets closed either way.
    _db.reset(raw);
    if (opened != SQLITE_OK) {
        // Copied before the reset, because the message belongs to the connection.
        const std::string what = errorText(raw, opened);
        _db.reset();
        throw SqlError("Database::open :: " + what + " >> " + path, opened);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Defensive mode refuses SQL that could deliberately corrupt the file, such as direct writes
    // to the schema table.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // SQLite reads the file lazily; reading the schema now makes a damaged or foreign file fail
    // here, naming the file, instead of at some later statement.
    char* message = nullptr;
    const int checked = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (checked != SQLITE_OK) {
        std::string what = message ? message : errorText(raw, checked);
        // SQLite allocated the message and must free it; null is allowed. The error code below has
        // to be read before the connection is closed.
        sqlite3_free(message);
        const int code = sqlite3_extended_errcode(raw);
        _db.reset();
        throw SqlError("Database::open :: " + what + " >> " + path, code);
    }
}

sqlite3* Database::checkedHandle(const char* method) const
{
    if (!_db) {
        throw SqlError(std::string("Database::") + method + " :: the database is closed >> " + _path,
                       SQLITE_MISUSE);
    }
    return _db.get();
}

void Database::exec(std::string_view sql)
{
    sqlite3* db = checkedHandle("exec");
    // sqlite3_exec reads up to a null character, which a string_view does not promise, hence the
    // copy.
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        std::string what = message ? message : errorText(db, result);
        sqlite3_free(message);
        throw SqlError("Database::exec :: " + what + " >> " + text, sqlite3_extended_errcode(db));
    }
}

Statement Database::prepare(std::string_view sql)
{
    sqlite3* db = checkedHandle("prepare");
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    if (result != SQLITE_OK) {
        throw SqlError("Database::prepare :: " + errorText(db, result) + " >> " + std::string(sql),
                       sqlite3_extended_errcode(db));
    }
    Statement statement(raw, std::string(sql));
    // Empty text or a lone comment compiles without an error but yields no statement.
    if (!raw) {
        throw SqlError("Database::prepare :: no statement in the text >> " + std::string(sql), SQLITE_MISUSE);
    }
    // A second statement after the first would silently never run.
    for (const char* rest = tail; rest && rest < sql.data() + sql.size(); ++rest) {
        // The tail starts just after the first statement, so "SELECT 1; " passes and "SELECT 1;
        // SELECT 2" stops at the second S. A comment after the statement is refused too.
        if (*rest != ' ' && *rest != '\t' && *rest != '\n' && *rest != '\r' && *rest != ';') {
            throw SqlError("Database::prepare :: more than one statement >> " + std::string(sql),
                           SQLITE_MISUSE);
        }
    }
    // SQLite numbers parameters from 1. A plain "?" has no name, and "?1", "@a" and "$a" begin
    // with another character, so all of these are refused.
    for (int i = 1; i <= sqlite3_bind_parameter_count(raw); ++i) {
        const char* name = sqlite3_bind_parameter_name(raw, i);
        if (!name || name[0] != ':') {
            throw SqlError("Database::prepare :: parameters must be named (\":name\") >> " + std::string(sql),
                           0);
        }
    }
    return statement;
}

std::int64_t Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(checkedHandle("lastInsertRowId"));
}

int Database::changes() const
{
    return sqlite3_changes(checkedHandle("changes"));
}

bool Database::inTransaction() const
{
    // SQLite turns autocommit off at BEGIN and on again at COMMIT or ROLLBACK, so 0 means a
    // transaction is open.
    return _db && sqlite3_get_autocommit(_db.get()) == 0;
}

} // namespace plat
