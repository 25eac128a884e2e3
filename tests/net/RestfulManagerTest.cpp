/*
 * Checks how HTTP results turn into JSON replies or failure texts, first by calling decode on
 * hand-built results and then by posting to a local HTTP server. The fixture destroys the
 * singleton around each test, registers the routes, starts the server and then gives the manager
 * its address. Replies do not arrive inside service, so a test captures variables in its handlers
 * and pumps client and clock until they change. The slow route blocks until release is called,
 * which lets tests fix the order of answers or force a timeout.
 */
#include "net/RestfulManager.h"

#include "platform/io/LocalHttpServer.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using nlohmann::json;
using plat::HttpError;
using plat::HttpResult;
using vk::net::RestfulManager;

namespace {

// No transport error and status 200, so the outcome of such a case depends on the body alone.
HttpResult okBody(const std::string& body)
{
    return HttpResult{HttpError::None, 200, body, "application/json", {}};
}

} // namespace

TEST(RestfulManagerDecode, EnvelopeTable)
{
    // An empty failure means decode must succeed and reply is compared; with a failure set, only
    // the start of the text is checked and reply is ignored.
    struct Case
    {
        const char* name;
        HttpResult result;
        bool raw;
        std::optional<std::string> failure; // prefix of the failure text
        json reply;
        // Separate from failure: data that cannot be decoded still counts as a success with a null
        // reply, and this flag alone tells it from the data text "null".
        bool jsonError;
    };
    // The envelope holds its data as JSON text, so it is parsed twice: {"data":"{\"a\":1}"} yields
    // the text {"a":1}, then the object. Asking for raw adds that text under "raw", but only to an
    // object; [1] comes back unchanged. A truthy error returns the whole envelope with data
    // undecoded, while error 0 is ignored. With data null or absent the envelope itself is the
    // reply.
    const Case cases[] = {
        {"decoded data", okBody(R"({"data":"{\"a\":1}"})"), false, {}, {{"a", 1}}, false},
        {"raw data", okBody(R"({"data":"{\"a\":1}"})"), true, {}, {{"a", 1}, {"raw", R"({"a":1})"}}, false},
        {"raw on a non-object", okBody(R"({"data":"[1]"})"), true, {}, json::array({1}), false},
        {"error wins over data",
         okBody(R"({"error":"no","data":"{\"a\":1}"})"),
         false,
         {},
         {{"error", "no"}, {"data", R"({"a":1})"}},
         false},
        {"false error reads data", okBody(R"({"error":0,"data":"{\"a\":1}"})"), false, {}, {{"a", 1}}, false},
        {"empty envelope", okBody("{}"), false, {}, json::object(), false},
        {"null data",
         okBody(R"({"data":null,"maintenance":"x"})"),
         false,
         {},
         {{"data", nullptr}, {"maintenance", "x"}},
         false},
        {"data text null", okBody(R"({"data":"null"})"), false, {}, nullptr, false},
        {"data cut short", okBody(R"({"data":"{"})"), false, {}, nullptr, true},
        {"data not a text", okBody(R"({"data":{"a":1}})"), false, {}, nullptr, true},
        {"html page", okBody("<html>Sign in</html>"), false,
         std::string("ERROR :: RestfulManager.loadCompleted :: "), nullptr, false},
        {"body null", okBody("null"), false, std::string("ERROR :: RestfulManager.loadCompleted :: "),
         nullptr, false},
        {"status 500", HttpResult{HttpError::Status, 500, R"({"data":"{}"})", {}, "HTTP status 500"}, false,
         std::string("HTTP Response Status Error :: status >> 500"), nullptr, false},
        {"status 204", HttpResult{HttpError::None, 204, "", {}, {}}, false,
         std::string("HTTP Response Status Error :: status >> 204"), nullptr, false},
        {"io", HttpResult{HttpError::Io, 0, "", {}, "reset"}, false, std::string("IO Error:reset"), nullptr,
         false},
        {"timeout", HttpResult{HttpError::Timeout, 0, "", {}, "timed out"}, false,
         std::string("IO Error:timed out"), nullptr, false},
        {"security", HttpResult{HttpError::Security, 0, "", {}, "cert"}, false,
         std::string("Security Error:cert"), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A result without a transport error can still fail: status 204 does, and so does a 200
        // whose body is HTML or a bare null.
        RestfulManager::Outcome out = RestfulManager::decode(c.result, c.raw);
        EXPECT_EQ(out.failed, c.failure.has_value());
        if (c.failure) {
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test.
            EXPECT_EQ(out.failureText.rfind(*c.failure, 0), 0u) << out.failureText;
        } else {
            EXPECT_EQ(out.reply, c.reply);
        }
        EXPECT_EQ(out.jsonError, c.jsonError);
    }
}

TEST(RestfulManagerDecode, ParserMessageQuotesNoInput)
{
    // The body breaks off inside the token string. A parse error from nlohmann::json quotes the
    // last text it read, so passing its message on unchanged would put the token into the failure
    // text.
    const auto out = RestfulManager::decode(okBody(R"({"authToken":"abcdef0123)"), false);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.failureText.find("abcdef0123"), std::string::npos) << out.failureText;
}

class RestfulManagerTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    io_test::LocalHttpServer server;
    // Counts requests that have entered the slow route. It is atomic because the route handlers
    // run on server threads while the test thread reads it.
    std::atomic<int> holds{0};

    void SetUp() override
    {
        // Starts from a new instance, so options changed by an earlier test, such as the 0.3 s
        // timeout, do not carry over.
        RestfulManager::destroyInstance();
        auto& r = server.routes();
        // The inner object is dumped to text before it goes into the envelope, because decode
        // expects data to be a string.
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(
                json{
                    {"data", json{{"body", req.body}, {"type", req.get_header_value("Content-Type")}}.dump()}}
                    .dump(),
                "application/json");
        });
        r.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Raised before the wait, so a test that sees the count knows the request has arrived
            // and is being held.
            ++holds;
            server.waitForRelease();
            res.set_content(R"({"data":"{\"n\":\"slow\"}"})", "application/json");
        });
        r.Post("/fast", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"data":"{\"n\":\"fast\"}"})", "application/json");
        });
        r.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.start();
        // Service names are added to this base address, so service("echo") reaches the /echo
        // route.
        transport().init(server.url("/"));
    }
    void TearDown() override
    {
        // The timeout test leaves its handler blocked in the slow route; it has to be let go
        // before the server member is destroyed.
        server.release();
        RestfulManager::destroyInstance();
    }
    static RestfulManager& transport() { return RestfulManager::getInstance(); }
    bool pump(const std::function<bool()>& condition)
    {
        return io_test::pumpUntil(transport().client(), clock, condition);
    }
};

