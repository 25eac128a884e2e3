// A transaction that rolls back unless commit() ran, so that an error thrown half way through a
// group of statements leaves the database as it was.
#pragma once

namespace plat {

class Database;

class Transaction
{
public:
    // Begins the transaction; raises SqlError when one is already open.
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Rolls back when commit() did not run.
    ~Transaction();

    void commit();

private:
    Database& _database;
    bool _done = false;
};

} // namespace plat
