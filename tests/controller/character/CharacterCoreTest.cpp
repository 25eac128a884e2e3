/*
 * Builds units from JSON records and checks the numbers they derive: maxima and stats from the
 * record, tama, teammates' attributes and battle effects, then effect ageing, cooldowns, moves and
 * the turn tick. Units look up asset records, the scene and their team through one static context,
 * which the fixture replaces with a fake for each test. Tests change that fake directly, so one
 * unit can be read both in the village and in battle. Time moves only through nextTurn, and cached
 * team bonuses stay until resetAttributeBonus drops them.
 */
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterFakes.h"
#include "data/EffectData.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <map>

using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::CharacterCore;
using vk::controller::character::IUnitContext;
using vk::data::EffectData;

namespace {

// Asset records, scene and teams as a test sets them.
using FakeContext = character_fakes::FakeUnitContext;

// A unit with the test's own armor, guardians and access to its move count.
class TestUnit : public CharacterCore
{
public:
    using CharacterCore::CharacterCore;
    int baseArmor() const override { return ownArmor; }
    std::vector<json> guardian() const override { return guardians; }
    // Adds straight to the move count, with no walk or scene involved, so a test can go past the
    // range on purpose.
    void walk(int cells) { _moved += cells; }
    void pass() { aiPass(); }
    std::vector<int> usable() { return usableSkills(); }

    int ownArmor = 0;
    std::vector<json> guardians;
};

// The defaults give round figures: HP 10 x 20 = 200 and CP 20 x 5 = 100. Fields passed in replace
// defaults of the same name.
std::shared_ptr<json> record(json fields)
{
    json base = {{"name", "Unit"}, {"level", 1}, {"hp", 10}, {"cp", 20}, {"power", 15}, {"agility", 4}};
    // record({}) passes a null json, and update would throw on that.
    if (fields.is_object()) {
        base.update(fields);
    }
    return std::make_shared<json>(std::move(base));
}

} // namespace

class CharacterCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game = std::make_shared<FakeContext>();
        // The context is shared by all units in the process. The old one is kept so that TearDown
        // can put it back and leave no fake behind for other tests.
        previous = CharacterCore::setContext(game);
        // Tama: power +5, stats +2.5, HP units +1.5. Skills: cooldown 2, cooldown 1, costly.
        game->records[1700001] = {{"id", 1700001}, {"effect", 1}, {"amount", 5}};
        game->records[1700002] = {{"id", 1700002}, {"effect", 37}, {"amount", "2.5"}};
        game->records[1700003] = {{"id", 1700003}, {"effect", 16}, {"amount", 1.5}};
        game->records[2100001] = {{"id", 2100001}, {"cp", 0}, {"cooldown", 2}};
        game->records[2100002] = {{"id", 2100002}, {"cp", 10}, {"cooldown", 1}};
        // The cost of 500 is beyond the default maximum of 100 CP, so a unit with default CP can
        // never afford this skill.
        game->records[2100003] = {{"id", 2100003}, {"cp", 500}, {"cooldown", 0}};
    }
    void TearDown() override { CharacterCore::setContext(previous); }

    std::shared_ptr<FakeContext> game;
    std::shared_ptr<IUnitContext> previous;
};

TEST_F(CharacterCoreTest, BareUnitStatsAndRecordGetters)
{
    // Numbers may come as text or with a fraction, and list entries may mix both forms; the
    // getters must still give whole numbers. Gear missing from the record reads as null instead of
    // failing.
    TestUnit unit(
        7, record({{"level", "12"}, {"inv_size", 30.9}, {"type", 2}, {"skill", {2100001, "2100002"}}}));
    unit.ownArmor = 6;
    EXPECT_EQ(unit.toString(), "[CharacterCore] :: id >> 7");
    EXPECT_EQ(unit.level(), 12) << "numeric text reads by value";
    EXPECT_EQ(unit.inv_size(), 30) << "fraction dropped";
    EXPECT_EQ(unit.charType(), 2);
    EXPECT_EQ(unit.skill(), (std::vector<int>{2100001, 2100002}));
    EXPECT_EQ(unit.back(), nullptr);
    EXPECT_TRUE(unit.weapon().is_null());
    // Level 12 leaves the maxima at 10 x 20 and 20 x 5: they do not grow with the level here.
    EXPECT_EQ(unit.hpMax(), 200);
    EXPECT_EQ(unit.cpMax(), 100);
    EXPECT_EQ(unit.power(), 15);
    EXPECT_EQ(unit.agility(), 4);
    EXPECT_EQ(unit.armor(), 6);
    EXPECT_EQ(unit.hp(), 0) << "built units start empty";
    unit.restoreStatus();
    EXPECT_EQ(unit.hp(), 200);
    EXPECT_EQ(unit.cp(), 100);
}

