/*
 * Wraps one SQLite statement for binding, stepping and reading columns. Callers bind values by
 * name, then step, and read columns only while step() has returned true. When the object goes, its
 * deleter hands the statement back to the owner, so the Database and the shelf must outlive it.
 */
#include "Statement.h"

#include "Database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

void Statement::GiveBack::operator()(sqlite3_stmt* stmt) const
{
    owner->giveBack(*shelf, stmt);
}

Statement::Statement(Database& owner, sqlite3_stmt* stmt, Shelf& shelf)
    : _db(owner.handle()), _stmt(stmt, GiveBack{&owner, &shelf})
{
}

int Statement::index(const char* name) const
{
    // SQLite numbers parameters from 1 and gives 0 for an unknown name; the name includes its
    // colon, as in ":hash".
    int i = sqlite3_bind_parameter_index(_stmt.get(), name);
    if (i == 0) {
        throw std::logic_error(std::string("Statement::bind :: unknown parameter >> ") + name);
    }
    return i;
}

Statement& Statement::bind(const char* name, std::int64_t value)
{
    sqlite3_bind_int64(_stmt.get(), index(name), value);
    return *this;
}

Statement& Statement::bind(const char* name, const std::string& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary may be bound, as
    // Sessions does with a fresh hash.
    sqlite3_bind_text(_stmt.get(), index(name), value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(const char* name)
{
    sqlite3_bind_null(_stmt.get(), index(name));
    return *this;
}

Statement& Statement::bind(const char* name, const std::optional<std::string>& value)
{
    return value ? bind(name, *value) : bindNull(name);
}

bool Statement::step()
{
    int rc = sqlite3_step(_stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw std::runtime_error("Statement::step :: failed >> " + std::string(sqlite3_errmsg(_db)));
}

void Statement::run()
{
    while (step()) {
    }
}

std::int64_t Statement::columnInt(int index) const
{
    return sqlite3_column_int64(_stmt.get(), index);
}

std::string Statement::columnText(int index) const
{
    // The text is fetched before its size because fetching may convert the value. NULL reads as
    // empty text; columnIsNull() tells the two apart.
    const auto* text = sqlite3_column_text(_stmt.get(), index);
    int size = sqlite3_column_bytes(_stmt.get(), index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

bool Statement::columnIsNull(int index) const
{
    return sqlite3_column_type(_stmt.get(), index) == SQLITE_NULL;
}

} // namespace server
