/*
 * Checks how four game data sets come out of the device cache or from the server, and when the
 * complete event follows. The fixture's fake storage plays the cache, and its fake wire holds each
 * post until the test answers it, so a test decides the order of replies and failures. The usual
 * path is to fill the cache, erase or spoil an entry, call getGameData and answer what was posted.
 * A listener counts complete events along the way, and reading that count between the steps shows
 * that the event comes neither early nor twice.
 */
#include "NetFixture.h"

using namespace net_test;
using vk::controller::NetManager;

namespace {

// Cache entries and replies share this shape: the list sits under the set's own name, so "items"
// gives {"items":[...]}.
json setReply(const std::string& name, json list)
{
    return {{name, std::move(list)}};
}

class NetManagerDataTest : public NetFixture
{
protected:
    int completes = 0;
    // A copy of the overlay texts taken inside the listener, so changes made after the event
    // cannot blur what was shown when it came.
    std::vector<std::string> loadingAtComplete;

    void SetUp() override
    {
        NetFixture::SetUp();
        net().addEventListener(NetManager::COMPLETE, [this](plat::Event&) {
            ++completes;
            loadingAtComplete = stage.loading;
        });
    }
    // The cache holds text, hence dump(). Each set gets one record whose id can be looked up in
    // the hub afterwards.
    void cacheAll()
    {
        storage->system["skills"] = setReply("skills", json::array({{{"id", 2100001}}})).dump();
        storage->system["items"] = setReply("items", json::array({{{"id", 1800006}}})).dump();
        storage->system["guardians"] = setReply("guardians", json::array({{{"id", 2000001}}})).dump();
        storage->system["quests"] = setReply("quests", json::array({{{"id", 11}}})).dump();
    }
    // The data reply as the server sends it; the transport adds raw.
    void replySet(const std::string& name, const json& list) { wire.reply(name, setReply(name, list)); }
};

} // namespace

TEST_F(NetManagerDataTest, AllCachedSetsApplyAtOnceWithoutRequests)
{
    cacheAll();
    net().getGameData();
    EXPECT_EQ(completes, 1) << "before getGameData returns";
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_TRUE(stage.loading.empty()) << "the overlay is not touched";
    EXPECT_NE(hub->getSkillData(2100001), nullptr);
    EXPECT_NE(hub->getAssetData(1800006), nullptr);
    EXPECT_NE(hub->getAssetData(2000001), nullptr);
    EXPECT_NE(hub->getQuestData(11), nullptr);
}

TEST_F(NetManagerDataTest, MissingSetIsFetchedStoredAndMarked)
{
    cacheAll();
    storage->system.erase("items");
    net().getGameData();
    ASSERT_EQ(wire.paths(), (std::vector<std::string>{"items"}));
    EXPECT_EQ(wire.posted[0].body["datatype"], "raw");
    ASSERT_EQ(stage.loading.size(), 1u);
    EXPECT_EQ(stage.loading[0], "Loading skills\nLoading items\nLoading guardians\nLoading quests");
    EXPECT_EQ(completes, 0);

    const json reply = setReply("items", json::array({{{"id", 1800007}}}));
    wire.reply("items", reply);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(stage.loading.back(), "Loading skills\nLoading items ok\nLoading guardians\nLoading quests");
    // Two texts exist by then: the first one with four plain lines, and the one with "ok" behind
    // items.
    EXPECT_EQ(loadingAtComplete.size(), 2u) << "the overlay line is marked before complete";
    EXPECT_EQ(storage->system["items"], reply.dump()) << "the data text exactly as received";
    EXPECT_NE(hub->getAssetData(1800007), nullptr);
}

TEST_F(NetManagerDataTest, UnreadableCacheIsFetchedAgain)
{
    struct Case
    {
        const char* cached;
        const char* logged;
    };
    // The first text breaks off inside a number and fails to parse, so its expected log ends where
    // the parser's own words begin. The other two parse but hold no array under "skills".
    const Case cases[] = {
        {R"({"skills":[{"id":21)", "getGameData :: processRawData error >> "},
        {R"({"other":[]})", "getGameData :: processRawData error >> no list of skills"},
        {R"({"skills":{"id":1}})", "getGameData :: processRawData error >> no list of skills"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cached);
        cacheAll();
        storage->system["skills"] = c.cached;
        // The rounds share one fixture; without clearing, posts and log lines of an earlier round
        // would mix into the checks below.
        wire.posted.clear();
        log.clear();
        net().getGameData();
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        ASSERT_EQ(wire.paths(), (std::vector<std::string>{"skills"}));
        replySet("skills", json::array({{{"id", 2100002}}}));
        EXPECT_EQ(json::parse(storage->system["skills"])["skills"][0]["id"], 2100002)
            << "the new text replaces it";
    }
}

TEST_F(NetManagerDataTest, RepliesInAnyOrderRaiseCompleteOnceAfterTheLast)
{
    cacheAll();
    storage->system.erase("skills");
    storage->system.erase("quests");
    net().getGameData();
    // An empty array is a valid set: it counts as arrived, and complete now waits for skills
    // alone.
    replySet("quests", json::array());
    EXPECT_EQ(completes, 0);
    replySet("skills", json::array());
    EXPECT_EQ(completes, 1);
}

TEST_F(NetManagerDataTest, SecondCallWhileSetsArePendingWaitsForThem)
{
    cacheAll();
    storage->system.erase("guardians");
    net().getGameData();
    net().getGameData();
    EXPECT_EQ(completes, 0) << "not early";
    EXPECT_EQ(wire.paths(), (std::vector<std::string>{"guardians"})) << "the pending set is not asked twice";
    replySet("guardians", json::array());
    EXPECT_EQ(completes, 1) << "not twice";
    EXPECT_EQ(net().parallelInFlight(), 0);

    // The guardians reply was stored, so this run finds all four sets in the cache and completes
    // at once.
    net().getGameData();
    EXPECT_EQ(completes, 2) << "a later run raises its own";
}

TEST_F(NetManagerDataTest, ReplyWithoutItsListIsFetchedOnceMoreThenStops)
{
    cacheAll();
    storage->system.erase("quests");
    net().getGameData();
    wire.reply("quests", {{"other", 1}});
    EXPECT_EQ(wire.openCount(), 1u) << "fetched again";
    EXPECT_TRUE(view->messages.empty());
    EXPECT_FALSE(storage->system.count("quests")) << "nothing unreadable is cached";

    // The key is there this time, but it holds text instead of an array. As the second unusable
    // reply it leads to the message and not to a third fetch.
    wire.reply("quests", {{"quests", "none"}});
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(view->texts(), (std::vector<std::string>{NetManager::NULL_REPLY_TEXT}));
    view->pressOk();
    EXPECT_TRUE(hub->stopped());
}

TEST_F(NetManagerDataTest, FailedFetchIsRetriedAndCompleteWaitsForIt)
{
    // Nothing is cached here, so four requests are open together. Two of them fail but share one
    // question, and a single OK sends both again.
    net().getGameData();
    EXPECT_EQ(wire.openCount(), 4u);
    wire.fail("items");
    wire.fail("skills");
    replySet("guardians", json::array());
    replySet("quests", json::array());
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(view->messages.size(), 1u);
    view->pressOk();
    replySet("items", json::array());
    replySet("skills", json::array());
    EXPECT_EQ(completes, 1);
}
