/*
 * Checks a store of named JSON entries that is held in one file, ts.db.json for the name "ts.db".
 * A change is written out before the call returns, so the tests verify it by opening a second
 * store or by reading the file. An unusable name or folder gives a null store, a failed write
 * throws, and a damaged file is moved aside in favour of an empty store.
 */
#include "platform/db/KeyValueStore.h"
#include "platform/core/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace fs = std::filesystem;
using nlohmann::json;
using plat::KeyValueStore;
using testing_support::TempDir;

namespace {

// Sorted because a directory iterator promises no order.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(KeyValueStoreTest, EveryChangeIsOnDiskAtOnce)
{
    TempDir temp;
    const fs::path folder = temp / "kv";
    {
        auto store = KeyValueStore::open(folder, "ts.db");
        ASSERT_TRUE(store);
        // A missing entry reads as JSON null and is no error.
        EXPECT_TRUE(store->get("settings").is_null());
        EXPECT_TRUE(store->keys().empty());
        store->set("settings", json{{"SettingBGM", 1}, {"SettingSound", 0}});
        store->set("help_status", json{{"Panel.QuestPanel", 1}});
        store->set("account", json{{"id", 5}, {"secret", "sealed \"text\""}, {"facebook", 0}});
        store->remove("help_status");
        // Removing a key that does not exist must pass quietly.
        store->remove("never there");
        // Read back by a second store while the first still lives: nothing waits for a flush.
        auto second = KeyValueStore::open(folder, "ts.db");
        EXPECT_EQ(second->get("settings")["SettingSound"], 0);
        EXPECT_EQ(second->get("account")["secret"], "sealed \"text\"");
        EXPECT_FALSE(second->has("help_status"));
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ts.db.json"}) << "no temporary file stays";
    struct stat info
    {
    };
    // The mask keeps the nine permission bits. 0600 leaves reading and writing to the owner alone,
    // which suits a file that holds an account entry.
    ASSERT_EQ(::stat((folder / "ts.db.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto store = KeyValueStore::open(folder, "ts.db");
    // Clearing is written out at once as well, so a freshly opened store finds no keys.
    store->clear();
    EXPECT_TRUE(KeyValueStore::open(folder, "ts.db")->keys().empty());
}

TEST(KeyValueStoreTest, RefusedStoresGiveNull)
{
    TempDir temp;
    // The name becomes part of a file name, so these are refused: the empty one, path separators,
    // a leading dot, a colon and spaces.
    for (const char* name : {"", "../ts.db", "a/b", ".hidden", "con:1", "name with space"}) {
        EXPECT_FALSE(KeyValueStore::open(temp.path(), name)) << name;
    }
    const fs::path blocked = temp.write("kv", "a file where the folder should be");
    EXPECT_FALSE(KeyValueStore::open(blocked, "ts.db"));
}

TEST(KeyValueStoreTest, AFailedWriteIsAClearErrorAndChangesNothing)
{
    TempDir temp;
    const fs::path folder = temp / "kv";
    auto store = KeyValueStore::open(folder, "ts.db");
    store->set("settings", json{{"SettingBGM", 1}});
    // The folder vanishes and a file takes its place: the store cannot be written any more.
    fs::remove_all(folder);
    temp.write("kv", "blocked");
    try {
        store->set("settings", json{{"SettingBGM", 0}});
        FAIL() << "the write cannot succeed";
    } catch (const plat::KeyValueStoreError& e) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The text after the arrows is left open and printed if the test fails.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "KeyValueStore::set :: store ts.db, entry settings :: cannot be written >> ", 0),
                  0u)
            << e.what();
    }
    // The new value 0 never reached the disk, so memory must still hold 1, or the two would
    // disagree.
    EXPECT_EQ(store->get("settings")["SettingBGM"], 1) << "the entry keeps what is on disk";
    // The bytes FF and FE never occur in UTF-8, and the JSON library rejects them when it writes
    // text. Callers must see the store's own error type here, not the library's.
    EXPECT_THROW(store->set("bad", json(std::string("\xFF\xFE"))), plat::KeyValueStoreError)
        << "text that is not UTF-8 cannot be stored";
}

TEST(KeyValueStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    TempDir temp;
    // The JSON breaks off inside an object, so it cannot be parsed.
    temp.write("kv/ts.db.json", "{\"settings\": {\"SettingBGM\"");
    std::vector<std::string> logged;
    // The sink writes into a local vector, so the previous one is put back as soon as the store is
    // open.
    auto previous = plat::Log::setSink(
        [&](plat::Log::Level, std::string_view, const std::string& message) { logged.push_back(message); });
    auto store = KeyValueStore::open(temp / "kv", "ts.db");
    plat::Log::setSink(previous);
    ASSERT_TRUE(store);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "open :: damaged store kept aside, starting empty >> " +
                             (temp / "kv/ts.db.json.corrupt").string());
    EXPECT_TRUE(store->keys().empty());
    // The first write creates a new ts.db.json next to the copy, which must keep its exact bytes.
    store->set("settings", json::object());
    EXPECT_EQ(TempDir::read(temp / "kv/ts.db.json.corrupt"), "{\"settings\": {\"SettingBGM\"");
    EXPECT_EQ(TempDir::read(temp / "kv/ts.db.json"), R"({"settings":{}})");
}
