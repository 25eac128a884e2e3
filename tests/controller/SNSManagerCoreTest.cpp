// The asked-today and invited-today lists with their UTC day, and the report of finished
// requests to the game server.
#include "controller/SNSManagerCore.h"
#include "controller/ISNSContext.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using nlohmann::json;
using vk::controller::ISNSContext;
using vk::controller::SNSManagerCore;
using vk::utils::TimeUtil;

namespace {

// 2024-03-10 12:00:00 UTC and its neighbours, in Unix seconds.
constexpr std::int64_t NOON = 1710072000;
// Twelve hours after NOON (43200 s) and the first second of the next UTC day, so MIDNIGHT - 1 and
// MIDNIGHT + 1 lie two seconds apart but on different days.
constexpr std::int64_t MIDNIGHT = 1710115200; // 2024-03-11 00:00:00
constexpr std::int64_t DAY = 86400;

class FakeContext : public ISNSContext
{
public:
    json record = json::object();
    bool signedIn = true;
    bool connected = true;
    int gifts = 0;
    std::vector<std::pair<json, int>> reports;

    // Hands out the address of the member itself, so what the core writes to the record can be
    // read back by a test, and a test's edits reach the core; null stands for nobody signed in.
    json* characterRecord() override { return signedIn ? &record : nullptr; }
    void addGift() override { ++gifts; }
    bool isConnected() const override { return connected; }
    void getFriends() override {}
    void sendRequestGift(const json& ids, int type) override { reports.emplace_back(ids, type); }
};

// The core with the network side stubbed out.
class Core : public SNSManagerCore
{
public:
    using SNSManagerCore::reportRequest;
    using SNSManagerCore::SNSManagerCore;
    bool isEnabled() const override { return true; }
    std::vector<std::string> friends() const override { return {}; }
    void getAccessToken(TokenCallback) override {}
    void invite() override {}
    void sendRequest(const std::string&, const std::string&, const std::vector<std::string>&, int,
                     SentCallback) override
    {
    }
    void logout() override {}
    std::string pictureUrl(const std::string&) const override { return {}; }
};

class SNSManagerCoreTest : public ::testing::Test
{
protected:
    // The clock is set in milliseconds while the dates in the record are seconds, hence the * 1000
    // at each setting. It is declared before core, so time already stands at NOON when the core is
    // built.
    TimeUtil::FixedNow now{NOON * 1000};
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    Core core{context};
};

} // namespace

TEST_F(SNSManagerCoreTest, ListsAreEmptiedOnALaterUtcDayAndWhenTheirDateIsZero)
{
    struct Case
    {
        const char* name;
        json stored; // the record's request / invite field
        std::int64_t nowSeconds;
        json expected;
        bool restamped; // the record's list emptied and its date moved to now
    };
    const json ids = {5, 7};
    // The day is compared, not the age: two seconds across midnight empty the list, while an hour
    // within the day does not. A zero or missing date counts as an earlier day. In the last case
    // the date is today's, so the string reads as an empty list but the record is left untouched.
    const std::vector<Case> cases = {
        {"earlier today", {{"sent", ids}, {"date", NOON - 3600}}, NOON, ids, false},
        {"yesterday", {{"sent", ids}, {"date", NOON - DAY}}, NOON, json::array(), true},
        {"one second before midnight",
         {{"sent", ids}, {"date", MIDNIGHT - 1}},
         MIDNIGHT + 1,
         json::array(),
         true},
        {"date 0", {{"sent", ids}, {"date", 0}}, NOON, json::array(), true},
        {"date missing", {{"sent", ids}}, NOON, json::array(), true},
        {"no record yet", nullptr, NOON, json::array(), true},
        {"sent not a list", {{"sent", "5,7"}, {"date", NOON}}, NOON, json::array(), false},
    };
    for (const Case& c : cases) {
        for (const char* key : {"request", "invite"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + key);
            auto ctx = std::make_shared<FakeContext>();
            // A null case leaves the key out altogether, so the core has to create the field
            // before it can stamp it.
            if (!c.stored.is_null()) {
                ctx->record[key] = c.stored;
            }
            // A new core for each key and case, because a list is taken from the record at its
            // first read and then kept in memory.
            Core fresh{ctx};
            now.set(c.nowSeconds * 1000);
            const json& list = std::string(key) == "request" ? fresh.requestSent() : fresh.inviteSent();
            EXPECT_EQ(list, c.expected);
            if (c.restamped) {
                EXPECT_EQ(ctx->record[key]["sent"], json::array());
                EXPECT_EQ(ctx->record[key]["date"], c.nowSeconds);
            } else {
                EXPECT_EQ(ctx->record[key], c.stored) << "a list of today leaves the record as it was";
            }
        }
    }
}

