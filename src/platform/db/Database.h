// One open SQLite database file, kept open for as long as the object lives. Statements run
// synchronously on the calling thread; every failure raises SqlError.
#pragma once

#include "platform/db/SqlError.h"
#include "platform/db/Statement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace plat {

class Database
{
public:
    // Opens the file, creating an empty one when it is missing; ":memory:" gives a private
    // database in memory. Defensive mode is on, so SQL cannot corrupt the file on purpose.
    // Throws SqlError naming the path when the file cannot be opened or is not a database.
    explicit Database(const std::string& path);
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    ~Database() = default;

    const std::string& path() const { return _path; }
    bool isOpen() const { return _db != nullptr; }
    // Closes the connection; statements still alive finish their work first.
    void close() { _db.reset(); }

    // Runs SQL text that carries no values (schema statements, "VACUUM"); several statements may
    // be separated by ";". Values always go through prepare and named parameters.
    void exec(std::string_view sql);
    // Prepares one statement whose values are named parameters (":name").
    Statement prepare(std::string_view sql);

    // The rowid of the last inserted row, and the rows the last statement changed.
    std::int64_t lastInsertRowId() const;
    int changes() const;
    // True while a transaction is open.
    bool inTransaction() const;

    sqlite3* handle() const { return _db.get(); }

private:
    struct Close
    {
        void operator()(sqlite3* db) const;
    };

    std::unique_ptr<sqlite3, Close> _db;
    std::string _path;

    sqlite3* checkedHandle(const char* method) const;
};

} // namespace plat
