// Hits of skills (damage, critical hits, element bonuses, shields, immunity, effects) and traps
// stepped on during a walk.
#include "BattleTestSupport.h"

#include "utils/NumberUtil.h"

namespace battle_test {
namespace {

using vk::utils::NumberUtil;

// Tests register their own skill under this one id through addSkill, so what the skill does
// depends on the test that is running.
constexpr int SKILL = 2199100;

// Tests either call setUpDuel or fill hitter and target themselves, as the area tests do. Either
// way the battle must be started and waiting for the player before strike is called, because
// strike only selects, clicks and pumps.
class HitTest : public BattleTest
{
public:
    // An attacker on (2, 2) whose turn waits for input, and a defender of the other side on (4, 2).
    void setUpDuel(json attacker, json defender, json skill)
    {
        addSkill(SKILL, skill);
        // Agility and skill are written after the caller's values and replace them. The high
        // agility is there to bring the hitter's turn up first, and the braces make a JSON array
        // holding the one skill.
        attacker["agility"] = 300;
        attacker["skill"] = {SKILL};
        hitter = makeUnit(10900, attacker);
        // An empty skill list leaves the defender nothing to strike back with, so the HP changes a
        // test measures come from the hitter's skill.
        defender["skill"] = json::array();
        target = makeUnit<Enemy>(10901, defender);
        battle().joinBattle(hitter, BattleManager::TEAM_1, 2, 2);
        battle().joinBattle(target, BattleManager::TEAM_2, 4, 2);
        battle().start();
        awaitPlayer();
    }

    // Uses the skill on the defender and plays the action out.
    void strike()
    {
        battle().selectSkill(SKILL);
        // Selecting the skill must mark the defender before the click can mean a hit. A failed
        // ASSERT leaves just this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(target->isTarget());
        battle().clickGrid(target->gridX, target->gridY);
        // Hits and effects arrive through the stage's queue over several frames, so the caller may
        // look at HP and effects only once the queue is empty. The limit of 100 turns a stalled
        // action into a failure instead of an endless loop.
        ASSERT_TRUE(harness.pumpUntil([this] { return harness.stage.queue.empty(); }, 100));
    }

    // The traps on the field that are not orbs.
    std::vector<const Trap*> laid()
    {
        std::vector<const Trap*> traps;
        for (const auto& trap : battle().getTrap()) {
            if (!trap->isOrb) {
                // These are borrowed pointers: the battle's smart pointers keep the traps alive,
                // so use the list before the battle lets go of them.
                traps.push_back(trap.get());
            }
        }
        return traps;
    }

