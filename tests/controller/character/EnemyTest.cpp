// Enemy units: the record from the table, curves and spawn, and the skill rules of their turns.
#include "../BattleTestSupport.h"

#include "controller/battle/ai/Ene10044.h"
#include "controller/battle/ai/Ene10085.h"
#include "data/EnemyData.h"
#include "data/Formula.h"

namespace battle_test {
namespace {

using vk::data::Formula;

// An enemy whose skill candidates the test can read.
class ProbeEnemy : public Enemy
{
public:
    using Enemy::Enemy;
    using Enemy::usableSkills;
};

// A plain spawn gives only a level, so the other stats come from the table row run through the
// Formula curves. Hit points are kept in units of 20 and CP in units of 5, hence the two factors.
// Enemy ids start at prefix 1.
TEST_F(BattleTest, EnemyRecordFromTableCurvesAndSpawn)
{
    const auto plain = makeEnemy(10002, json{{"level", 7}});
    EXPECT_EQ(plain->type, "enemy");
    EXPECT_EQ(plain->level(), 7);
    const auto* row = vk::data::EnemyData::get(10002);
    EXPECT_EQ(plain->hpMax(), Formula::enemyHp(row->hp, 7) * 20);
    EXPECT_EQ(plain->cpMax(), Formula::enemyCp(row->cp, 7) * 5);
    EXPECT_EQ(plain->agility(), Formula::enemyAgility(row->agility, 7));
    EXPECT_EQ(plain->armor(), Formula::enemyArmor(row->armor, 7));
    EXPECT_EQ(plain->id() / 10000, 1);

    // Hit points above 10 in the row are hit points: the clone rows.
    EXPECT_EQ(makeEnemy(10086)->hpMax(), 50);
    EXPECT_EQ(makeEnemy(10087)->hpMax(), 600);

    // Values in the spawn win over the row. Level 0 is kept as the level, yet the power is that of
    // level 1. The 50 is taken as hit points without the factor 20, while CP is rounded to the
    // nearest unit of 5: 12 / 5 = 2.4 gives 2 units, or 10, and 13 / 5 = 2.6 gives 3 units, or 15.
    const auto spawned = makeEnemy(10002, json{{"level", 0}, {"hp", 50}, {"cp", 12}, {"weapon", 1310001}});
    EXPECT_EQ(spawned->level(), 0);
    EXPECT_EQ(spawned->power(), makeEnemy(10002, json{{"level", 1}})->power());
    EXPECT_EQ(spawned->hpMax(), 50);
    EXPECT_EQ(spawned->cpMax(), 10);
    EXPECT_EQ(spawned->weapon()["id"], 1310001);
    EXPECT_EQ(makeEnemy(10002, json{{"cp", 13}})->cpMax(), 15);
    // An id without a row makes no enemy; the caller gets null and has to check for it.
    EXPECT_EQ(Enemy::create(99999, json::object()), nullptr);
}

TEST_F(BattleTest, BossClassesAreBuiltForRecordsOfType2)
{
    EXPECT_NE(std::dynamic_pointer_cast<vk::controller::battle::ai::Ene10044>(makeEnemy(10044)), nullptr);
    // The table gives 10085 no type: only a spawn of type 2 builds its script.
    EXPECT_EQ(std::dynamic_pointer_cast<vk::controller::battle::ai::Ene10085>(makeEnemy(10085)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<vk::controller::battle::ai::Ene10085>(
                  makeEnemy(10085, json{{"level", 1}, {"type", 2}})),
              nullptr);
    // The scripts are looked up by a full class name ending in the id, so a boss class that is
    // renamed or not registered fails here.
    for (int id : {10044, 10045, 10046, 10047, 10048, 10066, 10085}) {
        EXPECT_TRUE(plat::ClassRegistry::instance().contains("korvane.vk.controller.battle.ai.Ene" +
                                                             std::to_string(id)));
    }
}

TEST_F(BattleTest, HitPointBandsPickTheRuleAndSerialRulesKeepOneSkill)
{
    // The numbers in a rule's skill list are positions in the unit's own skill list, so 2 means
    // 2100162. The hp of 50 units makes 1000 hit points, which the damage below relies on.
    auto unit =
        makeUnit<ProbeEnemy>(10960, {{"hp", 50},
                                     {"cp", 100},
                                     {"skill", {2100160, 2100161, 2100162}},
                                     {"ai", {{"0-30", {{"skill", {2}}}}, {"31-100", {{"skill", {0, 1}}}}}}});
    unit->restoreStatus();
    ASSERT_EQ(unit->hpMax(), 1000);
    using Ids = std::vector<int>;
    EXPECT_EQ(unit->usableSkills(), (Ids{2100160, 2100161}));
    // 1000 - 691 leaves 309, or 30.9 %. The bands name whole percents, so the share is cut down to
    // 30 and falls in 0-30; left as a fraction it would lie between both bands, and rounded up it
    // would pick the upper one.
    unit->changeHP(-691);
    // 30.9 % reads as 30.
    EXPECT_EQ(unit->usableSkills(), (Ids{2100162}));

    auto serial =
        makeUnit<ProbeEnemy>(10961, {{"cp", 100},
                                     {"skill", {2100160, 2100161, 2100162}},
                                     {"ai", {{"0-100", {{"skill", {1, 2}}, {"method", "serial"}}}}}});
    serial->restoreStatus();
    // A serial rule offers the first of its skills that can be used, here position 1, where the
    // rule without a method above offered both.
    EXPECT_EQ(serial->usableSkills(), (Ids{2100161}));
    serial->setSkillCooldown(2100161);
    serial->setSkillCooldown(2100162);
    // The rule's skills all cool down: no candidate, though skill 0 is usable.
    EXPECT_EQ(serial->usableSkills(), Ids{});

    // Without an ai field no rule narrows the choice, and the whole skill list is offered.
    auto without = makeUnit<ProbeEnemy>(10962, {{"cp", 100}, {"skill", {2100160, 2100161}}});
    without->restoreStatus();
    EXPECT_EQ(without->usableSkills(), (Ids{2100160, 2100161}));
}

TEST_F(BattleTest, TheFirstRuleHoldsOnTheFirstTurnOnly)
{
    // Both rules fit the first turn, as 0-100 covers full health, so the result shows that "first"
    // goes before the bands. It picks position 1, 2100101; from the second turn on the band picks
    // position 0, 2100160.
    auto foe = makeUnit<Enemy>(
        10970, {{"agility", 100},
                {"cp", 100},
                {"hp", 100},
                {"skill", {2100160, 2100101}},
                {"ai", {{"first", {{"skill", {1}}, {"method", "serial"}}}, {"0-100", {{"skill", {0}}}}}}});
    auto hero = makeUnit(10971, {{"hp", 100}});
    battle().joinBattle(foe, BattleManager::TEAM_2, 5, 2);
    battle().joinBattle(hero, BattleManager::TEAM_1, 4, 2);
    battle().start();
    awaitPlayer();
    // The hero passes so that the foe gets its second turn; the wait that follows runs the battle
    // on to the hero's next turn.
    hero->aiPass();
    awaitPlayer();
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100101, 2100160}));
    EXPECT_EQ(foe->aiTurns(), 2);
}

