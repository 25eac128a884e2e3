// The friend, mail, request, task, arena, event and market calls: the paths and bodies they
// post, what their replies reach, ids that must not shape a path, and refusals by the server.
#include "NetFixture.h"

#include "controller/character/CharacterMain.h"

using namespace net_test;
using vk::controller::Account;
using vk::controller::EventManager;
using vk::controller::NetManager;
using vk::controller::character::CharacterMain;

namespace {

// Runs on the fake wire. SetUp loads the one language line whose {0} is filled with the number of
// points in the gift test.
class NetManagerSocialTest : public NetFixture
{
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        vk::controller::LanguageManager::getInstance().parse("s18|You got {0} pal points.");
    }

    // Gives the hub a main character for calls that credit something. The returned reference
    // points into the object the hub holds, so it is good until mainChar is replaced.
    CharacterMain& signIn(json record = {{"id", 100001005}, {"pal", 0}, {"inv", json::array()}})
    {
        hub->mainChar = std::make_shared<CharacterMain>(100001005, std::make_shared<json>(std::move(record)));
        return *hub->mainChar;
    }
};

// An inventory item is named by its id together with "u", and arena/claim sends both for what it
// uses up.
const json MATERIAL = {{"id", 1900099}, {"u", "m1"}};

} // namespace

// An id that names the target goes into the path and leaves the body an empty object, while lists
// and amounts travel in the body. arenaClaim does both: the wanted item is in the path and the
// materials are under "remove", which is sent even when it is empty. The bare {} arguments are
// absent callbacks.
TEST_F(NetManagerSocialTest, EachCallPostsItsPathAndBody)
{
    // getFriends takes its body from the context, so these two ids have to be there before the
    // call.
    context->socialIds = {"fb1", "fb2"};
    expectPosts({
        {[] { net().getFriends(); }, "character/friends", {{"friends", {"fb1", "fb2"}}}},
        {[] { net().friendSearch(100001003, {}); }, "friends/search/100001003", json::object()},
        {[] { net().friendRequest(100001003); }, "friends/request/100001003", json::object()},
        {[] { net().friendRemove(100001003); }, "friends/remove/100001003", json::object()},
        {[] { net().getCharacter(100001004, {}); }, "character/get/100001004", json::object()},
        {[] { net().loadMail({}); }, "character/mail/load", json::object()},
        {[] { net().readMail("9f2c4e1a", {}); }, "character/mail/read/9f2c4e1a", json::object()},
        {[] { net().deleteMail("9f2c4e1a"); }, "character/mail/delete/9f2c4e1a", json::object()},
        {[] { net().sendRequestGift(json::array({100001003}), 1900054); },
         "character/request",
         {{"friends", {100001003}}, {"type", 1900054}}},
        {[] { net().claimTask(5); }, "character/tasks/claim/5", json::object()},
        {[] { net().getArenaChallenge(2, {}); }, "arena/challenge", {{"challenge", 2}}},
        {[] { net().getArenaTop({}); }, "arena/top", json::object()},
        {[] { net().recruitArenaHelper(100001003, 9, {}); },
         "arena/helper",
         {{"fid", 100001003}, {"pal", 9}}},
        {[] { net().getArenaReward(1); }, "arena/reward", {{"win", 1}}},
        {[] { net().getArenaList({}); }, "arena/claim/list", json::object()},
        {[] { net().arenaClaim(json::array({MATERIAL}), 1900102, {}); },
         "arena/claim/1900102",
         {{"remove", json::array({MATERIAL})}}},
        {[] { net().arenaClaim(json::array(), 1900102, {}); },
         "arena/claim/1900102",
         {{"remove", json::array()}}},
        {[] { net().getEventData({}); }, "event/get", json::object()},
        {[] { net().putJadeIntoPool(6, {}); }, "event/put/6", json::object()},
        {[] { net().getMarketList({}); }, "items/market", json::object()},
        {[] { net().buyItem(1800006, {}); }, "character/item/1800006", json::object()},
    });
}