    std::shared_ptr<NPC> hitter;
    std::shared_ptr<Enemy> target;
};

// One row of the damage table. The expected damage is power x powerBonus + powerBase, rounded half
// up, less armor, then changed by the effects listed. For "Plain": 30 x 1.25 + 10 = 47.5, which
// becomes 48, less 5 gives 43.
struct DamageCase
{
    const char* name;
    double powerBase;
    double powerBonus;
    int power;
    int armor;
    // Effects on the attacker and on the defender, {code, amount}.
    std::vector<std::pair<int, int>> attackerEffects;
    std::vector<std::pair<int, int>> defenderEffects;
    // The value the random source gives during the case. A critical chance of 20 succeeds against
    // 0.1 and fails against 0.5, and 0.99 keeps critical hits out of the other rows.
    double roll;
    int damage;
};

// HitTest brings the duel and WithParamInterface adds GetParam, so the table runs on the same
// fixture as the plain tests below.
class DamageTest : public HitTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamageTest, DamageFollowsPowerArmorCriticalBonusesAndShields)
{
    const DamageCase& c = GetParam();
    // Held from before the set-up to the end of the test, so draws made while the battle starts
    // are as fixed as the critical roll.
    NumberUtil::LockGuard random(NumberUtil::sourceFor(c.roll));
    setUpDuel({{"power", c.power}}, {{"armor", c.armor}, {"hp", 100}},
              {{"powerBase", c.powerBase}, {"powerBonus", c.powerBonus}});
    // The effects can go on only after setUpDuel, which creates both units. A code listed twice is
    // set twice, which is how the two shields of 50 add up to 100.
    for (auto [code, amount] : c.attackerEffects) {
        hitter->setBattleEffect(code, 5, amount);
    }
    for (auto [code, amount] : c.defenderEffects) {
        target->setBattleEffect(code, 5, amount);
    }
    const int before = target->hp();
    strike();
    EXPECT_EQ(before - target->hp(), c.damage);
    // A hit is shown when damage is dealt or when the defender carries an effect. So "Immune"
    // expects one hit with 0 damage, while "ArmorAboveWithoutBaseNothing" expects none.
    EXPECT_EQ(viewOf(*target).hits, c.damage > 0 || !c.defenderEffects.empty() ? 1 : 0);
}

// The element bonuses are added before they multiply: 20 x (1 + 0.5 + 0.2) = 34, where multiplying
// them in turn would give 36. The row's name becomes the end of the test's name, so it must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DamageTest,
                         ::testing::Values(
                             // power x bonus + base, half up, less armor.
                             DamageCase{"Plain", 10, 1.25, 30, 5, {}, {}, 0.99, 43},
                             DamageCase{"ArmorAboveWithBaseStillOne", 5, 1, 10, 500, {}, {}, 0.99, 1},
                             DamageCase{"ArmorAboveWithoutBaseNothing", 0, 1, 10, 500, {}, {}, 0.99, 0},
                             // 20 critical against a roll of 0.1: 1.5 times, half up.
                             DamageCase{"Critical", 0, 1, 25, 0, {{20, 20}}, {}, 0.1, 38},
                             DamageCase{"CriticalMissed", 0, 1, 25, 0, {{20, 20}}, {}, 0.5, 25},
                             // Element 1: +50 % dealt and +20 % taken.
                             DamageCase{"ElementBonuses", 0, 1, 20, 0, {{21, 50}}, {{54, 20}}, 0.99, 34},
                             DamageCase{"OtherElementNoBonus", 0, 1, 20, 0, {{22, 50}}, {}, 0.99, 20},
                             // Shields multiply by their sum: 50 halves, two of 50 leave it whole.
                             DamageCase{"ShieldOf50", 0, 1, 21, 0, {}, {{44, 50}}, 0.99, 11},
                             DamageCase{"TwoShieldsOf50", 0, 1, 21, 0, {}, {{44, 50}, {44, 50}}, 0.99, 21},
                             DamageCase{"Immune", 0, 1, 21, 0, {}, {{53, 0}}, 0.99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, ImmunityIsUsedUpByOneHitAndTheEffectStillLands)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    // The list "5,8" makes two hits of 20 x 1. Both landing would cost 40 HP, so a loss of 20
    // shows that exactly one was absorbed.
    setUpDuel({{"power", 20}}, {{"hp", 100}},
              {{"powerBonus", 1}, {"hit", "5,8"}, {"effect", 11}, {"amount", 7}, {"duration", 3}});
    target->setBattleEffect(53, 5, 0);
    const int before = target->hp();
    strike();
    // Two hit frames: the first is absorbed, the second lands; the poison is set by both.
    EXPECT_EQ(before - target->hp(), 20);
    EXPECT_FALSE(target->hasBattleEffect(53));
    EXPECT_EQ(target->getBattleEffectByType(11).size(), 2u);
}

TEST_F(HitTest, AreaHitsFoesNotAlliesAndTheEffectFollowsTheTargetRule)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    addSkill(SKILL,
             {{"powerBonus", 1}, {"range", 2}, {"target", 3}, {"effect", 2}, {"amount", 4}, {"duration", 2}});
    hitter = makeUnit(10910, {{"power", 10}, {"agility", 300}, {"skill", {SKILL}}});
    auto ally = makeUnit(10911);
    target = makeUnit<Enemy>(10912, {{"hp", 100}});
    auto far = makeUnit<Enemy>(10913, {{"hp", 100}});
    // The skill is aimed at (4, 2) with range 2. The hitter and the ally stand one cell from there
    // and are inside, while the far foe is three columns away and outside.
    battle().joinBattle(hitter, BattleManager::TEAM_1, 3, 2);
    battle().joinBattle(ally, BattleManager::TEAM_1, 4, 3);
    battle().joinBattle(target, BattleManager::TEAM_2, 4, 2);
    battle().joinBattle(far, BattleManager::TEAM_2, 7, 2);
    battle().start();
    awaitPlayer();
    strike();
    // Rule 3 (everyone): the ally in the area takes no damage but the effect; the far foe neither.
    // The attacker, first in the list, weakened itself by 4 before the foe was hit.
    EXPECT_EQ(target->hpMax() - target->hp(), 10 - 4);
    EXPECT_EQ(ally->hp(), ally->hpMax());
    EXPECT_TRUE(ally->hasBattleEffect(2));
    EXPECT_TRUE(target->hasBattleEffect(2));
    EXPECT_TRUE(hitter->hasBattleEffect(2));
    EXPECT_EQ(far->hp(), far->hpMax());
    EXPECT_FALSE(far->hasBattleEffect(2));
}

