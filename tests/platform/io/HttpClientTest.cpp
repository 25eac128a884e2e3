/*
 * Runs HttpClient against a loopback server that answers on its own thread, while the client's
 * results arrive through the frame clock that the test advances. The helper fetch sends one GET
 * and pumps frames until its result is there; tests with several requests in flight keep their own
 * callbacks and pump on a condition. Failures are expected to fall into distinct kinds: a bad
 * status, an I/O error, a timeout or a security refusal. The certificate test builds its own TLS
 * server, because the fixture's server speaks plain HTTP.
 */
#include "platform/io/HttpClient.h"
#include "platform/io/Json.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

using io_test::LocalHttpServer;
using io_test::pumpUntil;
using plat::HttpClient;
using plat::HttpError;
using plat::HttpOptions;
using plat::HttpResult;
using testing_support::TestClock;

namespace {

// The limits are low enough for the fixture's routes to cross them: "/big" sends 4096 bytes
// against 1000, and "/loop" redirects without end against 3.
HttpOptions shortOptions()
{
    HttpOptions options;
    options.connectTimeout = 2.0;
    options.totalTimeout = 5.0;
    options.maxRedirects = 3;
    options.maxReplyBytes = 1000;
    return options;
}

class HttpClientTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the client goes before the server it talks to,
    // and the clock goes last.
    TestClock clock;
    LocalHttpServer server;
    HttpClient client{shortOptions()};

    void SetUp() override
    {
        auto& r = server.routes();
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins the content type and the body with "|", so one comparison checks both as the
            // server received them.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        r.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        r.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"error":"boom"})", "application/json");
        });
        r.Get("/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Sign in to the network</body></html>", "text/html");
        });
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "application/octet-stream");
        });
        r.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Needs this because the port is read when the request comes in; at the time the route is
        // added the server has no port yet.
        r.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
            // Another loopback address, but not one of the allowed host names.
            res.set_redirect("http://127.0.0.2:" + std::to_string(server.port()) + "/file");
        });
        // Must come last, also because url() builds on the port bound here, which is 0 until then.
        server.start();
    }

    // Sends one GET and pumps until its result arrives.
    HttpResult fetch(const std::string& url)
    {
        std::optional<HttpResult> result;
        client.get(url, [&](const HttpResult& r) { result = r; });
        EXPECT_FALSE(result) << "results come from the frame clock, never from inside get";
        EXPECT_TRUE(pumpUntil(client, clock, [&] { return result.has_value(); })) << url;
        // If the pump gave up, a default result is returned, so the caller's checks fail in the
        // normal way instead of reading an empty optional.
        return result.value_or(HttpResult{});
    }
};

} // namespace

TEST_F(HttpClientTest, PostsTextWithItsContentTypeAndGets)
{
    std::optional<HttpResult> posted;
    // The null, the escaped quotes and the blanks in the body show that the text is sent byte for
    // byte.
    client.post(server.url("/echo"), R"({"authToken":null,"id":"a \"quoted\" text"})", "application/json",
                [&](const HttpResult& r) { posted = r; });
    HttpResult got = fetch(server.url("/file"));
    // Pumping for the GET drives the POST too, so it may already be finished; pumpUntil tests its
    // condition first and then returns at once.
    ASSERT_TRUE(pumpUntil(client, clock, [&] { return posted.has_value(); }));

    EXPECT_TRUE(posted->ok()) << posted->message;
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(posted->body, R"(application/json|{"authToken":null,"id":"a \"quoted\" text"})");
    EXPECT_TRUE(got.ok()) << got.message;
    EXPECT_EQ(got.body, "hello");
    EXPECT_EQ(got.contentType, "text/plain");
    EXPECT_EQ(fetch(server.url("/moved")).body, "hello") << "redirects are followed";
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, EachKindOfFailureIsReportedAsItself)
{
    struct Case
    {
        std::string url;
        HttpError error;
        int status;
        const char* messagePart;
    };
    // The status is that of the last reply received, even if the request failed for another
    // reason. "/big" has delivered its 200 before the size limit stops it, "/loop" and "/away" end
    // on the 302 that would lead further, and the closed port gives 0 because nothing answered.
    const Case cases[] = {
        {server.url("/fail"), HttpError::Status, 500, "HTTP status 500"},
        {"http://127.0.0.1:" + std::to_string(io_test::closedPort()) + "/", HttpError::Io, 0, "127.0.0.1"},
        {server.url("/big"), HttpError::Io, 200, "reply larger than 1000 bytes"},
        {server.url("/loop"), HttpError::Io, 302, "redirects"},
        {server.url("/away"), HttpError::Security, 302, "http://127.0.0.2:"},
    };
    for (const auto& c : cases) {
        HttpResult result = fetch(c.url);
        EXPECT_EQ(result.error, c.error) << c.url << ": " << result.message;
        EXPECT_EQ(result.status, c.status) << c.url;
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        // Position 0 makes rfind a prefix test.
        EXPECT_EQ(result.message.rfind("HttpClient :: ", 0), 0u) << result.message;
    }
    EXPECT_EQ(fetch(server.url("/fail")).body, R"({"error":"boom"})") << "a failed status keeps its body";
}