TEST_F(CharacterCoreTest, TamaSumsAndTheirFractions)
{
    // Slot 1 of the weapon is empty; 1799999 has no record.
    TestUnit unit(1, record({{"weapon", {{"id", 1310001}, {"tama", {1700001, 0, 1700002}}}},
                             {"clothing", {{"id", 1410001}, {"tama", {1700003, nullptr, 1799999}}}},
                             {"back", {{"id", 1610001}, {"tama", {1700001}}}}}));
    // HP: (10 + 1.5) x 20 + 2.5 = 232.5 -> 232; CP: 20 x 5 + 2.5 -> 102.
    EXPECT_EQ(unit.hpMax(), 232);
    // The stats amount 2.5 is added after the multiplication, while the 1.5 HP units are added
    // before it. The other order would give (20 + 2.5) x 5 = 112 for CP.
    EXPECT_EQ(unit.cpMax(), 102);
    // Integer sums drop each fraction: 15 + 5 + 2; agility 4 + 2; armor 0 + 2. The back piece adds nothing.
    EXPECT_EQ(unit.power(), 22);
    EXPECT_EQ(unit.agility(), 6);
    EXPECT_EQ(unit.armor(), 2);
    // The back piece is present and holds a power tama, so its 5 is left out by rule and not
    // because the piece failed to load. Counting it would make power 27.
    ASSERT_NE(unit.back(), nullptr);
}

TEST_F(CharacterCoreTest, BattleEffectsCountOnlyInTheBattleScene)
{
    TestUnit unit(1, record({}));
    unit.ownArmor = 3;
    // The effect is stored in the village too; only its amount is ignored there. That is why
    // hasBattleEffect is true while calcBattleEffect gives 0.
    unit.setBattleEffect(EffectData::STATS_DOWN, 2, 2);
    EXPECT_EQ(unit.hpMax(), 200) << "village: no effect";
    EXPECT_EQ(unit.calcBattleEffect(EffectData::STATS_DOWN), 0);
    EXPECT_TRUE(unit.hasBattleEffect(EffectData::STATS_DOWN));

    game->battle = true;
    // Unlike the tama bonus, the effect acts on the units before they are multiplied: (10 - 2) x
    // 20 = 160 and (20 - 2) x 5 = 90. The other stats each lose 2 directly.
    EXPECT_EQ(unit.hpMax(), 160);
    EXPECT_EQ(unit.cpMax(), 90);
    EXPECT_EQ(unit.power(), 13);
    EXPECT_EQ(unit.agility(), 2);
    EXPECT_EQ(unit.armor(), 1);

    struct Case
    {
        int effect, amount, power, armor;
    };
    // power 15 and armor 3 before each effect.
    const std::vector<Case> cases = {
        {EffectData::POWER_UP_PERC, 50, 23, 3}, // 22.5 rounds up
        {EffectData::POWER_UP, 4, 19, 3},       {EffectData::POWER_DOWN, 4, 11, 3},
        {EffectData::ARMOR_DOWN, 50, 15, 0}, // never below 0
        {EffectData::STATS_UP, 1, 16, 4},
    };
    for (const auto& c : cases) {
        // A new unit for each case, because effects on one unit would add up.
        TestUnit one(2, record({}));
        one.ownArmor = 3;
        one.setBattleEffect(c.effect, 1, c.amount);
        EXPECT_EQ(one.power(), c.power) << c.effect;
        EXPECT_EQ(one.armor(), c.armor) << c.effect;
    }
}

TEST_F(CharacterCoreTest, HeavyStatsDownLeavesPositiveMaximaAndATickOfOne)
{
    game->battle = true;
    TestUnit unit(1, record({{"agility", 900}}));
    unit.restoreStatus();
    // (10 - 1000) x 20 would be far below zero. The maxima stop at 1, so a fraction of them never
    // divides by zero, and the current HP comes down from 200 to the new maximum.
    unit.setBattleEffect(EffectData::STATS_DOWN, 5, 1000);
    EXPECT_EQ(unit.hpMax(), 1);
    EXPECT_EQ(unit.cpMax(), 1);
    EXPECT_EQ(unit.hp(), 1);

    TestUnit fast(2, record({{"agility", 900}}));
    // A turn start sets the tick to 600 minus agility. With 900 that is -300, held at 1; with -200
    // it is 800, so there is no matching upper limit at 600.
    fast.nextTurn();
    EXPECT_EQ(fast.battleTick(), 1);
    TestUnit normal(3, record({{"agility", -200}}));
    normal.nextTurn();
    EXPECT_EQ(normal.battleTick(), 800);
}

