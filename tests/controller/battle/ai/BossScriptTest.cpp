// The boss scripts: what each gains at the start of a battle and which skills it may use.
#include "../../BattleTestSupport.h"

#include "controller/battle/ai/Ene10044.h"
#include "controller/battle/ai/Ene10045.h"
#include "controller/battle/ai/Ene10046.h"
#include "controller/battle/ai/Ene10047.h"
#include "controller/battle/ai/Ene10048.h"
#include "controller/battle/ai/Ene10066.h"
#include "controller/battle/ai/Ene10085.h"
#include "data/EnemyData.h"
#include "utils/NumberUtil.h"

#include <algorithm>

namespace battle_test {
namespace {

using namespace vk::controller::battle::ai;
using vk::utils::NumberUtil;

// The using declarations make the skill filter public and pass on the boss's constructors, so
// makeUnit can build this class like the boss itself.
template <class Boss> class Exposed : public Boss
{
public:
    using Boss::Boss;
    using Boss::usableSkills;
};

struct WithheldCase
{
    // Picks both the boss class, in candidatesOf, and the skill list, in EnemyData.
    int id;
    // HP out of 200 and the table skills withheld then.
    int hp;
    std::vector<int> withheld;
};

// The boss gets its table skills but test-sized HP. Status is restored first because a new unit
// has 0 HP; the change is then a difference, so 99 of 200 is a change of -101.
template <class Boss> std::vector<int> candidates(BattleTest& t, int id, int hp)
{
    auto boss = t.makeUnit<Exposed<Boss>>(id, {{"cp", 100}, {"skill", vk::data::EnemyData::get(id)->skill}});
    boss->restoreStatus();
    boss->changeHP(hp - boss->hpMax());
    return boss->usableSkills();
}

// The class must be known at compile time, hence the switch. Any id not listed is built as
// Ene10048, so a new boss in the cases needs a branch of its own.
std::vector<int> candidatesOf(BattleTest& t, int id, int hp)
{
    switch (id) {
    case 10044:
        return candidates<Ene10044>(t, id, hp);
    case 10045:
        return candidates<Ene10045>(t, id, hp);
    case 10046:
        return candidates<Ene10046>(t, id, hp);
    case 10047:
        return candidates<Ene10047>(t, id, hp);
    default:
        return candidates<Ene10048>(t, id, hp);
    }
}

TEST_F(BattleTest, GroupBossesHoldBackSkillsUntilTheirHpDrops)
{
    // The pairs 100 and 99 pin the edge at half of 200: exactly half still withholds, one point
    // less frees the skills. Boss 10047 has an earlier step as well: at 160 five skills are held,
    // at 159 two of them are free.
    const std::vector<WithheldCase> cases = {
        {10044, 200, {2100148, 2100144}},
        {10044, 100, {2100148, 2100144}},
        {10044, 99, {}},
        {10045, 100, {2100143, 2100141}},
        {10045, 99, {}},
        {10046, 100, {2100149, 2100150}},
        {10046, 99, {}},
        {10047, 160, {2100179, 2100163, 2100164, 2100165, 2100177}},
        {10047, 159, {2100164, 2100165, 2100177}},
        {10047, 99, {}},
        {10048, 100, {2100165, 2100173, 2100186}},
        {10048, 99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.hp));
        const std::vector<int> got = candidatesOf(*this, c.id, c.hp);
        for (int skill : vk::data::EnemyData::get(c.id)->skill) {
            // The skill filter leaves out skills without a record, so the table may list some that
            // can never be candidates whatever the HP.
            if (harness.context->records.count(skill) == 0) {
                continue;
            }
            const bool held = std::count(c.withheld.begin(), c.withheld.end(), skill) > 0;
            // The count must be exactly 1 for a free skill, so a duplicate in the candidates fails
            // too.
            EXPECT_EQ(std::count(got.begin(), got.end(), skill), held ? 0 : 1) << skill;
        }
    }
    // Groups are the last three digits: a replaced list is held back by the same rule.
    auto boss = makeUnit<Exposed<Ene10044>>(10044, {{"cp", 100}, {"skill", {2110148, 2100101}}});
    boss->restoreStatus();
    // At full HP 2110148 is held because it ends in 148 like 2100148, though the boss's own table
    // withholds only the latter id.
    EXPECT_EQ(boss->usableSkills(), (std::vector<int>{2100101}));
}

TEST_F(BattleTest, GroupBossesResistTrapsAllBattle)
{
    auto boss = makeEnemy(10045);
    battle().joinBattle(boss, BattleManager::TEAM_2, 7, 2);
    battle().joinBattle(makeUnit(10990), BattleManager::TEAM_1, 0, 0);
    battle().start();
    // One entry, not two: the gain at the battle's start must happen once. Its amount is read
    // while the battle runs, since effects count for nothing outside it.
    ASSERT_EQ(boss->getBattleEffectByType(23).size(), 1u);
    EXPECT_EQ(boss->calcBattleEffect(23), 100);
}

// Boss 10066 on (6, 2), acting first, against a unit on the cell given.
class DragonTest : public BattleTest
{
public:
    // Sets up one fight and runs it until the hero's turn, by which time the dragon has chosen.
    // The fixed roll is held for the whole call, so every random choice made in it sees the same
    // value.
    void fight(int heroX, int hpPercent, bool poweredUp, double roll)
    {
        NumberUtil::LockGuard random(NumberUtil::sourceFor(roll));
        dragon = makeEnemy(10066, json{{"level", 10}, {"cp", 500}, {"agility", 100}, {"hp", 1000}});
        battle().joinBattle(dragon, BattleManager::TEAM_2, 6, 2);
        battle().joinBattle(makeUnit(10991, {{"hp", 500}}), BattleManager::TEAM_1, heroX, 2);
        // Multiplying before dividing keeps the percentage exact for whole numbers. At 30 percent
        // the change is minus 70 percent of the maximum.
        dragon->changeHP(dragon->hpMax() * hpPercent / 100 - dragon->hpMax());
        if (poweredUp) {
            // Code 1 for five turns, long enough to be active still when the dragon takes its
            // first turn.
            dragon->setBattleEffect(1, 5, 1);
        }
        battle().start();
        awaitPlayer();
    }
    std::shared_ptr<Enemy> dragon;
};

TEST_F(DragonTest, SpansTwoByFourAndResistsMinimize)
{
    fight(0, 100, false, 0.5);
    // The id alone must be enough for makeEnemy to build the boss's own class.
    EXPECT_NE(std::dynamic_pointer_cast<Ene10066>(dragon), nullptr);
    EXPECT_EQ(dragon->sizeX, 2);
    EXPECT_EQ(dragon->sizeY, 4);
    EXPECT_EQ(viewOf(*dragon).barWidth, 3);
    ASSERT_EQ(dragon->getBattleEffectByType(41).size(), 1u);
    EXPECT_EQ(dragon->getBattleEffectByType(41).front().amount, 12);
}

TEST_F(DragonTest, TailWhileAnyoneIsBesideIt)
{
    // The body on (6, 2) covers columns 5 to 7, so column 4 touches it. A roll of 0.99 shows that
    // the tail does not depend on luck.
    fight(4, 100, false, 0.99);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100213}));
}

