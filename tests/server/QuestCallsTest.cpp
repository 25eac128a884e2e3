// Quests on the server: the start with its flow, stamina and checks, the resume, the completion
// with XP and rewards, daily tries, allies and the timer windows.
#include "server/ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using nlohmann::json;
using testing_support::LocalServer;

namespace {

// Reads the expected flow from the data directory's own file, so a changed flow needs no change
// here. The flows are keyed by the quest id as text.
json flowOf(std::int64_t questId)
{
    std::ifstream in(std::string(TESSAROC_SERVER_DATA_DIR) + "/flows.json");
    return json::parse(in)["flows"][std::to_string(questId)];
}

// Each test gets its own server and player, so stamina, tries and the clock start afresh. The
// server must stay declared before the player, whose initializer already calls it.
class QuestCallsTest : public ::testing::Test
{
protected:
    LocalServer local;
    LocalServer::Player player = local.newPlayer();

    // Starts the quest and reports it won, which costs stamina and uses up one of the day's tries.
    // The replies are not checked here, so tests look at the record afterwards.
    void finish(std::int64_t questId)
    {
        local.call(player, "character/quest/" + std::to_string(questId));
        local.call(player, "character/quest", {{"complete", 1}});
    }
};

TEST_F(QuestCallsTest, StartRepliesWithTheFlowTheRewardsAndAlliesAndTakesStamina)
{
    auto ally = local.newPlayer("Ben");
    auto started =
        local.call(player, "character/quest/2", {{"friends", {{{"id", ally.id}, {"uid", "fb77"}}}}});
    EXPECT_EQ(started["questData"], flowOf(2)["steps"]);
    // Stops the test if the second step is of another type, since the next line reads its enemies.
    ASSERT_EQ(started["questData"][1]["type"], 2);
    EXPECT_EQ(started["questData"][1]["enemies"][0], json({{"id", 10067}, {"x", 6}, {"y", 1}, {"level", 1}}));
    EXPECT_EQ(started["reward"], json({{{"id", 1100100}}, {{"id", 1900001}}}));
    ASSERT_EQ(started["friends"].size(), 1u);
    EXPECT_EQ(started["friends"][0]["id"], ally.id);
    EXPECT_EQ(started["friends"][0]["name"], "Ben");
    EXPECT_EQ(started["friends"][0]["head"]["id"], 1510001);

    auto record = local.record(player);
    // Quest 2 costs one point of stamina. Leaving the full bar starts the countdown of 300 seconds
    // to the next point.
    EXPECT_EQ(record["cur_stamina"], record["max_stamina"].get<int>() - 1);
    EXPECT_EQ(record["next_stamina"], 300);
    EXPECT_EQ(record["quest"], json({{"id", 2}, {"friends", {{{"id", ally.id}, {"uid", "fb77"}}}}}));
    // The ally's use is stored with the server's time, which the test can compare exactly because
    // it reads the same clock.
    EXPECT_EQ(record["frd"]["used"], json({{{"id", ally.id}, {"time", local.now()}}}));

    // Players cannot be their own ally: their id is refused just like an unknown one.
    EXPECT_EQ(local.refusal(player, "character/quest/2", {{"friends", {{{"id", player.id}}}}}),
              "unknown ally >> " + std::to_string(player.id));
    EXPECT_EQ(local.refusal(player, "character/quest/99"), "no such quest >> 99");
    // Quest 3 opens after quest 2 is won, which is why the resume test below finishes quest 2
    // first.
    EXPECT_EQ(local.refusal(player, "character/quest/3"), "this quest needs another quest done first");
}

TEST_F(QuestCallsTest, CompletionPaysXpAndRewardsOnceAndRecordsTheTry)
{
    local.call(player, "character/quest/2");
    // The fixed requestId lets the same completion be sent twice further down.
    json body = {{"requestId", "done-2"}, {"complete", 1}};
    auto done = local.call(player, "character/quest", body);
    EXPECT_EQ(done["quest"]["xp"], 40);
    ASSERT_EQ(done["quest"]["reward"].size(), 2u);
    EXPECT_EQ(done["quest"]["reward"][0], json({{"id", 1100100}}));
    json scroll = done["quest"]["reward"][1];
    EXPECT_EQ(scroll["id"], 1900001);
    EXPECT_TRUE(scroll["u"].is_string());
    // The repeat returns the first answer, and the checks on the record below show that it paid
    // nothing more: 40 XP instead of 80, and one scroll in the bag.
    EXPECT_EQ(local.call(player, "character/quest", body), done);

    auto record = local.record(player);
    EXPECT_EQ(record["xp"], 40);
    EXPECT_EQ(record["level"], 2); // 40 XP is above the 33 of level 2
    EXPECT_EQ(record["gold"], 300);
    EXPECT_EQ(std::count(record["inv"].begin(), record["inv"].end(), scroll), 1);
    EXPECT_EQ(record["completed"], json({2}));
    // A win adds the quest id to the day's tries; the limit is checked against this list.
    EXPECT_EQ(record["attempt"]["quest"], json({2}));
    EXPECT_TRUE(record["quest"].is_null());
    EXPECT_EQ(record["tasks"][0]["v"], 2);
    EXPECT_EQ(record["tasks"][1]["v"], 1);
    EXPECT_EQ(record["cur_stamina"], record["max_stamina"]) << "the level-up refilled the bar";

    // These calls carry no fixed requestId, so they are judged as new completions and not answered
    // as repeats.
    EXPECT_EQ(local.refusal(player, "character/quest", {{"complete", 1}}), "no quest is running");
    EXPECT_EQ(local.refusal(player, "character/quest", {{"complete", 2}}),
              "complete is 1 (won) or 0 (failed)");
    // A failed quest pays nothing and records no try.
    local.call(player, "character/quest/2");
    EXPECT_EQ(local.call(player, "character/quest", {{"complete", 0}})["quest"],
              json({{"xp", 0}, {"reward", json::array()}}));
    auto failed = local.record(player);
    EXPECT_EQ(failed["attempt"]["quest"], json({2}));
    EXPECT_EQ(failed["xp"], 40);
    // Reporting a failure with no quest running is accepted and pays 0, whereas reporting a win in
    // that state is refused above.
    EXPECT_EQ(local.call(player, "character/quest", {{"complete", 0}})["quest"]["xp"], 0);

    // Without a level-up the stamina spent stays spent.
    finish(2);
    // The XP is now 80, still below the 114 of level 3, so nothing refills the bar. The failed run
    // and this win cost one point each, hence the maximum less 2.
    auto again = local.record(player);
    EXPECT_EQ(again["level"], 2);
    EXPECT_EQ(again["cur_stamina"], again["max_stamina"].get<int>() - 2);
}

// Rewrites quest 2 in the server's data for each count, with a new server each time. Both 0 and -3
// must act as one try a day, neither blocking the quest nor leaving it unlimited.
TEST(QuestCallsData, AQuestWithoutAPositiveCountOfTriesHasOneADay)
{
    for (const int attempt : {0, -3}) {
        LocalServer local(server_tests::withData("quests.json", [&](json& data) {
            for (json& quest : data["quests"]) {
                if (quest["id"] == 2) {
                    quest["attempt"] = attempt;
                }
            }
        }));
        auto player = local.newPlayer();
        local.call(player, "character/quest/2");
        local.call(player, "character/quest", {{"complete", 1}});
        EXPECT_EQ(local.refusal(player, "character/quest/2"), "no tries of this quest left today")
            << "attempt " << attempt;
        local.advance(86400);
        EXPECT_NO_THROW(local.call(player, "character/quest/2")) << "a new UTC day, a new try";
    }
}

// Quest 2 allows five wins a day. The clock starts at midnight UTC, so 23 hours on leaves one hour
// before the tries reset.
TEST_F(QuestCallsTest, TriesPerDayRunOutComeBackForJadeAndResetOnANewUtcDay)
{
    local.advance(23 * 3600); // 23:00 UTC
    for (int i = 0; i < 5; ++i) {
        finish(2);
    }
    EXPECT_EQ(local.refusal(player, "character/quest/2"), "no tries of this quest left today");
    // Buying the tries back costs 10 of the 60 jade and empties the list, so the win that follows
    // is the single entry in it.
    local.call(player, "character/jade", {{"action", 1}, {"params", {{"quest", 2}}}});
    finish(2);
    auto record = local.record(player);
    EXPECT_EQ(record["attempt"]["quest"], json({2}));
    EXPECT_EQ(local.jade(player), 50);
    // With the win just above these four make five, so the purchase gave back the full day's tries
    // and not just one.
    for (int i = 0; i < 4; ++i) {
        finish(2);
    }
    EXPECT_EQ(local.refusal(player, "character/quest/2"), "no tries of this quest left today");
    // One hour is enough: tries reset with the UTC date, not 24 hours after they were used.
    local.advance(3600); // midnight UTC
    EXPECT_NO_THROW(finish(2));
    EXPECT_EQ(local.record(player)["attempt"]["quest"], json({2}));
}

TEST_F(QuestCallsTest, TheOpenQuestResumesWithoutCostAndAnotherStartAbandonsIt)
{
    finish(2);
    auto first = local.call(player, "character/quest/3");
    // Taken after the first start of quest 3, so an equal value later shows that resuming costs
    // nothing.
    int stamina = local.record(player)["cur_stamina"];
    auto resumed = local.call(player, "character/quest/3");
    EXPECT_EQ(resumed["questData"], first["questData"]);
    EXPECT_EQ(resumed["reward"], first["reward"]);
    EXPECT_EQ(local.record(player)["cur_stamina"], stamina);

    // Starting quest 2 replaces the open quest 3 without a refusal, and the completion then pays
    // the 40 XP of quest 2.
    local.call(player, "character/quest/2");
    EXPECT_EQ(local.record(player)["quest"]["id"], 2);
    EXPECT_EQ(local.call(player, "character/quest", {{"complete", 1}})["quest"]["xp"], 40);
}

TEST_F(QuestCallsTest, StaminaComesBackOnePointEveryFiveMinutesUpToTheMaximum)
{
    auto start = local.record(player);
    const int max = start["max_stamina"];
    // Empties the bar with failed runs: they record no try and pay no XP, so neither the daily
    // limit nor a level-up refill gets in the way.
    for (int i = 0; i < max; ++i) {
        local.call(player, "character/quest/2");
        local.call(player, "character/quest", {{"complete", 0}});
    }
    EXPECT_EQ(local.refusal(player, "character/quest/2"), "not enough stamina");
    struct Step
    {
        std::int64_t advance;
        int cur;
        int next;
    };
    // Each advance is added to the ones before. After 750 seconds two points are back and 150
    // seconds remain until 900; after 4350 there are 14 points (4200 seconds), again with 150 to
    // go. At the maximum the countdown is 0.
    const Step steps[] = {{0, 0, 300},   {299, 0, 1},     {1, 1, 300},
                          {450, 2, 150}, {3600, 14, 150}, {100000, max, 0}};
    for (const auto& step : steps) {
        local.advance(step.advance);
        auto refresh = local.call(player, "character/refresh");
        EXPECT_EQ(refresh,
                  json({{"cur_stamina", step.cur}, {"next_stamina", step.next}, {"max_stamina", max}}))
            << "after " << step.advance;
    }
    // A full bar stays full and counts nothing until stamina is spent again.
    local.advance(1000);
    local.call(player, "character/quest/2");
    local.advance(120);
    // 300 - 120 = 180: the 1000 seconds spent with a full bar do not count towards the next point.
    EXPECT_EQ(local.call(player, "character/refresh")["next_stamina"], 180);
}

TEST_F(QuestCallsTest, ExpiryListsTodaysTimerWindowsAndBonusWindows)
{
    auto windows = local.call(player, "quests/expiry");
    // The start time is a midnight UTC, so hours can be added to it directly.
    std::int64_t day = LocalServer::START_TIME;
    EXPECT_EQ(windows["quests"],
              json({{{"questId", 501}, {"startDate", day + 20 * 3600}, {"expiryDate", day + 23 * 3600}}}));
    ASSERT_EQ(windows["bonus"].size(), 2u);
    EXPECT_EQ(windows["bonus"][0], json({{"questId", 4},
                                         {"bonusType", 1},
                                         {"startDate", day},
                                         {"expiryDate", day + 7 * 86400},
                                         {"startTime", 0},
                                         {"endTime", 24},
                                         {"weekday", 0}}));
    // 23:00 is the end of today's window, and from that moment the list gives tomorrow's instead.
    local.advance(23 * 3600);
    EXPECT_EQ(local.call(player, "quests/expiry")["quests"][0]["startDate"], day + 86400 + 20 * 3600);
}

} // namespace