TEST_F(NetManagerSocialTest, IdsThatCannotNameAPathSendNothing)
{
    json searched = "untouched";
    // The search differs from the calls below: it still answers its caller, with null, because the
    // player typed the id and waits for a result. The starting text shows that the callback really
    // ran.
    net().friendSearch(-4, [&](const json& found) { searched = found; });
    EXPECT_TRUE(searched.is_null()) << "a typed id no player can have finds nobody";
    // Negative numbers, slashes and a question mark would each change which path is requested, so
    // these calls have to end before anything is queued.
    const std::function<void()> refused[] = {
        [] { net().friendRequest(-1); },
        [] { net().friendRemove(-1); },
        [] { net().getCharacter(-1, {}); },
        [] { net().readMail("../account/create", {}); },
        [] { net().readMail("", {}); },
        [] { net().deleteMail("a/b"); },
        [] { net().deleteMail("x?y=1"); },
        [] { net().claimTask(-2); },
        [] { net().arenaClaim(json::array(), -1900102, {}); },
        [] { net().putJadeIntoPool(-6, {}); },
        [] { net().buyItem(-1, {}); },
    };
    // readMail lowers this count before the server replies. Starting at 2 shows that the id is
    // checked earlier still.
    Account::getInstance().mail = 2;
    for (const auto& call : refused) {
        call();
    }
    EXPECT_TRUE(wire.posted.empty());
    EXPECT_EQ(Account::getInstance().mail, 2) << "a refused read leaves the unread count";
    // Eleven calls in the list and the search before them make 12 log lines.
    EXPECT_EQ(log.count("not allowed in a request path"), 12u) << log.text();
}

TEST_F(NetManagerSocialTest, FriendRepliesReachTheSocialListsAndTheCallers)
{
    std::vector<std::size_t> updates; // the size of the list each "FriendUpdate" found
    // The listener measures the list while the event is being raised, so a list filled in
    // afterwards would show up as a wrong size.
    EventManager::getInstance().addEventListener(
        EventManager::FRIEND_UPDATE, [&](plat::Event&) { updates.push_back(context->appFriends.size()); });
    net().getFriends();
    EXPECT_EQ(own(0)["friends"], json::array()) << "no social friends yet: an empty list";
    wire.reply("character/friends", {{"friends", json::array({{{"id", 100001003}, {"uid", "fb1"}}})}});
    EXPECT_EQ(updates, std::vector<std::size_t>{1}) << "the list is in place when the event comes";
    net().getFriends();
    wire.reply("character/friends", json::object());
    // The earlier friend must not linger: the missing field counts as an empty list, and the event
    // is raised for it too.
    EXPECT_EQ(context->appFriends, json::array()) << "a reply without friends empties the list";
    EXPECT_EQ(updates, (std::vector<std::size_t>{1, 0}));

    std::vector<json> found;
    // Both searches are made before either is answered, so each reply has to find its own
    // callback.
    net().friendSearch(100001003, [&](const json& f) { found.push_back(f); });
    net().friendSearch(100009999, [&](const json& f) { found.push_back(f); });
    wire.reply("friends/search/100001003", {{"friend", {{"id", 100001003}, {"name", "Hana"}}}});
    wire.reply("friends/search/100009999", json::object());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]["name"], "Hana");
    EXPECT_TRUE(found[1].is_null()) << "no player has that id";

    int done = 0;
    net().friendRequest(100001003, [&] { ++done; });
    wire.reply("friends/request/100001003", {{"id", 100001003}, {"accepted", 1}});
    net().friendRemove(100001003, [&] { ++done; });
    wire.reply("friends/remove/100001003", {{"id", 100001003}});
    // The two calls pass no data to their callbacks; the count shows that each ran once.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.contains("friends/request/ >> ")) << log.text();

    json character;
    // The extra part beside the character has to come through as well, so the reply is compared as
    // a whole.
    const json reply = {{"character", {{"id", 100001004}}}, {"extra", {{"arenaRecord", {{"badge", 30}}}}}};
    net().getCharacter(100001004, [&](const json& r) { character = r; });
    wire.reply("character/get/100001004", reply);
    EXPECT_EQ(character, reply) << "the whole reply";
}

