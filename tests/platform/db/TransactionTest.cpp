/*
 * Shows that a transaction takes effect only through commit. Leaving its scope in another way,
 * normally or by an exception, rolls the work back in the destructor. The row count read
 * afterwards tells which of the two happened.
 */
#include "platform/db/Transaction.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <stdexcept>

using plat::Database;
using plat::Transaction;

namespace {

int rows(Database& db)
{
    auto count = db.prepare("SELECT count(*) FROM t");
    count.step();
    return count.columnInt(0);
}

void insert(Database& db, int v)
{
    db.prepare("INSERT INTO t VALUES (:v)").bind(":v", v).run();
}

} // namespace

TEST(TransactionTest, RollsBackUnlessCommitted)
{
    Database db(":memory:");
    db.exec("CREATE TABLE t (v INTEGER UNIQUE)");
    {
        Transaction transaction(db);
        insert(db, 1);
        insert(db, 2);
    }
    EXPECT_EQ(rows(db), 0) << "left without commit";
    EXPECT_FALSE(db.inTransaction());

    try {
        // The column is UNIQUE, so the second insert throws and skips the commit. The destructor
        // then rolls back before the handler is reached.
        Transaction transaction(db);
        insert(db, 1);
        insert(db, 1); // fails half way
        transaction.commit();
    } catch (const plat::SqlError&) {
    }
    EXPECT_EQ(rows(db), 0) << "an error half way undoes the first insert";

    {
        Transaction transaction(db);
        insert(db, 3);
        // SQLite does not start a transaction within another. The refused one must leave the outer
        // one open, since the row 3 is still committed below.
        EXPECT_THROW(Transaction nested(db), plat::SqlError);
        transaction.commit();
    }
    EXPECT_EQ(rows(db), 1);
}
