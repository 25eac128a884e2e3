// Guardian fusion and evolution: what each material gives, the fee, the refusals that change
// nothing, and the evolution's successor, price and materials.
#include "BagCopies.h"
#include "LevelCurves.h"
#include "ServerData.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using server_tests::copies;
using server_tests::copyRef;
using server_tests::withStarter;
using testing_support::LocalServer;

namespace {

constexpr int CUB = 2000001;
constexpr int MONK = 2000002;
constexpr int TOTEM = 2300001;
constexpr int GOLDEN_TOTEM = 2300002;
constexpr int STONE = 1900002;
constexpr int TAMA = 1700001;
constexpr int PILL = 1800006;

// The starter bag is sized for the tests: a second cub to feed to the first, three golden totems
// to reach the top level, two stones for the evolution, and 1500 gold for the fees. The seed call
// is switched on so that a test can lower the gold later. The record member is a snapshot taken at
// the start, not a live view.
class GuardianCallsTest : public ::testing::Test
{
protected:
    LocalServer local{[](server::ServerOptions& options) {
        options.testSeedCall = true;
        withStarter({{"gold", 1500},
                     {"inv",
                      {CUB, CUB, MONK, TOTEM, GOLDEN_TOTEM, GOLDEN_TOTEM, GOLDEN_TOTEM, STONE, STONE, TAMA,
                       PILL}}})(options);
    }};
    LocalServer::Player player = local.newPlayer();
    json record = local.record(player);

