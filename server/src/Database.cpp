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

Database::~Database() = default;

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
    return Statement(_db.get(), sql);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(_db.get());
}

Transaction::Transaction(Database& db) : _db(db)
{
    _db.exec("BEGIN IMMEDIATE;");
}

Transaction::~Transaction()
{
    if (!_done) {
        try {
            _db.exec("ROLLBACK;");
        } catch (...) {
            // A failed rollback leaves SQLite to roll back on its own; nothing more can be done here.
        }
    }
}

void Transaction::commit()
{
    _db.exec("COMMIT;");
    _done = true;
}

} // namespace server
