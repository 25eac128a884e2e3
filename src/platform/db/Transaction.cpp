#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

namespace plat {

Transaction::Transaction(Database& database) : _database(database)
{
    _database.exec("BEGIN");
}

Transaction::~Transaction()
{
    // SQLite may have rolled back by itself after some errors; then there is nothing to undo.
    if (!_done && _database.inTransaction()) {
        try {
            _database.exec("ROLLBACK");
        } catch (...) {
            // a destructor must not throw; the connection ends the transaction when it closes
        }
    }
}

void Transaction::commit()
{
    _database.exec("COMMIT");
    _done = true;
}

} // namespace plat
