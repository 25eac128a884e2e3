/*
 * Binds values to a prepared SQLite statement, runs it and reads its rows. Each bind looks up the
 * parameter's index, hands the value to SQLite and marks the index in _bound; step refuses to run
 * until each mark is set. The column readers are for use after step gave true. Errors found while
 * binding or stepping leave through fail, which adds the SQL text. To run again with new values,
 * call reset first, then bind, then step.
 */
#include "platform/db/Statement.h"

#include "platform/db/SqlError.h"

#include <sqlite3.h>

namespace plat {

// The result is ignored because sqlite3_finalize only repeats the error of the last run, which
// step has already raised.
void Statement::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

// SQLite reports the largest parameter index, so _bound has one flag per index, all false at
// first. A null statement gets no flags.
Statement::Statement(sqlite3_stmt* statement, std::string sql)
    : _statement(statement),
      _bound(static_cast<std::size_t>(statement ? sqlite3_bind_parameter_count(statement) : 0)),
      _sql(std::move(sql))
{
}

void Statement::fail(const char* method, const std::string& what, int code) const
{
    throw SqlError(std::string("Statement::") + method + " :: " + what + " >> " + _sql, code);
}

// The name includes its prefix: ":id" matches, "id" does not. SQLite needs a terminated string,
// which a view need not be, hence the copy. Indexes start at 1, which leaves 0 to mean not found.
int Statement::parameter(std::string_view name, const char* method)
{
    const int index = sqlite3_bind_parameter_index(_statement.get(), std::string(name).c_str());
    if (index == 0) {
        fail(method, "no parameter " + std::string(name), 0);
    }
    return index;
}

// SQLite also refuses a bind while the statement is part way through its rows; reset has to come
// first.
void Statement::checkBind(int result, const char* method, std::string_view name)
{
    if (result != SQLITE_OK) {
        fail(method, std::string(sqlite3_errstr(result)) + " for " + std::string(name), result);
    }
}

Statement& Statement::bindInteger(std::string_view name, std::int64_t value)
{
    const int index = parameter(name, "bind");
    checkBind(sqlite3_bind_int64(_statement.get(), index, value), "bind", name);
    // Reached only when checkBind did not throw, so a failed bind never counts as bound. Parameter
    // 1 uses flag 0.
    _bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

Statement& Statement::bind(std::string_view name, double value)
{
    const int index = parameter(name, "bind");
    checkBind(sqlite3_bind_double(_statement.get(), index, value), "bind", name);
    _bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so the caller's buffer may
// go away at once. The length is passed along, so no terminator is needed.
Statement& Statement::bind(std::string_view name, std::string_view text)
{
    const int index = parameter(name, "bind");
    checkBind(
        sqlite3_bind_text64(_statement.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind", name);
    _bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

// Marks the parameter as bound, which sets a deliberate NULL apart from a forgotten value.
Statement& Statement::bind(std::string_view name, std::nullptr_t)
{
    const int index = parameter(name, "bind");
    checkBind(sqlite3_bind_null(_statement.get(), index), "bind", name);
    _bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

Statement& Statement::bindBlob(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const int index = parameter(name, "bindBlob");
    // An empty span may have no data pointer; SQLite would store NULL for it, not an empty blob.
    static const std::uint8_t none = 0;
    checkBind(sqlite3_bind_blob64(_statement.get(), index, bytes.empty() ? &none : bytes.data(), bytes.size(),
                                  SQLITE_TRANSIENT),
              "bindBlob", name);
    _bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

// SQLite itself would run an unbound parameter as NULL without a word; the loop turns that into an
// error before anything runs.
bool Statement::step()
{
    for (std::size_t i = 0; i < _bound.size(); ++i) {
        if (!_bound[i]) {
            // SQLite has no name for a positional parameter, so the message shows "?" for it.
            const char* name = sqlite3_bind_parameter_name(_statement.get(), static_cast<int>(i + 1));
            fail("step", std::string("parameter not bound ") + (name ? name : "?"), 0);
        }
    }
    const int result = sqlite3_step(_statement.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    sqlite3* db = sqlite3_db_handle(_statement.get());
    // Message and code are copied before the reset below, as later calls on the connection can
    // replace them.
    const std::string what = sqlite3_errmsg(db);
    const int code = sqlite3_extended_errcode(db);
    sqlite3_reset(_statement.get()); // ready to run again once the caller has handled the error
    fail("step", what, code);
}

// Any rows are skipped. The reset at the end allows new values to be bound straight away; when
// step throws, it is not reached, but a failed SQLite step has been reset already.
void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    // The error of a failed step was raised already; reset only rewinds.
    sqlite3_reset(_statement.get());
}

int Statement::columnCount() const
{
    return sqlite3_column_count(_statement.get());
}

// SQLite gives a null name for a column out of range, read here as "".
std::string Statement::columnName(int column) const
{
    const char* name = sqlite3_column_name(_statement.get(), column);
    return name ? name : "";
}

// Ask this before reading the value: a reader that converts the column leaves its reported type
// undefined.
bool Statement::isNull(int column) const
{
    return sqlite3_column_type(_statement.get(), column) == SQLITE_NULL;
}

// Keeps only the low 32 bits: a stored 4294967297 reads as 1. Use columnInt64 for rowids and other
// large values.
int Statement::columnInt(int column) const
{
    return sqlite3_column_int(_statement.get(), column);
}

std::int64_t Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(_statement.get(), column);
}

double Statement::columnDouble(int column) const
{
    return sqlite3_column_double(_statement.get(), column);
}

// The text is fetched before its size, because fetching may convert it to UTF-8 and change the
// byte count. It is copied since SQLite's pointer does not outlast the next step or reset.
std::string Statement::columnText(int column) const
{
    const auto* text = sqlite3_column_text(_statement.get(), column);
    const int size = sqlite3_column_bytes(_statement.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

// SQLite gives a null pointer for an empty blob as well as for NULL, so both come back empty;
// isNull tells them apart.
std::vector<std::uint8_t> Statement::columnBlob(int column) const
{
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement.get(), column));
    const int size = sqlite3_column_bytes(_statement.get(), column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

} // namespace plat
