// The login and data calls against the local game server: the bodies the client builds are the
// ones the server takes, and no secret reaches the log on the way.
#include "NetFixture.h"

#include "platform/io/LocalHttpServer.h"
#include "support/LocalServer.h"

using namespace net_test;
using vk::controller::Account;
using vk::controller::NetManager;

namespace {

// Puts the real transport and a local game server under the fixture, while storage, view and
// context remain fakes that can be inspected.
class NetManagerServerTest : public NetFixture
{
protected:
    testing_support::LocalServer server;
    int completes = 0;

    void SetUp() override
    {
        NetFixture::SetUp();
        // The fixture's SetUp comes first. The transport it left is then dropped, so that
        // getInstance creates one that can be pointed at the server.
        vk::net::RestfulManager::destroyInstance();
        vk::net::RestfulManager::getInstance().init(server.url());
        net().addEventListener(NetManager::COMPLETE, [this](plat::Event&) { ++completes; });
    }
    bool pump(const std::function<bool()>& condition)
    {
        return io_test::pumpUntil(vk::net::RestfulManager::getInstance().client(), clock, condition, 3000);
    }
};

} // namespace

TEST_F(NetManagerServerTest, GuestStartsThenLogsInAgainFromTheCache)
{
    net().createAccount("Aiko");
    // A message also ends the wait. A refused request then fails the next line with its text
    // instead of using up the time limit.
    ASSERT_TRUE(pump([&] { return completes == 1 || !view->messages.empty(); })) << log.text();
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(view->messages.empty()) << view->texts().front();
    ASSERT_TRUE(storage->stored);
    const std::string secret = storage->stored->secret;
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(context->mainChar["name"], "Aiko");
    EXPECT_FALSE(hub->skillData().empty());
    EXPECT_NE(hub->getSkillData(2100001), nullptr) << "the charge skill is in the data set";
    ASSERT_NE(Account::getInstance().freeChest(), nullptr);
    EXPECT_NE(Account::getInstance().freeChest()->getRecord("hr3"), nullptr);
    for (const char* set : NetManager::DATA_SETS) {
        EXPECT_TRUE(storage->system.count(set)) << set << " is cached";
    }
    // Taken before the second login replaces it, because the log check at the end looks for this
    // first token.
    const std::string token = net().createObject()["authToken"];

    net().login();
    ASSERT_TRUE(pump([&] { return completes == 2 || !view->messages.empty(); })) << log.text();
    EXPECT_TRUE(view->messages.empty());
    EXPECT_EQ(Account::getInstance().id, storage->stored->id);
    for (const char* set : NetManager::DATA_SETS) {
        // The log spans both logins, so a count of 1 means that the first one fetched the set and
        // the second did not. The space after the name keeps a longer name from matching.
        EXPECT_EQ(log.count(std::string("serviceAsync :: sname >> ") + set + " "), 1u)
            << "cached the second time";
    }

    net().syncStamina();
    ASSERT_TRUE(pump([&] { return !context->stamina.empty(); }));
    EXPECT_GT(context->stamina[2], 0);
    EXPECT_NO_SECRET_IN_LOG(log, secret, token);
}

TEST_F(NetManagerServerTest, CallsMadeWhileASecondLoginIsUnderWayGoOutWithItsNewToken)
{
    net().createAccount("Aiko");
    ASSERT_TRUE(pump([&] { return completes == 1 || !view->messages.empty(); })) << log.text();
    const std::string first = net().createObject()["authToken"];

    // The login ends the first token on the server; a queued call and a parallel one made
    // before its answer must not go out with it.
    net().login();
    bool topAnswered = false;
    net().getArenaTop([&](const nlohmann::json& reply) { topAnswered = reply.contains("top"); });
    // Emptied so that a value found later must come from the syncStamina call below and not from
    // the first login.
    context->stamina.clear();
    net().syncStamina();
    // The three results may arrive in any order, so the wait covers them together.
    ASSERT_TRUE(pump([&] {
        return (completes == 2 && topAnswered && !context->stamina.empty()) || !view->messages.empty();
    })) << log.text();
    EXPECT_TRUE(view->messages.empty()) << view->texts().front();
    EXPECT_TRUE(topAnswered);
    EXPECT_FALSE(context->stamina.empty());
    // A changed token shows that the second login really took effect and the calls did not succeed
    // on the old one.
    EXPECT_NE(net().createObject()["authToken"], first);
}