TEST_F(HitTest, AnAreaSkillShowsOneEffectPerUnitItTakesAndHitsTheAreaOncePerHitFrame)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    // Two hit frames; the screen draws an effect on each foe of the area, the first one reports.
    addSkill(SKILL, {{"powerBonus", 1}, {"range", 1}, {"target", 1}, {"position", 3}, {"hit", "3,7"}});
    hitter = makeUnit(10920, {{"power", 10}, {"agility", 300}, {"skill", {SKILL}}});
    auto ally = makeUnit(10921);
    target = makeUnit<Enemy>(10922, {{"hp", 100}});
    auto beside = makeUnit<Enemy>(10923, {{"hp", 100}});
    auto below = makeUnit<Enemy>(10924, {{"hp", 100}});
    auto far = makeUnit<Enemy>(10925, {{"hp", 100}});
    // With range 1 around (5, 2), the foes at (6, 2) and (5, 3) are inside and the one at (8, 4)
    // is outside. The ally at (5, 1) is just as near, so it is the target rule that spares it, not
    // the distance.
    battle().joinBattle(hitter, BattleManager::TEAM_1, 2, 2);
    battle().joinBattle(ally, BattleManager::TEAM_1, 5, 1);
    battle().joinBattle(target, BattleManager::TEAM_2, 5, 2);
    battle().joinBattle(beside, BattleManager::TEAM_2, 6, 2);
    battle().joinBattle(below, BattleManager::TEAM_2, 5, 3);
    battle().joinBattle(far, BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    strike();
    // Three foes give three effects, whatever the number of hit frames. Were all three to report
    // their frames, a foe would lose 3 x 2 x 10 = 60 HP instead of the 20 expected below.
    EXPECT_EQ(scene().effectsShown, 3);
    EXPECT_EQ(scene().effectsOnScreen, 0);
    for (Enemy* foe : {target.get(), beside.get(), below.get()}) {
        EXPECT_EQ(foe->hpMax() - foe->hp(), 2 * 10) << foe->name();
        EXPECT_EQ(viewOf(*foe).hits, 2) << foe->name();
    }
    EXPECT_EQ(ally->hp(), ally->hpMax());
    EXPECT_EQ(far->hp(), far->hpMax());
}

TEST_F(HitTest, ResistedEffectIsShownAndTheDamageStillTaken)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    setUpDuel({{"power", 10}}, {{"hp", 100}}, {{"powerBonus", 1}, {"effect", 12}, {"amount", 50}});
    // The amount of effect 41 is the code of the effect it resists, here the skill's own 12.
    target->setBattleEffect(41, 5, 12);
    strike();
    EXPECT_EQ(target->hpMax() - target->hp(), 10);
    EXPECT_FALSE(target->hasBattleEffect(4));
    // When effect 12 lands with amount 50, the scale drops to 0.5, as the next test checks. A
    // scale of 1 means it was turned away.
    EXPECT_EQ(viewOf(*target).scale, 1);
}