TEST_F(HttpClientTest, AnHtmlPageArrivesAsItIsAndDoesNotParseAsJson)
{
    HttpResult result = fetch(server.url("/html"));
    // A page served with status 200 is a success for the client, which does not judge the content;
    // the caller finds out when parsing fails.
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.contentType, "text/html");
    nlohmann::json value;
    std::string error;
    EXPECT_FALSE(plat::Json::parse(result.body, value, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HttpClientTest, AHungServerTimesOut)
{
    HttpOptions options = shortOptions();
    // "/hold" waits up to 10 s for release(), so the 0.2 s limit strikes first and no status has
    // arrived. The server's destructor then releases the handler, so its thread can be joined
    // without the full wait.
    options.totalTimeout = 0.2;
    client.setOptions(options);
    HttpResult result = fetch(server.url("/hold"));
    EXPECT_EQ(result.error, HttpError::Timeout) << result.message;
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpClientTest, OnlyHttpsOrLoopbackHttpIsFetched)
{
    for (const char* allowed : {"https://example.com/api/", "http://127.0.0.1:8080/x", "http://[::1]:80/",
                                "http://localhost/", "HTTP://LocalHost:1/"}) {
        // An empty text means allowed. Scheme and host are compared without regard to case, and
        // the port plays no part.
        EXPECT_EQ(HttpClient::checkUrl(allowed), "") << allowed;
    }
    // None of these may reach the network: they fail on the next frame without a connection.
    for (const char* refused :
         {"http://example.com/", "http://127.0.0.1@example.com/", "http://10.0.0.1/", "http://127.0.0.2/",
          "ftp://127.0.0.1/", "file:///etc/passwd", "no url at all"}) {
        HttpResult result = fetch(refused);
        EXPECT_EQ(result.error, HttpError::Security) << refused;
        EXPECT_NE(result.message.find(refused), std::string::npos) << result.message;
    }
    EXPECT_EQ(
        fetch("http://example.com/").message,
        "HttpClient :: only https, or http to a loopback host (127.0.0.1, ::1, localhost), is allowed >> "
        "http://example.com/");
}

TEST_F(HttpClientTest, CallbacksOfAGoneOwnerOrACancelledRequestNeverRun)
{
    int calls = 0;
    // Held by pointer so that the owner can be destroyed in the middle of the test, while its
    // request is pending.
    auto owner = std::make_unique<plat::Owner>();
    client.get(
        server.url("/hold"), [&](const HttpResult&) { ++calls; }, owner->token());
    auto cancelled = client.get(server.url("/hold"), [&](const HttpResult&) { ++calls; });
    bool laterRan = false;
    client.get(server.url("/hold"), [&](const HttpResult&) { laterRan = true; });
    clock.frames(2);
    owner.reset();
    client.cancel(cancelled);
    // The replies are let go only after the owner is gone and the request cancelled, so an answer
    // that still comes in for either must be dropped.
    server.release();
    // Waiting for pending() to reach 0 gives an unwanted callback its chance to run before calls
    // is checked.
    ASSERT_TRUE(pumpUntil(client, clock, [&] { return client.pending() == 0; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(laterRan) << "the others still complete";
}

TEST(HttpClientTlsTest, AnUntrustedCertificateIsASecurityFailure)
{
    TestClock clock;
    LocalHttpServer server(TESSAROC_TEST_FIXTURES "/tls/cert.pem", TESSAROC_TEST_FIXTURES "/tls/key.pem");
    server.routes().Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    server.start();
    HttpClient client{shortOptions()};
    client.warmUp();
    std::optional<HttpResult> result;
    client.get(server.url("/file", "https"), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(client, clock, [&] { return result.has_value(); }));
    EXPECT_EQ(result->error, HttpError::Security) << result->message;
    // The handshake fails before the request is sent, so nothing of the reply can have come
    // through.
    EXPECT_EQ(result->body, "");
}
