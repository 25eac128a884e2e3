// Guardian fusion and evolution.
#include "BagCopies.h"
#include "ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server_tests::copies;
using server_tests::copyRef;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

class GuardianCallsTest : public ::testing::Test
{
protected:
    LocalServer local{withStarter(
        {{"gold", 1500},
         {"inv", {2000001, 2000001, 2000002, 2300001, 2300002, 2300002, 2300002, 1900002, 1900002}}})};
    LocalServer::Player player = local.newPlayer();
    json record = local.record(player);
};

TEST_F(GuardianCallsTest, FusionAddsTheFedXpLevelsUpAndRaisesASkillForTheSameKind)
{
    auto cubs = copies(record, 2000001);
    auto totem = copies(record, 2300001).front();
    auto fused =
        local.call(player, "guardian/fusion", {{"guardian", copyRef(cubs[0])}, {"remove", {copyRef(totem)}}});
    double bonus = fused["bonus"];
    EXPECT_TRUE(bonus == 1.0 || bonus == 1.5 || bonus == 2.0);
    EXPECT_EQ(fused["xp"], static_cast<std::int64_t>(100 * bonus + 0.5));
    EXPECT_EQ(fused["guardian"]["u"], cubs[0]["u"]);
    EXPECT_EQ(fused["guardian"]["xp"], fused["xp"]);
    EXPECT_EQ(fused["skillUp"], json::array());

    // Feeding a cub to a cub raises Fox Fire to its second rank: 21 x 100000 + n is 2110301.
    auto same = local.call(player, "guardian/fusion",
                           {{"guardian", copyRef(cubs[0])}, {"remove", {copyRef(cubs[1])}}});
    EXPECT_EQ(same["skillUp"], json({10301}));
    EXPECT_EQ(same["guardian"]["skill"], json({{"301", 1}}));

    auto gold = copies(record, 2300002);
    auto grown = local.call(
        player, "guardian/fusion",
        {{"guardian", copyRef(cubs[0])}, {"remove", {copyRef(gold[0]), copyRef(gold[1]), copyRef(gold[2])}}});
    EXPECT_EQ(grown["guardian"]["level"], 20); // the cub's highest level
    auto after = local.record(player);
    EXPECT_EQ(copies(after, 2000001).size(), 1u);
    EXPECT_TRUE(copies(after, 2300002).empty());
    EXPECT_EQ(copies(after, 2000001).front(), grown["guardian"]);

    EXPECT_EQ(local.refusal(player, "guardian/fusion",
                            {{"guardian", copyRef(cubs[0])}, {"remove", {copyRef(cubs[0])}}}),
              "only other guardians and guardian food can be fed");
    EXPECT_EQ(local.refusal(
                  player, "guardian/fusion",
                  {{"guardian", copyRef(cubs[0])}, {"remove", {copyRef(copies(record, 1900002).front())}}}),
              "only other guardians and guardian food can be fed");
    EXPECT_EQ(
        local.refusal(player, "guardian/fusion", {{"guardian", copyRef(cubs[0])}, {"remove", json::array()}}),
        "nothing to feed the guardian");
}

TEST_F(GuardianCallsTest, EvolutionNeedsTheHighestLevelGoldAndMaterials)
{
    auto cub = copies(record, 2000001).front();
    auto stones = copies(record, 1900002);
    json body = {{"guardian", copyRef(cub)}, {"remove", {copyRef(stones[0]), copyRef(stones[1])}}};
    EXPECT_EQ(local.refusal(player, "guardian/evolve/2000004", body),
              "the guardian must reach its highest level first");
    EXPECT_EQ(local.refusal(player, "guardian/evolve/2000005", body),
              "this guardian does not evolve into that one");

    auto gold = copies(record, 2300002);
    local.call(
        player, "guardian/fusion",
        {{"guardian", copyRef(cub)}, {"remove", {copyRef(gold[0]), copyRef(gold[1]), copyRef(gold[2])}}});
    std::string oldKey = "2000001-" + cub["u"].get<std::string>();
    local.call(player, "character/equip/update/1",
               {{"setData", {{"skill", json::array()}, {"guardian", {oldKey}}}}});
    local.call(player, "character/equip/1");

    auto evolved = local.call(player, "guardian/evolve/2000004", body);
    EXPECT_EQ(evolved["guardian"]["id"], 2000004);
    EXPECT_EQ(evolved["guardian"]["u"], cub["u"]);
    EXPECT_EQ(evolved["guardian"]["level"], 1);
    auto after = local.record(player);
    EXPECT_EQ(after["gold"], 500);
    EXPECT_TRUE(copies(after, 1900002).empty());
    EXPECT_EQ(after["guardian"], json({{{"id", 2000004}, {"u", cub["u"]}}}));
    EXPECT_EQ(after["equipSets"][1]["guardian"], json({"2000004-" + cub["u"].get<std::string>()}));
}

} // namespace