TEST_F(CharacterCoreTest, EffectAgeingAndRemoval)
{
    // Each turn start removes the entries whose duration has already run out and lowers the others
    // by one. Poison with duration 2 goes to 1, then 0, and is removed at the third start.
    TestUnit unit(1, record({}));
    unit.setBattleEffect(EffectData::ROOT, 0, 1);
    unit.setBattleEffect(EffectData::POISON, 2, 7);
    EXPECT_TRUE(unit.hasBattleEffect(EffectData::ROOT));
    unit.nextTurn();
    EXPECT_FALSE(unit.hasBattleEffect(EffectData::ROOT)) << "duration 0 ends at the next turn start";
    unit.nextTurn();
    EXPECT_TRUE(unit.hasBattleEffect(EffectData::POISON)) << "duration 2 survives two turn starts";
    unit.nextTurn();
    EXPECT_FALSE(unit.hasBattleEffect(EffectData::POISON));
    EXPECT_TRUE(unit.getBattleEffect().empty());

    unit.setBattleEffect(EffectData::DAMAGE_IMMUNE, 3, 1);
    unit.setBattleEffect(EffectData::DAMAGE_IMMUNE, 3, 2);
    // Two entries of one code stay separate, and one call ends only the older: the entry with
    // amount 2 is left.
    unit.removeBattleEffect(EffectData::DAMAGE_IMMUNE);
    EXPECT_TRUE(unit.hasBattleEffect(EffectData::DAMAGE_IMMUNE));
    ASSERT_EQ(unit.getBattleEffectByType(EffectData::DAMAGE_IMMUNE).size(), 1u);
    EXPECT_EQ(unit.getBattleEffectByType(EffectData::DAMAGE_IMMUNE)[0].amount, 2);
    unit.removeBattleEffect(EffectData::SLOW); // nothing to end
    // Still two, though one has ended: removal by hand only marks an entry as over. It stays in
    // the full list until a later turn start clears it, so the list's size is no count of active
    // effects.
    EXPECT_EQ(unit.getBattleEffect().size(), 2u);

    // Entries of one code add up while active; the longest duration cannot overflow when aged.
    game->battle = true;
    unit.setBattleEffect(EffectData::POWER_UP, 1, 3);
    unit.setBattleEffect(EffectData::POWER_UP, INT_MAX, 4);
    EXPECT_EQ(unit.calcBattleEffect(EffectData::POWER_UP), 7);
    // One call for each entry: the first leaves the other active, so two are needed to bring the
    // sum from 7 to 0.
    unit.removeBattleEffect(EffectData::POWER_UP);
    unit.removeBattleEffect(EffectData::POWER_UP);
    EXPECT_EQ(unit.calcBattleEffect(EffectData::POWER_UP), 0);
    unit.nextTurn();
}

TEST_F(CharacterCoreTest, LoweredMaximumLowersHpForGood)
{
    game->battle = true;
    TestUnit unit(1, record({}));
    // Five more HP units give (10 + 5) x 20 = 300, where the change of 1000 stops. Duration 0 ends
    // at the next turn start, and the HP above 200 is lost with it.
    unit.setBattleEffect(EffectData::HP_MAX_UP, 0, 5);
    unit.changeHP(1000);
    EXPECT_EQ(unit.hp(), 300);
    unit.nextTurn();
    EXPECT_EQ(unit.hp(), 200);
    unit.setBattleEffect(EffectData::HP_MAX_UP, 0, 5);
    EXPECT_EQ(unit.hp(), 200) << "the lowered value is kept";
    // The change methods return the new value, held between 0 and the maximum. The extreme
    // integers check that the limits hold without the sum wrapping round.
    EXPECT_EQ(unit.changeHP(-250), 0);
    EXPECT_EQ(unit.changeCP(INT_MAX), 100);
    EXPECT_EQ(unit.changeCP(INT_MIN), 0);
}

