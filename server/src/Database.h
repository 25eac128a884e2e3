// The server's SQLite connection: one RAII handle, prepared statements with named parameters
// (each SQL text compiled once and reused) and transactions that roll back unless committed.
#pragma once

#include "Statement.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace server {

class Database
{
public:
    // Opens (creating when missing) the database file; ":memory:" gives a private in-memory one.
    explicit Database(const std::string& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that take no parameters (schema, pragmas).
    void exec(const std::string& sql);
    // The statement of sql, compiled on its first use and lent out again after that.
    Statement prepare(const std::string& sql);
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return _db.get(); }

private:
    friend class Statement;

    struct Close
    {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Close> _db;
    // Keyed by SQL text; a text in use twice at once gets a second compiled copy.
    std::unordered_map<std::string, Statement::Shelf> _shelves;
    std::mutex _shelvesMutex;

    void giveBack(Statement::Shelf& shelf, sqlite3_stmt* stmt);
};

// A transaction on a database: BEGIN IMMEDIATE at construction, ROLLBACK at destruction unless
// commit() ran.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& _db;
    bool _done = false;
};

} // namespace server