TEST_F(NetManagerSocialTest, ReadingMailLowersTheBadgeFirstAndCreditsItsItemsWithoutAPopup)
{
    json mails;
    net().loadMail([&](const json& list) { mails = list; });
    wire.reply("character/mail/load", json::object());
    EXPECT_EQ(mails, json::array()) << "no mail field: an empty list";

    // The unread count before the call, and the one expected straight after it.
    struct Case
    {
        int unreadBefore;
        int unreadAfter;
    };
    // 3 drops to 2, while 0 stays at 0: the count does not go negative, yet the mail is still
    // requested.
    for (const Case c : {Case{3, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.unreadBefore);
        Account::getInstance().mail = c.unreadBefore;
        int called = 0;
        net().readMail("a1b2", [&] { ++called; });
        EXPECT_EQ(Account::getInstance().mail, c.unreadAfter) << "before the reply";
        EXPECT_EQ(wire.posted.back().path, "character/mail/read/a1b2") << "posted whatever the count";
        const json stone = {{"id", 1900054}, {"u", "k9"}};
        // Emptied for each round, as the list would otherwise still hold the stone credited
        // before.
        context->credited.clear();
        wire.reply("character/mail/read/a1b2", {{"id", "a1b2"}, {"items", json::array({stone})}});
        EXPECT_EQ(context->credited, std::vector<json>{stone});
        EXPECT_EQ(called, 1);
    }
    // Neither a callback nor items this time: the reply has to be handled without both.
    net().readMail("a1b2");
    context->credited.clear();
    wire.reply("character/mail/read/a1b2", {{"id", "a1b2"}});
    EXPECT_TRUE(context->credited.empty()) << "a later read credits nothing";
    EXPECT_TRUE(view->rewards.empty()) << "attachments come without the reward popup";
}

TEST_F(NetManagerSocialTest, RequestGiftCreditsTheSenderWithThePopupThenRefreshesTasksThenCallsBack)
{
    // Needed here because the points and the scroll are credited to the main character, who starts
    // with 0 points and an empty inventory.
    CharacterMain& main = signIn();
    std::vector<std::string> order;
    net().sendRequestGift(json::array({100001003, 100001004}), 0, [&] {
        order.push_back("callback");
        // Checked inside the callback, because by the time wire.reply returns the refresh has
        // already been posted.
        EXPECT_EQ(net().queued(), 1u) << "the task refresh is queued before the callback";
    });
    // The reward is a bare number here. Item 2200040 raises the points from 0 to 40 and shows the
    // text message, not the reward popup.
    wire.reply("character/request", {{"item", 2200040}, {"sent", 2}});
    EXPECT_EQ(main.pal(), 40);
    EXPECT_EQ(view->texts().back(), "You got 40 pal points.");
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_EQ(wire.posted.back().path, "character/tasks/update");
    // The refresh has to be answered before the next gift, since queued calls go out one after
    // another.
    wire.reply("character/tasks/update", {{"tasks", json::array()}});

    net().sendRequestGift(json::array({100001003}), 1900054);
    // A reward that is an object takes the other way: it is shown in the popup and lands in the
    // inventory, where id and "u" find it.
    const json scroll = {{"id", 1900059}, {"u", "s4"}};
    wire.reply("character/request", {{"item", scroll}});
    ASSERT_EQ(view->rewards.size(), 1u);
    EXPECT_EQ(view->rewards[0], json::array({scroll}));
    EXPECT_NE(main.getInv(1900059, "s4"), nullptr);
    wire.reply("character/tasks/update", json::object());

    // Remembered because the points message from the first gift is still in the list.
    const std::size_t messages = view->messages.size();
    net().sendRequestGift(json::array({100001003}), 1);
    wire.reply("character/request", {{"item", nullptr}});
    EXPECT_EQ(view->messages.size(), messages) << "no reward, nothing shown";
    EXPECT_EQ(view->rewards.size(), 1u);
}

TEST_F(NetManagerSocialTest, ArenaEventAndMarketRepliesGoToTheirCallersWhole)
{
    json opponent, extra;
    // The exception among these calls: its callback gets the character and the extra part as two
    // arguments, where the calls in the table below hand over the reply undivided.
    net().getArenaChallenge(1, [&](const json& c, const json& e) {
        opponent = c;
        extra = e;
    });
    wire.reply("arena/challenge", {{"character", {{"id", 100001007}, {"level", 14}}},
                                   {"extra", {{"arenaRecord", {{"badge", 220}}}}}});
    EXPECT_EQ(opponent["id"], 100001007);
    EXPECT_EQ(extra["arenaRecord"]["badge"], 220);

    struct Case
    {
        // Takes the callback as a parameter, so that one loop can pass the same kind of recorder
        // to each call.
        std::function<void(NetManager::Reply)> call;
        const char* path;
        json reply;
    };
    // The two buyItem rows carry a status other than success. Both still reach the caller, who has
    // to read the status; it is not treated as a refusal by the server.
    const Case cases[] = {
        {[](auto cb) { net().getArenaTop(cb); }, "arena/top", {{"rank", 61}, {"top", json::array()}}},
        {[](auto cb) { net().recruitArenaHelper(100001003, 7, cb); },
         "arena/helper",
         {{"result", 0}, {"palRequired", 9}}},
        {[](auto cb) { net().getArenaReward(0, cb); },
         "arena/reward",
         {{"rewards", json::array()}, {"badge", -5}}},
        {[](auto cb) { net().getArenaList(cb); }, "arena/claim/list", {{"list", json::array()}}},
        {[](auto cb) { net().arenaClaim(json::array(), 1900102, cb); },
         "arena/claim/1900102",
         {{"item", {{"id", 1900102}}}}},
        {[](auto cb) { net().getEventData(cb); }, "event/get", {{"supported", json::array({2})}}},
        {[](auto cb) { net().putJadeIntoPool(6, cb); }, "event/put/6", {{"teamId", 6}, {"jade", 20}}},
        {[](auto cb) { net().getMarketList(cb); }, "items/market", {{"items", json::array()}}},
        {[](auto cb) { net().buyItem(1800006, cb); },
         "character/item/1800006",
         {{"status", -1}, {"gold", 20}}},
        {[](auto cb) { net().buyItem(1800006, cb); }, "character/item/1800006", {{"status", 7}}},
    };
    Account::getInstance().setGold(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared inside the loop so that a callback which never ran leaves null and fails the
        // comparison.
        json got;
        c.call([&](const json& reply) { got = reply; });
        wire.reply(c.path, c.reply);
        EXPECT_EQ(got, c.reply);
    }
    EXPECT_EQ(Account::getInstance().gold(), 20) << "a purchase reply changes no balance by itself";
    net().getArenaReward(1);
    wire.reply("arena/reward", json::object()); // no callback: nothing to call
    // The request has left the queue although nobody was waiting for its reply.
    EXPECT_FALSE(net().serialInFlight());
}

TEST_F(NetManagerSocialTest, ARefusalReachesNoCallerAndStopsTheGameOnOk)
{
    bool called = false;
    // Two calls are queued, so that the second one can show what happens to the rest after a
    // refusal.
    net().buyItem(1800006, [&](const json&) { called = true; });
    net().getMarketList([&](const json&) { called = true; });
    // The error stands at the top of the reply in place of the data. This sets a refusal apart
    // from a status inside the data, which the purchase call hands on to its caller.
    wire.envelope("character/item/1800006", {{"error", "gold too low"}});
    EXPECT_FALSE(called);
    EXPECT_EQ(view->texts().back(), "Server error: gold too low");
    // The market request was queued behind the purchase and is held back even before OK is
    // pressed.
    EXPECT_EQ(wire.posted.size(), 1u) << "nothing more leaves after a refusal";
    view->pressOk();
    EXPECT_TRUE(hub->stopped());
}