TEST_F(BattleTest, EnemyWalksItsOwnMoveTowardsTheNearestOpponentOrPasses)
{
    // With empty skill lists neither enemy has anything to use, which leaves walking or passing.
    // From column 8 a move of 2 brings the walker to column 6 in the hero's row.
    auto walker = makeUnit<Enemy>(10980, {{"agility", 100}, {"move", 2}, {"skill", json::array()}});
    auto rooted = makeUnit<Enemy>(10981, {{"agility", 50}, {"move", 2}, {"skill", json::array()}});
    auto hero = makeUnit(10982);
    battle().joinBattle(walker, BattleManager::TEAM_2, 8, 0);
    battle().joinBattle(rooted, BattleManager::TEAM_2, 8, 4);
    battle().joinBattle(hero, BattleManager::TEAM_1, 0, 0);
    // This effect holds the unit in its cell although its move is 2. It has to be set before the
    // battle starts, so that it is there on the first turn.
    rooted->setBattleEffect(9, 5, 0);
    battle().start();
    awaitPlayer();
    EXPECT_EQ(walker->gridX, 6);
    EXPECT_EQ(walker->gridY, 0);
    EXPECT_EQ(rooted->gridX, 8);
    EXPECT_EQ(rooted->gridY, 4);
    // One walk for two enemies: the held one passes without a walk being recorded.
    EXPECT_EQ(scene().walks.size(), 1u);
}

// Enemies of one row and spawn share the stats read for the first of them while the records'
// version stays; without a version each reads its own.
TEST_F(BattleTest, EnemiesOfOneRowAndSpawnShareTheirTypedRecords)
{
    // A reference to the shared store, so each size below shows its state at that moment. With no
    // version set, the enemy made next leaves nothing in it.
    auto& typed = CharacterCore::typedRecords();
    makeEnemy(10002, json{{"level", 7}});
    EXPECT_EQ(typed.size(), 0u);

    // From here on results may be shared. Three units make two entries, one for both spawns of
    // level 7 and one for level 8, since the level is part of what tells spawns apart.
    harness.context->recordsVersion = 1;
    const auto first = makeEnemy(10002, json{{"level", 7}});
    const auto second = makeEnemy(10002, json{{"level", 7}});
    const auto higher = makeEnemy(10002, json{{"level", 8}});
    EXPECT_EQ(typed.size(), 2u);
    for (const auto& unit : {first, second, higher}) {
        unit->holdRecordStats();
    }
    EXPECT_EQ(second->hpMax(), first->hpMax());
    EXPECT_EQ(higher->level(), 8);
    EXPECT_GT(higher->power(), first->power());

    const int skill = first->skill().front();
    const int cost = first->skillCost(skill);
    // The record is edited and the version raised together, as the version is what tells the store
    // that its entries are out of date.
    harness.context->records[skill]["cp"] = cost + 5;
    harness.context->recordsVersion = 2;
    const auto after = makeEnemy(10002, json{{"level", 7}});
    after->holdRecordStats();
    EXPECT_EQ(after->skillCost(skill), cost + 5);
    // The two entries of version 1 are gone and the new one stands alone; had they stayed, the
    // size would be 3.
    EXPECT_EQ(typed.size(), 1u);
}

} // namespace
} // namespace battle_test
