// Request bodies are capped while they stream: with a length, chunked, or compressed.
#include "RawConnection.h"
#include "support/LocalServer.h"

#include "platform/io/Zlib.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace std::chrono_literals;
using nlohmann::json;
using server_tests::RawConnection;
using testing_support::LocalServer;

namespace {

// 1 MiB, the size of body at which the server is expected to refuse. The cases below are built
// around it.
constexpr std::size_t CAP = 1 << 20;

// The last line break ends the head, so each header passed in must bring its own.
std::string head(const std::string& headers)
{
    return "POST /character/refresh HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           headers + "\r\n";
}

// The size goes out in hexadecimal, as chunked encoding requires: 65536 bytes start with "10000".
// Empty data would give the chunk that ends the body.
std::string chunk(const std::string& data)
{
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + data + "\r\n";
}

TEST(RequestBodyTest, AChunkedBodyIsReadAsItComes)
{
    LocalServer local;
    auto player = local.newPlayer();
    std::string body = json{{"requestId", "chunked-1"}, {"authToken", player.token}}.dump();
    RawConnection connection(local.port());
    // The cut after ten characters leaves neither chunk valid JSON alone, so the server has to
    // join them.
    ASSERT_TRUE(connection.send(head("Transfer-Encoding: chunked\r\n") + chunk(body.substr(0, 10)) +
                                chunk(body.substr(10)) + "0\r\n\r\n"));
    // Stops at a word from the reply, since the connection may stay open and the read would
    // otherwise last the full 3 seconds.
    std::string reply = connection.receive(3s, "stamina");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find("cur_stamina"), std::string::npos) << reply;
}

TEST(RequestBodyTest, ABodyPastTheCapIsRefusedAtTheCapWhileItIsStillComing)
{
    LocalServer local;
    std::string spaces(64 * 1024, ' ');
    std::string inflating;
    {
        std::string big(2 * CAP, ' ');
        auto packed =
            plat::Zlib::compress({reinterpret_cast<const std::uint8_t*>(big.data()), big.size()}, 9);
        inflating.assign(packed.begin(), packed.end());
    }
    struct Case
    {
        const char* what;
        std::string request; // never a whole body past the cap
    };
    const Case cases[] = {
        {"chunked, never ended",
         [&] {
             std::string request = head("Transfer-Encoding: chunked\r\n");
             // Sends 17 chunks of 64 KiB, one more than the 16 that make up the cap, and no ending
             // chunk. A server that waited for the end would not answer.
             for (std::size_t sent = 0; sent <= CAP; sent += spaces.size()) {
                 request += chunk(spaces);
             }
             return request;
         }()},
        {"compressed, small on the wire",
         head("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(inflating.size()) + "\r\n") +
             inflating},
        {"a declared length past the cap, body not sent", head("Content-Length: 400000000\r\n")},
    };
    for (const auto& c : cases) {
        RawConnection connection(local.port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        std::string reply = connection.receive(3s, "\r\n\r\n");
        EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << c.what << ": " << reply.substr(0, 80);
        // Without a text to stop at, this reads until the server hangs up or the time is over,
        // which gives the close time to arrive before it is checked.
        connection.receive(3s);
        EXPECT_TRUE(connection.closed()) << c.what;
    }
    EXPECT_EQ(local.get("health").status, 200);
}

} // namespace
