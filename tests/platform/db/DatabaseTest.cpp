/*
 * Runs the SQLite wrapper against in-memory databases and temporary files. The usual path is
 * prepare, bind by name, then run for a change or step and column reads for a query. Failures
 * arrive as SqlError, whose text names the operation, the problem and the SQL or file concerned.
 * The tests compare most of these texts in full, so a change of wording in the wrapper shows up
 * here.
 */
#include "platform/db/Database.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using plat::Database;
using plat::SqlError;
using plat::Statement;
using testing_support::TempDir;

namespace {

// The message of the SqlError that fn raises, or "" when it raises none.
template <class Fn> std::string sqlErrorOf(Fn fn)
{
    try {
        fn();
    } catch (const SqlError& e) {
        return e.what();
    }
    return "";
}

// The integer primary key makes id unique, which the duplicate insert below relies on. In SQLite
// it is also the row id, so lastInsertRowId gives back the id that was bound.
void createAccount(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY, secret TEXT, facebook INTEGER)");
}

} // namespace

TEST(DatabaseTest, NamedParametersCarryValuesUnchanged)
{
    Database db(":memory:");
    createAccount(db);
    db.exec("CREATE TABLE assets (path TEXT PRIMARY KEY, rawdata BLOB, version TEXT, width INTEGER)");

    // Pasted into the SQL text, this value would end the literal and drop the table. Bound as a
    // parameter it is plain data, and the query below must return it character for character.
    const std::string secret = "it's \"quoted\"'); DROP TABLE account; --";
    db.prepare("INSERT INTO account (id, secret, facebook) VALUES (:id, :secret, :facebook)")
        .bind(":id", 1234567)
        .bind(":secret", secret)
        .bind(":facebook", true)
        .run();
    EXPECT_EQ(db.changes(), 1);
    // Zero bytes at the start, in the middle and at the end would cut the value short if its
    // length were taken as for a C string.
    const std::vector<std::uint8_t> pixels = {0, 255, 0, 10, 0, 0};
    // The null version and a width of 2 to the power of 40, too large for 32 bits, cover the
    // remaining kinds of value. Such a width has to be read back with columnInt64.
    db.prepare("INSERT OR REPLACE INTO assets VALUES (:path, :rawdata, :version, :width)")
        .bind(":path", "assets/a.png?v=2")
        .bindBlob(":rawdata", pixels)
        .bind(":version", nullptr)
        .bind(":width", std::int64_t(1) << 40)
        .run();

    Statement account = db.prepare("SELECT id, secret, facebook FROM account");
    ASSERT_TRUE(account.step());
    EXPECT_EQ(account.columnName(1), "secret");
    EXPECT_EQ(account.columnInt(0), 1234567);
    EXPECT_EQ(account.columnText(1), secret);
    EXPECT_EQ(account.columnInt(2), 1);
    EXPECT_FALSE(account.step());

    Statement asset = db.prepare("SELECT rawdata, version, width FROM assets WHERE path = :path");
    asset.bind(":path", "assets/a.png?v=2");
    ASSERT_TRUE(asset.step());
    EXPECT_EQ(asset.columnBlob(0), pixels);
    EXPECT_TRUE(asset.isNull(1));
    // A NULL reads as empty text, so only isNull can tell it from a stored empty string.
    EXPECT_EQ(asset.columnText(1), "");
    EXPECT_EQ(asset.columnInt64(2), std::int64_t(1) << 40);
    // Bindings stay across a reset; a new value replaces the old.
    asset.reset();
    asset.bind(":path", "other");
    EXPECT_FALSE(asset.step());
}

