// The football-cup event: its pages and pot while it runs, backing each team once for its jade,
// and the closed event.
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

json eventData()
{
    std::ifstream in(std::string(TESSAROC_SERVER_DATA_DIR) + "/event.json");
    return json::parse(in);
}

TEST(EventCallsTest, BackingATeamSpendsItsJadeOnceAndFillsTheSharedPot)
{
    LocalServer local;
    auto aiko = local.newPlayer("Aiko");
    auto ben = local.newPlayer("Ben");
    json data = eventData();

    auto event = local.call(aiko, "event/get");
    EXPECT_EQ(event["eventStatus"], json({{"eventStatus", 1},
                                          {"iconfile", data["iconfile"]},
                                          {"title", data["title"]},
                                          {"tessarocpot", 5000},
                                          {"contentList", data["contentList"]}}));
    EXPECT_EQ(event["supported"], json::array());

    json body = {{"requestId", "back-1"}};
    // Backing costs 30 of the 60 jade a new player holds, and the same 30 goes into the pot: 5000
    // + 30 = 5030.
    auto backed = local.call(aiko, "event/put/1", body);
    EXPECT_EQ(backed, json({{"teamId", 1}, {"jade", 30}, {"tessarocpot", 5030}}));
    // Repeating the requestId returns the first answer instead of a second charge or a refusal, so
    // the jade stays at 30.
    EXPECT_EQ(local.call(aiko, "event/put/1", body), backed);
    EXPECT_EQ(local.jade(aiko), 30);
    EXPECT_EQ(local.call(aiko, "event/get")["supported"], json({1}));
    // The pot is common to both players, while the list of backed teams is each player's own.
    auto other = local.call(ben, "event/get");
    EXPECT_EQ(other["eventStatus"]["tessarocpot"], 5030);
    EXPECT_EQ(other["supported"], json::array());

    // These calls carry no requestId, so backing team 1 again counts as a new attempt. Aiko still
    // holds 30 jade, enough for one more team, so the refusals come from the team and not from the
    // price.
    const std::pair<const char*, const char*> refusals[] = {
        {"event/put/1", "this team is backed already"},
        {"event/put/3", "this team is out of the cup"},
        {"event/put/99", "no such team >> 99"},
    };
    for (auto [path, error] : refusals) {
        EXPECT_EQ(local.refusal(aiko, path), error) << path;
    }
    // This spends the last 30 jade, which leaves team 2 refused for its price alone.
    local.call(aiko, "event/put/5");
    EXPECT_EQ(local.refusal(aiko, "event/put/2"), "not enough jade");
    EXPECT_EQ(local.jade(aiko), 0);
    EXPECT_EQ(local.call(aiko, "event/get")["supported"], json({1, 5}));

    // The end time itself is already outside the event: at exactly that moment the status is 0,
    // and Ben cannot back a team even with 60 jade in hand.
    local.setTime(data["end"].get<std::int64_t>());
    EXPECT_EQ(local.call(ben, "event/get")["eventStatus"]["eventStatus"], 0);
    EXPECT_EQ(local.refusal(ben, "event/put/2"), "the event is not running");
    EXPECT_EQ(local.jade(ben), 60);
}

} // namespace
