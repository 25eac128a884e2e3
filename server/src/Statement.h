// A prepared SQLite statement whose values are always bound by name (":name"), never pasted into SQL.
// It is lent by its Database, which compiles each SQL text once, and goes back to it reset.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Database;

class Statement
{
public:
    // The idle compiled copies of one SQL text.
    using Shelf = std::vector<sqlite3_stmt*>;

    // Lends a compiled statement of owner's connection; it goes back onto shelf when this object goes.
    Statement(Database& owner, sqlite3_stmt* stmt, Shelf& shelf);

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
    struct GiveBack
    {
        Database* owner;
        Shelf* shelf;
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* _db;
    std::unique_ptr<sqlite3_stmt, GiveBack> _stmt;

    int index(const char* name) const;
};

} // namespace server