TEST(DatabaseTest, MisusedParametersAndFailingStatementsNameTheStatement)
{
    Database db(":memory:");
    createAccount(db);
    const std::string insert = "INSERT INTO account (id, secret) VALUES (:id, :secret)";
    struct Case
    {
        std::function<void()> fn;
        std::string message;
    };
    // Each misuse is kept as a closure so that it runs inside sqlErrorOf, not while the table is
    // built. The expected text has the form operation :: problem >> SQL. Parameter and syntax
    // mistakes are caught by prepare or bind, whereas an unbound parameter or a broken constraint
    // shows only when the statement steps.
    const Case cases[] = {
        {[&] { db.prepare("SELECT * FROM account WHERE id = ?"); },
         "Database::prepare :: parameters must be named (\":name\") >> SELECT * FROM account WHERE id = ?"},
        {[&] { db.prepare("SELECT * FROM account WHERE id = ?1"); },
         "Database::prepare :: parameters must be named (\":name\") >> SELECT * FROM account WHERE id = ?1"},
        {[&] { db.prepare("SELECT 1; DROP TABLE account"); },
         "Database::prepare :: more than one statement >> SELECT 1; DROP TABLE account"},
        {[&] { db.prepare("SELEC 1"); }, "Database::prepare :: near \"SELEC\": syntax error >> SELEC 1"},
        {[&] { db.prepare(insert).bind(":nope", 1); }, "Statement::bind :: no parameter :nope >> " + insert},
        {[&] { db.prepare(insert).bind(":id", 1).run(); },
         "Statement::step :: parameter not bound :secret >> " + insert},
        {[&] {
             // The first insert succeeds and its row stays, so the second breaks the primary key.
             // The check after the loop needs that row too.
             db.prepare(insert).bind(":id", 7).bind(":secret", "a").run();
             db.prepare(insert).bind(":id", 7).bind(":secret", "b").run();
         },
         "Statement::step :: UNIQUE constraint failed: account.id >> " + insert},
        {[&] { db.exec("DROP TABLE missing"); },
         "Database::exec :: no such table: missing >> DROP TABLE missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlErrorOf(c.fn), c.message);
    }
    // A statement that failed can run again.
    Statement statement = db.prepare(insert);
    // Id 7 is taken since the duplicate case above, so this run must fail.
    statement.bind(":id", 7).bind(":secret", "c");
    EXPECT_THROW(statement.run(), SqlError);
    // Only :id gets a new value. :secret keeps "c" from before the failure, otherwise this run
    // would raise the unbound parameter error.
    statement.bind(":id", 8).run();
    EXPECT_EQ(db.lastInsertRowId(), 8);
}

TEST(DatabaseTest, FilesPersistAndDefensiveModeGuardsTheSchema)
{
    TempDir temp;
    const std::string path = (temp / "ts.db").string();
    {
        Database db(path);
        createAccount(db);
        db.prepare("INSERT INTO account VALUES (:id, :secret, :facebook)")
            .bind(":id", 1)
            .bind(":secret", "s")
            .bind(":facebook", 0)
            .run();
        // Unlike prepare, exec takes several statements in one text. Switching writable_schema on
        // must not open sqlite_master to updates. Only a fragment of the message is compared.
        std::string error =
            sqlErrorOf([&] { db.exec("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'x'"); });
        EXPECT_NE(error.find("may not be modified"), std::string::npos) << error;
        db.close();
        EXPECT_FALSE(db.isOpen());
        // There is no connection to prepare on, so the message ends with the path of the database
        // instead of the SQL.
        EXPECT_EQ(sqlErrorOf([&] { db.prepare("SELECT 1"); }),
                  "Database::prepare :: the database is closed >> " + path);
    }
    Database reopened(path);
    Statement count = reopened.prepare("SELECT count(*) FROM account");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 1);
}

TEST(DatabaseTest, ACorruptOrUnopenableFileIsReportedAtOpen)
{
    TempDir temp;
    // SQLite does not read a file's header when it opens it, only on first access. For the error
    // to come from the constructor, the constructor itself has to make the database read the file.
    const auto corrupt = temp.write("ts_asset.db", std::string(4096, 'x'));
    try {
        Database db(corrupt.string());
        FAIL() << "a file that is no database must not open";
    } catch (const SqlError& e) {
        EXPECT_EQ(std::string(e.what()), "Database::open :: file is not a database >> " + corrupt.string());
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
    }
    // SQLite creates a missing database file but not the folders above it.
    const std::string nowhere = (temp / "missing" / "folder" / "ts.db").string();
    EXPECT_EQ(sqlErrorOf([&] { Database db(nowhere); }),
              "Database::open :: unable to open database file >> " + nowhere);
}
