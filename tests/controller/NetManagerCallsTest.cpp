/*
 * Checks the NetManager's game calls on the fake wire: what a call posts, what it changes locally
 * before a reply, and where the parts of the reply go. A test makes a call, looks at wire.posted
 * and then answers by path; the answer runs the manager's handler, which stores data in the
 * context or the hub or hands the caller's callback its part. Some calls, such as completeQuest
 * and extract, are followed by a task refresh with a request of its own, while syncStamina and its
 * like count as parallel requests.
 */
#include "NetFixture.h"

using namespace net_test;
using vk::controller::Account;

namespace {

class NetManagerCallsTest : public NetFixture
{
};

// A brace list whose elements are pairs led by a string becomes a json object; REMOVE spells out
// json::array because it is a list holding one such object.
const json GEAR = {{"id", 1300001}, {"u", "a1"}};
const json TAMA = {{"id", 1700001}, {"u", "t1"}};
const json REMOVE = json::array({{{"id", 1900001}, {"u", "s1"}}});

} // namespace

TEST_F(NetManagerCallsTest, EachCallPostsItsPathAndBody)
{
    // Arguments decide between paths and bodies: sellItem with an array goes to character/items,
    // with one object to character/item; draw without a remove list and recoverStamina without an
    // item post an empty object rather than a null field.
    expectPosts({
        {[] { net().rename("Sora"); }, "character/rename", {{"name", "Sora"}}},
        {[] { net().sellItem(json::array({GEAR})); }, "character/items", {{"items", json::array({GEAR})}}},
        {[] { net().sellItem(GEAR); }, "character/item", {{"item", GEAR}}},
        {[] {
             net().updateEquipSet(2, {{"skill", {2100001}}});
         },
         "character/equip/update/2",
         {{"setData", {{"skill", {2100001}}}}}},
        {[] { net().equipSet(4); }, "character/equip/4", json::object()},
        {[] { net().embed(GEAR, TAMA, 1); },
         "character/embed",
         {{"item", GEAR}, {"tama", TAMA}, {"slot", 1}}},
        {[] { net().extract(GEAR); }, "character/extract", {{"item", GEAR}}},
        {[] { net().combine(1700002, REMOVE); }, "character/combine/1700002", {{"remove", REMOVE}}},
        {[] { net().craftGear(GEAR, 1300002, REMOVE); },
         "character/craft/1300002",
         {{"item", GEAR}, {"remove", REMOVE}}},
        {[] { net().trainSkill(2100003, REMOVE); }, "character/train/2100003", {{"remove", REMOVE}}},
        {[] { net().recoverStamina(); }, "character/stamina", json::object()},
        {[] {
             net().recoverStamina(json{{"id", 1800006}});
         },
         "character/stamina",
         {{"item", {{"id", 1800006}}}}},
        {[] {
             net().useJade(1, {{"quest", 11}});
         },
         "character/jade",
         {{"action", 1}, {"params", {{"quest", 11}}}}},
        {[] { net().draw("t2", {}); }, "character/draw/t2", json::object()},
        {[] { net().draw("t2", {}, REMOVE); }, "character/draw/t2", {{"remove", REMOVE}}},
        {[] { net().payRevive(); }, "character/continue", json::object()},
        {[] { net().saveCharacterSP(); },
         "character/ap",
         {{"character", {{"hp", 130}, {"cp", 90}, {"power", 7}, {"agility", 5}, {"mobility", 0}}}}},
        {[] { net().completeQuest(1); }, "character/quest", {{"complete", 1}}},
        {[] { net().guardianFusion(GEAR, REMOVE, {}); },
         "guardian/fusion",
         {{"guardian", GEAR}, {"remove", REMOVE}}},
        {[] { net().guardianEvolve(GEAR, REMOVE, 2000002); },
         "guardian/evolve/2000002",
         {{"guardian", GEAR}, {"remove", REMOVE}}},
        {[] { net().refreshTask(); }, "character/tasks/update", json::object()},
    });
}

TEST_F(NetManagerCallsTest, LocalChangesComeFirstWhateverTheReply)
{
    // 50 minus what the three calls take gives the 30 below, before any of them has been answered.
    Account::getInstance().setJade(50);
    net().upgradeInvSize();
    net().payRevive();
    net().recoverStamina();
    EXPECT_EQ(Account::getInstance().jade(), 30);
    // Two entries for three calls: payRevive leaves none in the context.
    EXPECT_EQ(context->calls, (std::vector<std::string>{"upgradeInv", "setStaminaData"}));
    // Current, next and maximum: a refill to the fake's maxStamina of 25, with next set to 0.
    EXPECT_EQ(context->stamina, (std::vector<int>{25, 0, 25}));
    wire.fail("character/inventory");
    view->pressOk();
    EXPECT_EQ(Account::getInstance().jade(), 30) << "a resend takes nothing more";
}

