#include "Database.h"

#include "Statement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

void Database::Close::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

Database::Database(const std::string& file)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    _db.reset(raw);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
        throw std::runtime_error("Database::Database :: cannot open " + file + " >> " + message);
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(raw, 2000);
    exec("PRAGMA foreign_keys = ON;");
}

Database::~Database()
{
    // Every lent statement is back by now: they live inside calls, the database as long as the server.
    for (auto& [sql, shelf] : _shelves) {
        for (sqlite3_stmt* stmt : shelf) {
            sqlite3_finalize(stmt);
        }
    }
}

void Database::exec(const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_db.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("Database::exec :: failed >> " + message);
    }
}

Statement Database::prepare(const std::string& sql)
{
    std::lock_guard lock(_shelvesMutex);
    Statement::Shelf& shelf = _shelves[sql];
    if (!shelf.empty()) {
        sqlite3_stmt* stmt = shelf.back();
        shelf.pop_back();
        return Statement(*this, stmt, shelf);
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(_db.get(), sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error("Database::prepare :: cannot prepare >> " +
                                 std::string(sqlite3_errmsg(_db.get())));
    }
    return Statement(*this, raw, shelf);
}

void Database::giveBack(Statement::Shelf& shelf, sqlite3_stmt* stmt)
{
    // A reset statement holds no lock and no bound value: the next user starts clean.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::lock_guard lock(_shelvesMutex);
    shelf.push_back(stmt);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(_db.get());
}

Transaction::Transaction(Database& db) : _db(db)
{
    _db.prepare("BEGIN IMMEDIATE").run();
}

Transaction::~Transaction()
{
    if (!_done) {
        try {
            _db.prepare("ROLLBACK").run();
        } catch (...) {
            // A failed rollback leaves SQLite to roll back on its own; nothing more can be done here.
        }
    }
}

void Transaction::commit()
{
    _db.prepare("COMMIT").run();
    _done = true;
}

} // namespace server
