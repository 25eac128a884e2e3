// The request queue over a real connection: a reply that never comes becomes the retry question,
// and the resend carries the same requestId.
#include "NetFixture.h"

#include "platform/io/LocalHttpServer.h"

#include <mutex>

using namespace net_test;

namespace {

// Runs the request queue over a real connection to a local server whose route leaves the first
// request hanging and answers later ones at once.
class NetManagerHttpTest : public NetFixture
{
protected:
    io_test::LocalHttpServer server;
    // The route handler runs on a server thread while the test reads the ids on its own, so both
    // take this lock.
    std::mutex mutex;
    std::vector<std::string> requestIds;

    void SetUp() override
    {
        server.routes().Post(
            "/character/draw/t1", [this](const httplib::Request& req, httplib::Response& res) {
                bool first = false;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    requestIds.push_back(json::parse(req.body).value("requestId", ""));
                    first = requestIds.size() == 1;
                }
                if (first) {
                    // The wait stands outside the locked block. With the mutex still held, the
                    // resend would block in the handler and never be answered.
                    server.waitForRelease(); // hangs until the test ends
                }
                res.set_content(R"({"data":"{\"draw\":{\"id\":1800006}}"})", "application/json");
            });
        server.start();
        NetFixture::SetUp();
        // Must follow the fixture's SetUp and come before getInstance, which then builds a fresh
        // transport for init.
        vk::net::RestfulManager::destroyInstance(); // the real wire instead of the fake one
        auto& transport = vk::net::RestfulManager::getInstance();
        transport.init(server.url("/"));
        plat::HttpOptions options = transport.client().options();
        // Kept short because the hung request has to run into this limit before the retry question
        // can appear.
        options.totalTimeout = 0.3;
        transport.client().setOptions(options);
    }
    void TearDown() override
    {
        // Lets the handler still parked in the first request finish before the fixture is taken
        // down.
        server.release();
        NetFixture::TearDown();
    }
    bool pump(const std::function<bool()>& condition)
    {
        return io_test::pumpUntil(vk::net::RestfulManager::getInstance().client(), clock, condition);
    }
};

} // namespace

TEST_F(NetManagerHttpTest, HungReplyBecomesTheRetryQuestionAndTheResendKeepsItsId)
{
    json drawn;
    net().draw("t1", [&](const json& reply) { drawn = reply; });
    ASSERT_TRUE(pump([&] { return !view->messages.empty(); })) << "the hung call did not end";
    EXPECT_EQ(view->texts().front(), "Network trouble, retry?");
    EXPECT_TRUE(net().serialInFlight());

    view->pressOk();
    ASSERT_TRUE(pump([&] { return drawn.is_object(); }));
    EXPECT_EQ(drawn["draw"]["id"], 1800006);
    std::lock_guard<std::mutex> lock(mutex);
    // Two entries mean one hung request and one resend, with no further attempt.
    ASSERT_EQ(requestIds.size(), 2u);
    EXPECT_FALSE(requestIds[0].empty());
    EXPECT_EQ(requestIds[0], requestIds[1]);
}