TEST_F(DragonTest, ScalesMostOfTheTimeWhenNoOneIsBeside)
{
    // Column 0 is five columns from the body's edge, so the roll decides: 0.5 gives this skill,
    // while 0.9 in the next test gives the roar.
    fight(0, 100, false, 0.5);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100215}));
}

TEST_F(DragonTest, RoarOtherwise)
{
    // Roar reaches three columns past its body: a unit on column 2 is hit.
    fight(2, 100, false, 0.9);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100214}));
}

TEST_F(DragonTest, AtThirtyPercentBreathWhilePoweredUpElseFury)
{
    // Exactly 30 percent already counts as weak. This test and the next differ only in the effect
    // with code 1, so that alone decides between the two skills.
    fight(2, 30, true, 0.5);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100212}));
}

TEST_F(DragonTest, FuryWhenWeakAndNotPoweredUp)
{
    fight(2, 30, false, 0.5);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100216}));
}

// The enemy on (5, 2) always faces a unit right beside it, on column 4, so only its HP and the
// roll vary between the tests.
class KageTest : public BattleTest
{
public:
    void fight(int hpPercent, double roll, std::vector<int> cooling = {})
    {
        NumberUtil::LockGuard random(NumberUtil::sourceFor(roll));
        kage =
            makeEnemy(10085, json{{"type", 2}, {"level", 10}, {"cp", 500}, {"agility", 100}, {"hp", 1000}});
        battle().joinBattle(kage, BattleManager::TEAM_2, 5, 2);
        battle().joinBattle(makeUnit(10992, {{"hp", 500}}), BattleManager::TEAM_1, 4, 2);
        kage->changeHP(kage->hpMax() * hpPercent / 100 - kage->hpMax());
        battle().start();
        for (int sid : cooling) {
            kage->setSkillCooldown(sid);
        }
        awaitPlayer();
    }
    std::shared_ptr<Enemy> kage;
};

TEST_F(KageTest, BiteSevenTimesInTen)
{
    // 0.5 lies under the seven-in-ten limit and 0.9 in the next test lies above it.
    fight(100, 0.5);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100231}));
}

TEST_F(KageTest, FloodOtherwise)
{
    fight(100, 0.9);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100232}));
}

TEST_F(KageTest, SplitsIntoClonesWhenWeak)
{
    // The same roll of 0.5 gives the bite at full HP, so here the low HP must be what changes the
    // choice.
    fight(30, 0.5);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100233}));
    // Two clones of 10086 join its side on the free cells nearest it.
    EXPECT_EQ(battle().getTeam(BattleManager::TEAM_2).size(), 3u);
}

} // namespace
} // namespace battle_test
