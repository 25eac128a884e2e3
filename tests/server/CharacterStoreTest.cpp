// How characters are kept in the state file: writes only for changes, and the card other players
// are shown, kept from the record (in old state files too).
#include "support/LocalServer.h"

#include "Database.h"
#include "Statement.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

TEST(CharacterStoreTest, ACallThatChangesNothingWritesNothing)
{
    LocalServer local;
    auto player = local.newPlayer();
    local.call(player, "character/refresh");
    server::Database watcher((local.dir().path() / "state" / "server.db").string());
    auto version = [&] {
        auto stmt = watcher.prepare("PRAGMA data_version");
        stmt.step();
        return stmt.columnInt(0);
    };
    std::int64_t before = version();
    for (const char* path :
         {"character/refresh", "quests/expiry", "friends/list", "character/tasks/update"}) {
        local.call(player, path);
    }
    EXPECT_EQ(version(), before);
    // A second later the player's last activity moves: that is a change.
    local.advance(1);
    local.call(player, "character/refresh");
    EXPECT_NE(version(), before);
}

TEST(CharacterStoreTest, OthersSeeTheStoredRecordThroughItsCardAlsoInAnOldStateFile)
{
    testing_support::TempDir dir("tessaroc-cards");
    const std::string file = (dir.path() / "state" / "server.db").string();
    auto options = [&](server::ServerOptions& o) { o.dataDir = dir.path() / "state"; };
    auto local = std::make_unique<LocalServer>(options);
    auto aiko = local->newPlayer("Aiko");
    auto ben = local->newPlayer("Ben");
    auto shown = [&](LocalServer& server) {
        json whole = server.call(aiko, "character/get/" + std::to_string(ben.id))["character"];
        json card = server.call(aiko, "friends/search/" + std::to_string(ben.id))["friend"];
        for (const char* key :
             {"name", "level", "xp", "skill", "weapon", "clothing", "head", "hp", "power"}) {
            EXPECT_EQ(card[key], whole[key]) << key;
        }
        EXPECT_EQ(server.login(aiko)["friends"][0], card);
        return card;
    };
    // An edit of the record by hand reaches the card as a call's write does.
    server::Database(file)
        .prepare("UPDATE characters SET record = json_set(record, '$.level', 15, '$.xp', 4321) WHERE "
                 "account_id = :id")
        .bind(":id", ben.id)
        .run();
    EXPECT_EQ(shown(*local)["level"], 15);
    json before = shown(*local);
    local.reset();

    {
        // The state file as it was before cards.
        server::Database db(file);
        db.exec(R"SQL(
CREATE TABLE old_characters (account_id INTEGER PRIMARY KEY REFERENCES accounts(id), record TEXT NOT NULL,
    arena TEXT NOT NULL, stamina_at INTEGER NOT NULL, next_u INTEGER NOT NULL, open_quest TEXT,
    updated_at INTEGER NOT NULL);
INSERT INTO old_characters SELECT account_id, record, arena, stamina_at, next_u, open_quest, updated_at
    FROM characters;
DROP TABLE characters;
ALTER TABLE old_characters RENAME TO characters;
)SQL");
    }
    local = std::make_unique<LocalServer>(options);
    EXPECT_EQ(shown(*local), before);
}

} // namespace