TEST_F(CharacterCoreTest, CooldownsAndUsableSkills)
{
    // Must exist before the first skill check, since the messages for the unknown skill are what
    // it has to catch.
    LogCapture log;
    TestUnit unit(1, record({{"skill", {2100001, 2100002, 2100003, 2199999}}}));
    // A new unit has 0 CP, and 2100002 costs 10, so without this it would be left out as well.
    unit.restoreStatus();
    EXPECT_EQ(unit.usable(), (std::vector<int>{2100001, 2100002}))
        << "too costly and unknown skills are left out";
    EXPECT_TRUE(log.contains("isSkillUsable :: skill not found >> 2199999")) << log.text();

    // A cooldown counts the turn in which it is set. Cooldown 2 blocks this turn and the next: the
    // first turn start leaves 1, the second 0. Cooldown 1 is gone at the first.
    unit.setSkillCooldown(2100001); // cooldown 2
    unit.setSkillCooldown(2100002); // cooldown 1
    unit.setSkillCooldown(2199999); // no record: logged, nothing stored
    EXPECT_FALSE(unit.isSkillUsable(2100001));
    EXPECT_FALSE(unit.isSkillUsable(2100002)) << "blocked for the rest of this turn";
    unit.nextTurn();
    EXPECT_FALSE(unit.isSkillUsable(2100001));
    EXPECT_EQ(unit.getSkillCooldown(2100001), 1);
    EXPECT_TRUE(unit.isSkillUsable(2100002)) << "cooldown 1 blocks no later turn";
    unit.nextTurn();
    EXPECT_TRUE(unit.isSkillUsable(2100001));
    EXPECT_EQ(unit.getSkillCooldown(2100001), 0);
    // An unknown skill reads as 0, just like one that is ready, so this getter alone does not tell
    // whether a skill may be used.
    EXPECT_EQ(unit.getSkillCooldown(2199999), 0);
    EXPECT_TRUE(log.contains("setSkillCooldown :: skill not found >> 2199999"));
}

TEST_F(CharacterCoreTest, MovesPassAndTurnStart)
{
    TestUnit unit(1, record({}));
    // The range is 3 cells a turn less those walked: 3 - 2 = 1. After five more the count is 7,
    // and the range stops at 0 instead of going negative.
    unit.walk(2);
    EXPECT_EQ(unit.moveRange(), 1);
    EXPECT_TRUE(unit.isMoveable());
    unit.walk(5);
    EXPECT_EQ(unit.moveRange(), 0);
    EXPECT_FALSE(unit.isMoveable());

    unit.selectedSkill = 2100001;
    // Passing counts as having attacked, which ends the unit's action for this turn. The next turn
    // start clears that, the selected skill and the cells walked.
    unit.pass();
    EXPECT_TRUE(unit.attacked());
    unit.nextTurn();
    EXPECT_FALSE(unit.attacked());
    EXPECT_EQ(unit.selectedSkill, 0);
    EXPECT_EQ(unit.moveRange(), 3);
    EXPECT_EQ(unit.battleTick(), 596);
    // The argument is a signed change, not a new value: 596 - 96 = 500.
    unit.updateBattleTick(-96);
    EXPECT_EQ(unit.battleTick(), 500);
}

