/*
 * Checks that a probe reports whether a server answered, not whether it answered well: a URL goes
 * through HttpProbeTransport to an HttpClient, and frames are pumped until the yes or no comes
 * back.
 */
#include "platform/io/HttpProbeTransport.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <optional>

using io_test::LocalHttpServer;
using io_test::pumpUntil;
using testing_support::TestClock;

TEST(HttpProbeTransportTest, AnyReplyMeansReachable)
{
    TestClock clock;
    LocalHttpServer server;
    server.routes().Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.routes().Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    server.start();
    plat::HttpClient client;
    // Declared after the client whose pointer it is given, so it is destroyed first.
    plat::HttpProbeTransport transport(&client);

    const std::pair<std::string, bool> cases[] = {
        {server.url("/ok"), true},
        {server.url("/down"), true}, // the server answered: the network is usable
        {"http://127.0.0.1:" + std::to_string(io_test::closedPort()) + "/", false},
        {"http://example.com/", false}, // refused without touching the network
    };
    for (const auto& [url, reachable] : cases) {
        // The optional keeps "no answer yet" apart from the answer false.
        std::optional<bool> answer;
        transport.check(url, [&](bool r) { answer = r; });
        ASSERT_TRUE(pumpUntil(client, clock, [&] { return answer.has_value(); })) << url;
        EXPECT_EQ(*answer, reachable) << url;
    }
}
