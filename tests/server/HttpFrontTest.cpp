// The server's front door: slow request heads, connections per peer, and connections that carry
// many requests.
#include "RawConnection.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using server_tests::RawConnection;
using testing_support::LocalServer;

namespace {

const std::string HEALTH = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
const std::string HEALTH_BODY = "{\"status\":\"ok\"}";

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(HttpFrontTest, TricklingClientsHoldUpNobodyAndAreCutOffAtTheHeadDeadline)
{
    LocalServer local([](server::ServerOptions& options) { options.limits.headDeadline = 1s; });
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<RawConnection>(local.port()));
        ASSERT_TRUE(slow.back()->send("POST /character/refresh HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    // Others are answered while all twenty are still sending their heads.
    EXPECT_EQ(local.get("health").status, 200);
    EXPECT_NO_THROW(local.newPlayer());
    for (auto& connection : slow) {
        EXPECT_FALSE(connection->closed());
    }

    // A header line every 200 ms never lets a read wait long, yet the whole head has one deadline.
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    for (int line = 0; std::chrono::steady_clock::now() < giveUp; ++line) {
        bool anyOpen = false;
        for (auto& connection : slow) {
            if (!connection->closed()) {
                anyOpen = true;
                connection->send("X-Line-" + std::to_string(line) + ": 1\r\n");
            }
        }
        if (!anyOpen) {
            break;
        }
        std::this_thread::sleep_for(200ms);
    }
    for (auto& connection : slow) {
        EXPECT_TRUE(connection->closed());
    }
    EXPECT_EQ(local.get("health").status, 200);
}

TEST(HttpFrontTest, ConnectionsPastThePeersCapAndOversizedHeadsAreClosedAtOnce)
{
    LocalServer local([](server::ServerOptions& options) {
        options.limits.maxConnectionsPerPeer = 3;
        options.limits.maxHeadBytes = 1024;
    });
    auto admitted = std::make_unique<RawConnection>(local.port());
    RawConnection second(local.port());
    RawConnection third(local.port());
    RawConnection refused(local.port());
    refused.receive(2s);
    EXPECT_TRUE(refused.closed());
    for (RawConnection* connection : {admitted.get(), &second, &third}) {
        ASSERT_TRUE(connection->send(HEALTH));
        EXPECT_EQ(connection->receive(2s, HEALTH_BODY).rfind("HTTP/1.1 200", 0), 0u);
    }

    // A head that reaches the cap without ending is answered 431 and goes.
    std::string start = "GET /health HTTP/1.1\r\nX-Long: ";
    ASSERT_TRUE(second.send(start + std::string(1024 - start.size(), 'x')));
    EXPECT_EQ(second.receive(2s).rfind("HTTP/1.1 431", 0), 0u);
    EXPECT_TRUE(second.closed());

    // The peer's count falls as its connections end: a new one is served (once the front has seen
    // the end, which it does on its own thread).
    admitted.reset();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        RawConnection next(local.port());
        served = next.send(HEALTH) && next.receive(1s, HEALTH_BODY).rfind("HTTP/1.1 200", 0) == 0;
        if (!served) {
            std::this_thread::sleep_for(20ms);
        }
    }
    EXPECT_TRUE(served);
}

TEST(HttpFrontTest, AConnectionCarriesRequestsInTurnAndPipelinedUntilOneAsksToClose)
{
    LocalServer local;
    RawConnection connection(local.port());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection.send(HEALTH));
        EXPECT_EQ(connection.receive(2s, HEALTH_BODY).rfind("HTTP/1.1 200", 0), 0u) << i;
    }
    ASSERT_TRUE(
        connection.send(HEALTH + "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    std::string both = connection.receive(3s);
    EXPECT_EQ(countOf(both, "HTTP/1.1 200"), 2) << both;
    EXPECT_EQ(countOf(both, HEALTH_BODY), 2) << both;
    EXPECT_TRUE(connection.closed());
}

} // namespace