TEST_F(SNSManagerCoreTest, InsertsStayInMemoryUntilTheNextUtcDay)
{
    context->record["request"] = {{"sent", {5, 7}}, {"date", NOON - 60}};
    context->record["invite"] = {{"sent", {"100002"}}, {"date", NOON - 60}};

    // The inserts come before any read, so they must first take over the stored list: 9 and 11 end
    // up behind 5 and 7.
    core.insertRequestSent(json{9, 11});
    core.insertInviteSent(json{"100003"});
    EXPECT_EQ(core.requestSent(), json({5, 7, 9, 11}));
    EXPECT_EQ(core.inviteSent(), json({"100002", "100003"}));
    EXPECT_EQ(context->record["request"]["sent"], json({5, 7})) << "an insert leaves the record's list alone";

    // The list was taken at the first read: later changes of the record do not replace it.
    context->record["request"]["sent"] = json{1};
    EXPECT_EQ(core.requestSent(), json({5, 7, 9, 11}));

    now.set((MIDNIGHT + 5) * 1000);
    EXPECT_EQ(core.requestSent(), json::array());
    EXPECT_EQ(core.inviteSent(), json::array());
    core.insertRequestSent(json{3});
    EXPECT_EQ(core.requestSent(), json({3})) << "the new day's list starts from the insert";
    EXPECT_EQ(context->record["request"]["date"], MIDNIGHT + 5);
}

TEST_F(SNSManagerCoreTest, ListsKeepTheirOwnDayBeforeSignIn)
{
    context->signedIn = false;
    core.insertRequestSent(json{4});
    EXPECT_EQ(core.requestSent(), json({4}));
    // Exactly 24 hours on. With characterRecord null, the date has to live in the core itself.
    now.set((NOON + DAY) * 1000);
    EXPECT_EQ(core.requestSent(), json::array()) << "no record to hold the day, yet the day still turns";
}

TEST_F(SNSManagerCoreTest, FinishedRequestsAreReportedByType)
{
    // Uids come as text or as numbers, and both must match the text uids of the recipients; 303
    // has no uid, so no recipient can match it.
    core.setAppFriends(json{{{"id", 301}, {"uid", "100002"}},
                            {{"id", 302}, {"uid", 100004}},
                            {{"id", 303}},
                            {{"id", 304}, {"uid", "100009"}}});
    struct Case
    {
        std::vector<std::string> to;
        int type;
        json ids;
    };
    // An invite goes out with the recipients' uids as given, since invited people need not be
    // among the app friends: 100005 stays in the list. The other types are translated to ids:
    // 100002 gives 301, 100004 gives 302, and 100005 is dropped.
    const std::vector<Case> cases = {
        {{"100002", "100004", "100005"}, SNSManagerCore::REQUEST_GIFT, {301, 302}},
        {{"100005", "100002"}, SNSManagerCore::REQUEST_INVITE, {"100005", "100002"}},
        {{"100009"}, SNSManagerCore::REQUEST_RESURRECTION_STONE, {304}},
        {{"100004"}, SNSManagerCore::REQUEST_FRIENDSHIP_SCROLL, {302}},
    };
    for (const Case& c : cases) {
        core.reportRequest(c.to, c.type);
    }
    ASSERT_EQ(context->reports.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(context->reports[i].first, cases[i].ids)
            << "in the order of appFriends, unknown uids dropped";
        EXPECT_EQ(context->reports[i].second, cases[i].type);
    }
    EXPECT_EQ(context->gifts, 1) << "only the friendship-scroll request counts a gift";

    // Same type as the call that counted a gift, so this shows that an empty list is turned away
    // before the counting too.
    core.reportRequest({}, SNSManagerCore::REQUEST_FRIENDSHIP_SCROLL);
    EXPECT_EQ(context->reports.size(), cases.size()) << "no recipients: nothing reported";
    EXPECT_EQ(context->gifts, 1);
}
