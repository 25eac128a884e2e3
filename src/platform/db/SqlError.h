// The error every failing SQL call raises: its text names the call, what SQLite said and the
// statement (or the database file) concerned.
#pragma once

#include <stdexcept>
#include <string>

namespace plat {

class SqlError : public std::runtime_error
{
public:
    SqlError(const std::string& what, int code) : std::runtime_error(what), _code(code) {}

    // SQLite's extended result code (SQLITE_NOTADB, SQLITE_CONSTRAINT_PRIMARYKEY, ...), or 0
    // for misuse that SQLite itself did not see (a positional or unknown parameter).
    int code() const { return _code; }

private:
    int _code;
};

} // namespace plat