    // Sends references to the copies, not the items themselves, and does not check the outcome, so
    // it serves both successful fusions and expectRefused.
    json fuse(const json& guardian, const std::vector<json>& fed)
    {
        json remove = json::array();
        for (const json& item : fed) {
            remove.push_back(copyRef(item));
        }
        return local.call(player, "guardian/fusion", {{"guardian", copyRef(guardian)}, {"remove", remove}});
    }
    // A refusal is an answer that leaves the character as it was.
    void expectRefused(const json& reply, const std::string& message)
    {
        const json before = record;
        EXPECT_EQ(reply["status"], -1) << reply.dump();
        EXPECT_EQ(reply["message"], message);
        EXPECT_EQ(local.record(player)["inv"], before["inv"]);
        EXPECT_EQ(local.record(player)["gold"], before["gold"]);
    }
};

TEST_F(GuardianCallsTest, EachMaterialGivesItsXpForAFeeOfTwentyGoldPerLevelAndMaterial)
{
    const json cub = copies(record, CUB)[0];
    // A tama of level 1 gives 16, a scroll of rarity 1 36, a level-1 monk 0 (60 x (1/20)^2
    // rounds to 0).
    auto fused = fuse(cub, {copies(record, TAMA)[0], copies(record, STONE)[0], copies(record, MONK)[0]});
    // The bonus is not known in advance, so it is taken from the reply and the expected xp is
    // worked out from it. The base is 16 + 36 + 0 = 52, which gives 52, 78 or 104.
    const double bonus = fused["bonus"];
    ASSERT_TRUE(bonus == 1.0 || bonus == 1.5 || bonus == 2.0);
    const std::int64_t gained = server::LevelCurves::halfUp((16 + 36 + 0) * bonus);
    EXPECT_EQ(fused["xp"], gained);
    // Fusion keeps the guardian's u, which is why the cub read at the start can be used for the
    // later fusions too.
    EXPECT_EQ(fused["guardian"]["u"], cub["u"]);
    EXPECT_EQ(fused["guardian"]["xp"], gained);
    EXPECT_EQ(fused["guardian"]["level"], server::LevelCurves::guardianLevelForXp(20000, gained, 20));
    EXPECT_EQ(fused["skillUp"], json::array());

    json after = local.record(player);
    // Three materials at level 1 cost 3 x 1 x 20 = 60, leaving 1440. The monk is charged for
    // although it gave no xp.
    EXPECT_EQ(after["gold"], 1500 - 3 * 1 * 20);
    EXPECT_TRUE(copies(after, TAMA).empty());
    EXPECT_TRUE(copies(after, MONK).empty());
    EXPECT_EQ(copies(after, STONE).size(), 1u);

    // Feeding a cub to a cub raises Fox Fire to its second rank: 21 x 100000 + n is 2110301.
    const int level = fused["guardian"]["level"];
    auto same = fuse(cub, {copies(record, CUB)[1]});
    EXPECT_EQ(same["skillUp"], json({10301}));
    EXPECT_EQ(same["guardian"]["skill"], json({{"301", 1}}));
    EXPECT_EQ(local.record(player)["gold"], 1500 - 60 - level * 20);

    // A totem of rarity 1 gives 150000 x (1/5)^2.5 = 2683.
    auto fed = fuse(cub, {copies(record, TOTEM)[0]});
    // The base is rounded to 2683 before the bonus is applied. With a bonus of 2 that gives 5366,
    // while doubling the unrounded 2683.28 would round to 5367.
    EXPECT_EQ(fed["xp"], server::LevelCurves::halfUp(2683 * fed["bonus"].get<double>()));
}

TEST_F(GuardianCallsTest, RefusalsAnswerWithStatusAndChangeNothing)
{
    const json cub = copies(record, CUB)[0];
    const json other = copies(record, CUB)[1];
    // The cub is offered to itself here: the target is not among the other guardians that count as
    // food.
    expectRefused(fuse(cub, {cub}), "only scrolls, tama, other guardians and guardian food can be fed");
    expectRefused(fuse(cub, {copies(record, PILL)[0]}),
                  "only scrolls, tama, other guardians and guardian food can be fed");

    // The other cub is worn: it is never food.
    local.call(player, "character/equip/update/0",
               {{"setData",
                 {{"skill", json::array()}, {"guardian", {"2000001-" + other["u"].get<std::string>()}}}}});
    local.call(player, "character/equip/0");
    record = local.record(player);
    expectRefused(fuse(cub, {other}), "an equipped guardian cannot be fed");

    // Three golden totems lift the cub to its top level; then it takes nothing more.
    auto golden = copies(record, GOLDEN_TOTEM);
    EXPECT_EQ(fuse(cub, {golden[0], golden[1], golden[2]})["guardian"]["level"], 20);
    // The fusion took three totems and 60 gold, so the snapshot is renewed before the next refusal
    // is compared with it.
    record = local.record(player);
    expectRefused(fuse(cub, {copies(record, TOTEM)[0]}), "the guardian is at its highest level");

    // The fee is checked before anything leaves the bag: two materials for a level-1 monk are 40.
    const json monk = copies(record, MONK)[0];
    // Ten gold is below the fee of 2 x 1 x 20 = 40. The assertion stops the test if the seeding
    // fails, since the monk would then be fed and the refusal check would mislead.
    ASSERT_TRUE(local.post("__test/seed", {{"account", player.id}, {"gold", 10}}).envelope.contains("data"));
    record = local.record(player);
    expectRefused(fuse(monk, {copies(record, STONE)[0], copies(record, TAMA)[0]}), "not enough gold");

    // An empty list is an error of the call, not an answer of status -1, so it is checked with
    // refusal. It is reported even though this cub is already at its highest level.
    EXPECT_EQ(
        local.refusal(player, "guardian/fusion", {{"guardian", copyRef(cub)}, {"remove", json::array()}}),
        "nothing to feed the guardian");
}

TEST_F(GuardianCallsTest, EvolutionNeedsTheHighestLevelGoldAndMaterials)
{
    auto cub = copies(record, CUB).front();
    auto stones = copies(record, STONE);
    // The same body serves the early refusals and the final success: the cub keeps its u through
    // the fusion, and refused calls leave the stones in the bag.
    json body = {{"guardian", copyRef(cub)}, {"remove", {copyRef(stones[0]), copyRef(stones[1])}}};
    expectRefused(local.call(player, "guardian/evolve/2000004", body),
                  "the guardian must reach its highest level first");
    // A successor that does not belong to this guardian is an error, whereas a level that is too
    // low is an answer of status -1.
    EXPECT_EQ(local.refusal(player, "guardian/evolve/2000005", body),
              "this guardian does not evolve into that one");

    auto gold = copies(record, GOLDEN_TOTEM);
    fuse(cub, {gold[0], gold[1], gold[2]});
    std::string oldKey = "2000001-" + cub["u"].get<std::string>();
    // The cub is put into set 1 and worn before it evolves, so that the checks at the end can see
    // whether the places that refer to it follow the change of id.
    local.call(player, "character/equip/update/1",
               {{"setData", {{"skill", json::array()}, {"guardian", {oldKey}}}}});
    local.call(player, "character/equip/1");
    record = local.record(player);
    // One stone is given where two are needed. The level and gold conditions are met by now, so
    // the materials are the only reason left to refuse.
    expectRefused(local.call(player, "guardian/evolve/2000004",
                             {{"guardian", copyRef(cub)}, {"remove", {copyRef(stones[0])}}}),
                  "the materials given are not the ones this needs");

    auto evolved = local.call(player, "guardian/evolve/2000004", body);
    EXPECT_EQ(evolved["guardian"]["id"], 2000004);
    EXPECT_EQ(evolved["guardian"]["u"], cub["u"]);
    EXPECT_EQ(evolved["guardian"]["level"], 1);
    auto after = local.record(player);
    // The three totems cost 60 and the evolution 1000, so 1500 becomes 440.
    EXPECT_EQ(after["gold"], 1500 - 3 * 20 - 1000);
    EXPECT_TRUE(copies(after, STONE).empty());
    // The evolved guardian has a new id but the old u, so both the worn guardian and the key
    // stored in set 1 must be rewritten; a key left at 2000001 would name a guardian the player no
    // longer has.
    EXPECT_EQ(after["guardian"], json({{{"id", 2000004}, {"u", cub["u"]}}}));
    EXPECT_EQ(after["equipSets"][1]["guardian"], json({"2000004-" + cub["u"].get<std::string>()}));
}

} // namespace