TEST_F(CharacterCoreTest, TeamAttributeBonus)
{
    // The weapon gives power +5 for each listed attribute a teammate carries.
    game->records[1310001] = {
        {"id", 1310001}, {"attribute", "3"}, {"attrbonus", "1,2"}, {"effect", 1}, {"amount", 5}};
    // The text lists hold attribute numbers split by commas. Attribute 2 is on both this weapon
    // and the clothing below, so mateA checks that one unit's duplicate counts once.
    game->records[1310002] = {{"id", 1310002}, {"attribute", "1,2"}};
    game->records[1410002] = {{"id", 1410002}, {"attribute", "2,4"}};
    game->records[2000001] = {{"id", 2000001}, {"attribute", "2"}};

    TestUnit unit(1, record({{"weapon", {{"id", 1310001}}}}));
    TestUnit mateA(2, record({{"weapon", {{"id", 1310002}}}, {"clothing", {{"id", 1410002}}}}));
    TestUnit mateB(3, record({{"weapon", {{"id", 1310002}}}}));
    TestUnit fallen(4, record({{"weapon", {{"id", 1310002}}}}));
    // Without this the fallen mate would add two more matches and power would reach 45.
    fallen.isDead = true;
    EXPECT_EQ(mateA.attribute(), (std::vector<int>{1, 2, 4})) << "duplicates removed, first kept";

    game->battle = true;
    game->teams[1] = {&unit, &mateA, &mateB, &fallen};
    unit.side = 1;
    // mateA and mateB each carry both listed attributes, 1 and 2, which gives 2 + 2 = 4 matches on
    // top of the base power 15.
    EXPECT_EQ(unit.power(), 35) << "two living teammates with attributes 1 and 2: 4 x 5";

    // The cache stays until it is dropped.
    game->teams[1] = {&unit};
    EXPECT_EQ(unit.power(), 35);
    // Changing a team does not reach the units in it. Whoever changes it must call this, or the
    // old bonus of 20 stays in the stats.
    unit.resetAttributeBonus();
    EXPECT_EQ(unit.power(), 15);

    // Outside battle the equipped guardians are the team.
    game->battle = false;
    // The first guardian carries attribute 2, one match worth 5. The second has no asset record
    // and must be passed over without an error.
    unit.guardians = {{{"id", 2000001}, {"u", "1"}}, {{"id", 2099999}, {"u", "2"}}};
    // Leaving battle does not drop the cached bonus either; without this call power would still be
    // 15.
    unit.resetAttributeBonus();
    EXPECT_EQ(unit.power(), 20);
    EXPECT_EQ(unit.getAttributeBonus(EffectData::POWER_UP), 5);
}

// A unit the battle holds keeps its stats between reads: each moment that changes them must show
// at the next read.
TEST_F(CharacterCoreTest, HeldStatsFollowEffectsScenesAndTheTeamBonus)
{
    game->records[1310001] = {{"id", 1310001}, {"attrbonus", "2"}, {"effect", 1}, {"amount", 5}};
    game->records[1310002] = {{"id", 1310002}, {"attribute", "2"}};
    // Kept in a variable so that the test can change the unit's gear in the shared record later
    // on.
    auto worn = record({{"weapon", {{"id", 1310001}}}});
    TestUnit unit(1, worn);
    TestUnit mate(2, record({{"weapon", {{"id", 1310002}}}}));
    game->battle = true;
    game->teams[1] = {&unit, &mate};
    unit.side = 1;
    // Both are held, as in a battle, so the unit's bonus has to come out right from a mate whose
    // own stats are held too.
    unit.holdRecordStats();
    mate.holdRecordStats();
    EXPECT_EQ(unit.power(), 20) << "the mate's attribute 2";

    unit.setBattleEffect(EffectData::POISON, 5, 9);
    unit.setBattleEffect(EffectData::POWER_UP, 1, 4);
    EXPECT_EQ(unit.power(), 24) << "added";
    // Only the fake changes and no method of the unit is called, so held stats must take the scene
    // into account at each read.
    game->battle = false;
    EXPECT_EQ(unit.power(), 20) << "the village counts no effect";
    game->battle = true;
    EXPECT_EQ(unit.power(), 24);
    unit.nextTurn();
    EXPECT_EQ(unit.power(), 24) << "duration 1 lives through one turn start";
    unit.nextTurn();
    EXPECT_EQ(unit.power(), 20) << "and ends at the next";
    unit.setBattleEffect(EffectData::AGILITY_UP, 3, 6);
    EXPECT_EQ(unit.agility(), 10);
    unit.removeBattleEffect(EffectData::AGILITY_UP);
    EXPECT_EQ(unit.agility(), 4) << "ended by hand";

    mate.isDead = true;
    // isDead is a plain field, so setting it tells nobody. The bonus is dropped by hand after the
    // death and again after the revival.
    unit.resetAttributeBonus();
    EXPECT_EQ(unit.power(), 15) << "a dead mate gives nothing";
    mate.isDead = false;
    unit.resetAttributeBonus();
    EXPECT_EQ(unit.power(), 20);
    // Gear without a bonus list, worn in battle: the bonus of the last gear goes.
    (*worn)["weapon"] = {{"id", 1310002}};
    // Held stats do not follow a change in the record by themselves. The record is taken again
    // first and the bonus dropped after it, so the next read works from the new weapon; the mate
    // still carries attribute 2, but nothing asks for it now.
    unit.holdRecordStats();
    unit.resetAttributeBonus();
    EXPECT_EQ(unit.power(), 15);
    EXPECT_EQ(unit.getAttributeBonus(EffectData::POWER_UP), 0);
}