TEST_F(HitTest, ImmediateEffectsOfAHit)
{
    struct Case
    {
        int effect;
        int amount;
        int duration;
        std::function<void(HitTest&)> check;
    };
    // The blow itself deals 10. Effect 31 returns 50 % of that, so 5 of the 95 HP missing come
    // back, and 32 returns 30 of the 60 CP. For 36 and 52 the amount is the id of the trap to lay.
    const std::vector<Case> cases = {
        {10, 100, 1, [](HitTest& t) { EXPECT_TRUE(t.target->hasBattleEffect(10)); }},
        {12, 50, 0,
         [](HitTest& t) {
             EXPECT_EQ(viewOf(*t.target).scale, 0.5);
             EXPECT_EQ(t.target->armor(), 0);
         }},
        {31, 50, 0, [](HitTest& t) { EXPECT_EQ(t.hitter->hpMax() - t.hitter->hp(), 95 - 5); }},
        {32, 30, 0, [](HitTest& t) { EXPECT_EQ(t.hitter->cpMax() - t.hitter->cp(), 60 - 30); }},
        {40, 10, 0, [](HitTest& t) { EXPECT_EQ(t.target->hpMax() - t.target->hp(), 10 + 40); }},
        {51, 7, 2,
         [](HitTest& t) {
             // One skill effect becomes two battle effects of the same amount: code 1 on the
             // attacker and code 2 on the defender.
             EXPECT_EQ(t.hitter->calcBattleEffect(1), 7);
             EXPECT_EQ(t.target->calcBattleEffect(2), 7);
         }},
        {53, 0, 2, [](HitTest& t) { EXPECT_TRUE(t.target->hasBattleEffect(53)); }},
        {36, 30001, 2, [](HitTest& t) { EXPECT_EQ(t.laid().size(), 2u); }},
        {52, 30001, 2,
         [](HitTest& t) {
             const auto traps = t.laid();
             ASSERT_EQ(traps.size(), 2u);
             // Both on the free cell nearest the defender's (4, 2): the lower column first,
             // then the lower row, gives (3, 2).
             for (const Trap* trap : traps) {
                 EXPECT_EQ(trap->gridX, 3);
                 EXPECT_EQ(trap->gridY, 2);
             }
         }},
        {50, 2, 10002,
         [](HitTest& t) {
             // The hitter and the two units summoned by the amount of 2.
             EXPECT_EQ(t.battle().getTeam(BattleManager::TEAM_1).size(), 3u);
             EXPECT_EQ(t.battle().getTeam(BattleManager::TEAM_1)[1]->side, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        NumberUtil::LockGuard random(NumberUtil::sourceFor(0.5));
        // Summons for side 1 are allied units of the NPC table.
        const int summoned = c.effect == 50 ? 20001 : c.duration;
        setUpDuel({{"power", 10}, {"hp", 5}, {"cp", 20}}, {{"hp", 20}},
                  {{"powerBonus", 1}, {"effect", c.effect}, {"amount", c.amount}, {"duration", summoned}});
        // Full HP and CP would hide what effects 31 and 32 give back, so both are lowered first,
        // after the set-up and before the blow.
        hitter->changeHP(-95);
        hitter->changeCP(-60);
        strike();
        c.check(*this);
        // The next case builds a new duel with the same ids on the same cells, so this battle,
        // with its traps and summoned units, has to be over first.
        battle().end();
        harness.frame();
    }
}

TEST_F(HitTest, AHitThatTakesTheLastHpKillsThroughTheFlicker)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    setUpDuel({{"power", 100}}, {{"hp", 1}}, {{"powerBonus", 1}});
    battle().selectSkill(SKILL);
    battle().clickGrid(4, 2);
    // The wait is for the battle to stop, not for an empty queue as in strike, because the
    // defender's death ends the battle and decides the winner.
    ASSERT_TRUE(harness.pumpUntil([this] { return !battle().running(); }, 100));
    EXPECT_EQ(battle().winner, 1);
}

TEST_F(HitTest, WalkStopsOnTheFirstTrapWhichActsAndTheRestOfTheRangeStays)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    auto walker = makeUnit(10920, {{"agility", 300}, {"hp", 100}});
    battle().joinBattle(walker, BattleManager::TEAM_1, 0, 1);
    // The battle needs a foe, but one with no skills and far off, so that the walker's loss of HP
    // can be put down to the trap.
    battle().joinBattle(makeUnit<Enemy>(10921, {{"skill", json::array()}}), BattleManager::TEAM_2, 8, 2);
    auto persistent = Trap::create(30004, json{{"level", 1}});
    auto spikes = Trap::create(30001, json{{"level", 50}});
    battle().joinTrap(persistent, 1, 1);
    battle().joinTrap(spikes, 2, 1);
    battle().start();
    awaitPlayer();
    ASSERT_TRUE(scene().isMovable(3, 1));
    // The one shortest walk to (3, 1) crosses the persistent trap, which never stops a walk,
    // then the spikes, which do.
    battle().clickGrid(3, 1);
    // The stopped walk does not end the turn: the walker is asked for input again, now from (2,
    // 1).
    awaitPlayer();
    EXPECT_EQ(walker->gridX, 2);
    EXPECT_EQ(walker->gridY, 1);
    EXPECT_EQ(spikes->power(), 701);
    EXPECT_EQ(walker->hpMax() - walker->hp(), 701);
    EXPECT_EQ(viewOf(*walker).hits, 1);
    EXPECT_TRUE(spikes->isDead);
    EXPECT_EQ(laid(), (std::vector<const Trap*>{persistent.get()}));
    // Two steps walked; the third stays for this turn.
    EXPECT_EQ(walker->moveRange(), 1);
    EXPECT_TRUE(scene().isMovable(3, 1));
    EXPECT_FALSE(scene().isMovable(4, 1));
}

TEST_F(HitTest, TrapResistanceOfABossIgnoresTheTrapWhichIsUsedUpAllTheSame)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.99));
    auto walker = makeUnit(10930, {{"agility", 300}});
    battle().joinBattle(walker, BattleManager::TEAM_1, 0, 2);
    battle().joinBattle(makeUnit<Enemy>(10931, {{"skill", json::array()}}), BattleManager::TEAM_2, 8, 2);
    auto spikes = Trap::create(30001, json{{"level", 50}});
    battle().joinTrap(spikes, 1, 2);
    battle().start();
    awaitPlayer();
    walker->setBattleEffect(23, 999, 100);
    battle().clickGrid(1, 2);
    awaitPlayer();
    EXPECT_EQ(walker->hp(), walker->hpMax());
    // The trap is gone although it did no damage and showed no hit: resistance protects the
    // walker, not the trap.
    EXPECT_TRUE(battle().getTrap().empty());
    EXPECT_EQ(viewOf(*walker).hits, 0);
}