TEST_F(RestfulManagerTest, PostsJsonAndANullBodyAsAnEmptyObject)
{
    std::optional<json> reply;
    transport().service("echo", [&](const json& r) { reply = r; }, nullptr, {});
    EXPECT_FALSE(reply) << "nothing arrives inside service";
    ASSERT_TRUE(pump([&] { return reply.has_value(); }));
    EXPECT_EQ((*reply)["body"], "{}");
    EXPECT_EQ((*reply)["type"], "application/json");

    // Cleared so that the next pump waits for the second reply and does not return at once on the
    // first.
    reply.reset();
    // The datatype entry does two jobs: it asks for the raw text in the reply, and it is still
    // posted to the server as part of the body.
    transport().service("echo", [&](const json& r) { reply = r; }, json{{"datatype", "raw"}, {"k", 1}}, {});
    ASSERT_TRUE(pump([&] { return reply.has_value(); }));
    EXPECT_EQ(json::parse((*reply)["body"].get<std::string>()), json({{"datatype", "raw"}, {"k", 1}}));
    EXPECT_TRUE((*reply)["raw"].is_string());
    EXPECT_EQ(transport().inFlight(), 0u);
}

TEST_F(RestfulManagerTest, RequestsInFlightReachTheirOwnHandlers)
{
    std::vector<std::string> order;
    transport().service("slow", [&](const json& r) { order.push_back(r["n"]); }, nullptr, {});
    // Waits until the server is holding the slow request, so both requests are really open at the
    // same time.
    ASSERT_TRUE(pump([&] { return holds.load() == 1; }));
    transport().service("fast", [&](const json& r) { order.push_back(r["n"]); }, nullptr, {});
    ASSERT_TRUE(pump([&] { return order.size() == 1; }));
    // Released only after the fast reply was handled, so the order fast, slow is forced and does
    // not depend on timing.
    server.release();
    ASSERT_TRUE(pump([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(RestfulManagerTest, FailuresReachOnlyTheFailureHandler)
{
    std::optional<std::string> failure;
    bool called = false;
    transport().service(
        "fail", [&](const json&) { called = true; }, nullptr,
        [&](const std::string& text) { failure = text; });
    ASSERT_TRUE(pump([&] { return failure.has_value(); }));
    EXPECT_EQ(*failure, "HTTP Response Status Error :: status >> 500");
    // A few more frames give a wrongly queued reply the chance to arrive before the flag is
    // checked.
    clock.frames(3);
    EXPECT_FALSE(called);
}

TEST_F(RestfulManagerTest, HungConnectionTimesOutAsAnIoFailure)
{
    plat::HttpOptions options = transport().client().options();
    // Nothing releases the slow route in this test, so only this 0.3 s limit can end the request.
    options.totalTimeout = 0.3;
    transport().client().setOptions(options);
    std::optional<std::string> failure;
    transport().service("slow", {}, nullptr, [&](const std::string& text) { failure = text; });
    ASSERT_TRUE(pump([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->rfind("IO Error:", 0), 0u) << *failure;
}
