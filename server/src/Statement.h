// A prepared SQLite statement whose values are always bound by name (":name"), never pasted into SQL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql);

    Statement& bind(const char* name, std::int64_t value);
    Statement& bind(const char* name, int value) { return bind(name, static_cast<std::int64_t>(value)); }
    Statement& bind(const char* name, const std::string& value);
    Statement& bindNull(const char* name);
    // Binds the text, or NULL when the optional is empty.
    Statement& bind(const char* name, const std::optional<std::string>& value);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Steps a statement that returns no rows.
    void run();

    std::int64_t columnInt(int index) const;
    std::string columnText(int index) const;
    bool columnIsNull(int index) const;

private:
    struct Finalize
    {
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* _db;
    std::unique_ptr<sqlite3_stmt, Finalize> _stmt;

    int index(const char* name) const;
};

} // namespace server