TEST_F(HitTest, ChargeRestoresThirtyCpAndEndsTheTurn)
{
    makeMain();
    battle().joinBattle(makeUnit<Enemy>(10940, {{"skill", json::array()}}), BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    auto& main = *host().main;
    main.changeCP(-50);
    battle().selectSkill(BattleManager::CHARGE_SKILL);
    EXPECT_TRUE(main.isTarget());
    // The charge is aimed at the character's own cell. From 100 CP, 50 are taken away and 30
    // restored, which gives the 80 expected.
    battle().clickGrid(main.gridX, main.gridY);
    awaitPlayer();
    EXPECT_EQ(main.cp(), 80);
}

TEST_F(HitTest, ShortCpShowsB3WithTheCostAndKeepsTheTurn)
{
    setUpDuel({{"power", 10}}, {{"hp", 100}}, {{"powerBonus", 1}, {"cp", 30}});
    battle().selectSkill(SKILL);
    // CP falls to 20 after the skill was selected, so the shortage against the cost of 30 is met
    // at the click. Draining it earlier would test the selection instead.
    hitter->changeCP(-hitter->cpMax() + 20);
    battle().clickGrid(4, 2);
    EXPECT_EQ(host().messages, (std::vector<std::string>{"b3:30"}));
    EXPECT_EQ(target->hp(), target->hpMax());
    EXPECT_TRUE(harness.waitingForPlayer());
}

TEST_F(HitTest, KidoUnderUnlimitedKidoIsFreeAndReachesTheWholeField)
{
    // Without effect 45 this strike would be out of reach and too dear: the foe is two cells away
    // against a distance of 1, and the hitter has no CP left for the cost of 30.
    setUpDuel({{"power", 10}}, {{"hp", 100}},
              {{"powerBonus", 1}, {"cp", 30}, {"type", 4}, {"distance", 1}, {"range", 0}, {"cooldown", 2}});
    hitter->setBattleEffect(45, 3, 1);
    hitter->changeCP(-hitter->cpMax());
    battle().selectSkill(SKILL);
    battle().clickGrid(4, 2);
    // 45 cells are the whole field of 9 columns by 5 rows. The cells and the cooldown are checked
    // right after the click, before the action is played out. The cooldown of 2 still applies even
    // though the CP cost does not.
    EXPECT_EQ(scene().litCells().size(), 45u);
    EXPECT_EQ(hitter->getSkillCooldown(SKILL), 2);
    harness.pumpUntil([this] { return harness.stage.queue.empty(); }, 100);
    EXPECT_EQ(target->hpMax() - target->hp(), 10);
}

} // namespace
} // namespace battle_test