TEST_F(NetManagerCallsTest, RepliesReachTheirReceiversInOrder)
{
    std::vector<std::string> order;
    json quest;
    net().completeQuest(0);
    wire.reply("character/quest", {{"quest", {{"xp", 9}}}});
    EXPECT_EQ(wire.posted.back().path, "character/tasks/update") << "queued after the reply, callback or not";
    wire.reply("character/tasks/update", {{"tasks", json::array({{{"type", 1}}})}});
    EXPECT_EQ(context->tasks.size(), 1u);

    net().completeQuest(1, [&](const json& q) { quest = q; });
    wire.reply("character/quest", {{"quest", {{"xp", 12}}}});
    EXPECT_EQ(quest["xp"], 12);
    wire.reply("character/tasks/update", json::object());

    context->friendsForQuest = json::array({{{"id", 100001005}, {"uid", "fb5"}}});
    net().startQuest(11, [&] {
        order.push_back("callback");
        // questFlow gets questData, two empty objects here; had the handler called back before
        // setQuestStart, its size would be 0.
        EXPECT_EQ(context->questFlow.size(), 2u) << "the flow is in place when the runner hears back";
    });
    EXPECT_EQ(wire.posted.back().body["friends"], context->friendsForQuest);
    wire.reply("character/quest/11", {{"reward", json::array({{{"id", 1100050}}})},
                                      {"questData", json::array({json::object(), json::object()})},
                                      {"friends", json::array({{{"id", 3}}})}});
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));
    // The reply's friends go to the hub, whereas the friends posted came from the context.
    EXPECT_EQ(hub->friendData().size(), 1u);

    json drawn;
    net().draw("t1", [&](const json& reply) { drawn = reply; });
    wire.reply("character/draw/t1", {{"jade", 3}});
    EXPECT_EQ(drawn, json({{"jade", 3}})) << "a reply without draw reaches the caller unchanged";

    json tama;
    net().extract(GEAR, [&](const json& t) { tama = t; });
    wire.reply("character/extract", {{"tama", json::array({TAMA})}});
    // The callback gets the value of tama, not the whole reply, unlike draw above.
    EXPECT_EQ(tama, json::array({TAMA}));
    EXPECT_EQ(wire.posted.back().path, "character/tasks/update");
}

TEST_F(NetManagerCallsTest, OnlyAMergeRefusedInItsReplyCallsForWhatItTookBack)
{
    int refused = 0;
    // The same counter serves both calls: status 1 must leave it at 0 and status -1 raise it to 1.
    net().combine(1710001, REMOVE, [&] { ++refused; });
    wire.reply("character/combine/1710001", {{"status", 1}, {"item", TAMA}});
    net().combine(1710001, REMOVE, [&] { ++refused; });
    wire.reply("character/combine/1710001", {{"status", -1}, {"message", "not enough gold"}});
    EXPECT_EQ(refused, 1);
}

TEST_F(NetManagerCallsTest, ParallelRefreshCallsStoreTheirReplies)
{
    net().syncStamina();
    net().getTimerQuests();
    net().getFriendList();
    // None has been answered yet, so the three are open side by side instead of waiting for one
    // another.
    EXPECT_EQ(net().parallelInFlight(), 3);
    wire.reply("character/refresh", {{"cur_stamina", 4}, {"next_stamina", 120}, {"max_stamina", 21}});
    wire.reply("quests/expiry", {{"quests", json::array({{{"id", 40}}})}, {"bonus", json::array()}});
    wire.reply("friends/list", json::object());
    EXPECT_EQ(context->stamina, (std::vector<int>{4, 120, 21}));
    EXPECT_EQ(context->timerQuests.size(), 1u);
    // The fake starts with null, so being an array shows that the empty bonus list was stored.
    EXPECT_TRUE(context->bonusQuests.is_array());
    EXPECT_EQ(hub->friendList(), json::array()) << "a missing list is an empty list";
}

TEST_F(NetManagerCallsTest, UseItemSendsNothing)
{
    net().useItem(GEAR, {{"count", 2}});
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_TRUE(log.contains("useItem :: data >> "));
}

TEST_F(NetManagerCallsTest, ARenameRefusedInItsReplyIsNoSuccess)
{
    struct Case
    {
        json reply;
        bool accepted;
        std::string reason;
    };
    // A missing status counts as accepted; of these replies only the one with -1 is refused, and
    // its reason must reach the caller.
    const Case cases[] = {
        {{{"status", 1}, {"name", "Sora"}}, true, ""},
        {json::object(), true, ""}, // an older server answers the name alone
        {{{"status", -1}, {"name", "Ninja"}, {"reason", "name is too long"}}, false, "name is too long"},
    };
    for (const Case& c : cases) {
        // New for each case and empty until the callback runs, so a callback that never came
        // differs from one that reported false.
        std::optional<std::pair<bool, std::string>> heard;
        net().rename("Sora",
                     [&](bool accepted, const std::string& reason) { heard.emplace(accepted, reason); });
        wire.reply("character/rename", c.reply);
        ASSERT_TRUE(heard) << c.reply;
        EXPECT_EQ(heard->first, c.accepted) << c.reply;
        EXPECT_EQ(heard->second, c.reason) << c.reply;
    }
    EXPECT_TRUE(view->messages.empty()) << "the caller tells the player";
}
