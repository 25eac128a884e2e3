// A prepared SQL statement whose values are bound by name only (":id"), so that no value ever
// becomes part of the SQL text. Made by Database::prepare.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace plat {

class Statement
{
public:
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    ~Statement() = default;

    // Binds a value to a named parameter; a name the statement lacks is an error. Values stay
    // bound across reset().
    template <std::integral T> Statement& bind(std::string_view name, T value)
    {
        return bindInteger(name, static_cast<std::int64_t>(value));
    }
    Statement& bind(std::string_view name, double value);
    Statement& bind(std::string_view name, std::string_view text);
    Statement& bind(std::string_view name, const std::string& text)
    {
        return bind(name, std::string_view(text));
    }
    Statement& bind(std::string_view name, const char* text) { return bind(name, std::string_view(text)); }
    Statement& bind(std::string_view name, std::nullptr_t);
    Statement& bindBlob(std::string_view name, std::span<const std::uint8_t> bytes);

    // Runs to the next row: true when a row is ready to read, false when the statement is done.
    // Raises SqlError when a parameter was left unbound or SQLite fails.
    bool step();
    // Runs the statement to its end and resets it, for statements that give no rows.
    void run();
    // Makes the statement ready to run again.
    void reset();

    // Columns of the current row; a NULL reads as 0, "" or no bytes.
    int columnCount() const;
    std::string columnName(int column) const;
    bool isNull(int column) const;
    int columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::vector<std::uint8_t> columnBlob(int column) const;

    const std::string& sql() const { return _sql; }

private:
    friend class Database;
    struct Finalize
    {
        void operator()(sqlite3_stmt* statement) const;
    };

    Statement(sqlite3_stmt* statement, std::string sql);

    std::unique_ptr<sqlite3_stmt, Finalize> _statement;
    std::vector<bool> _bound; // by parameter index - 1
    std::string _sql;

    Statement& bindInteger(std::string_view name, std::int64_t value);
    int parameter(std::string_view name, const char* method);
    void checkBind(int result, const char* method, std::string_view name);
    [[noreturn]] void fail(const char* method, const std::string& what, int code) const;
};

} // namespace plat
