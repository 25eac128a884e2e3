// The battle engine's set-up, turn order, turn flow, result, revive offers and the guards that
// keep a battle from stalling or crashing.
#include "BattleTestSupport.h"

#include "utils/NumberUtil.h"

#include <set>

namespace battle_test {
namespace {

using vk::utils::NumberUtil;

// A foe that never acts: no skills, no moves, full CP (so it neither charges nor walks).
json inert()
{
    return json{{"skill", json::array()}, {"move", 0}};
}

// Compared as text, "10002" would come before "9999", so these two ids tell a numeric comparison
// from a textual one. Agility 100 gives both units the tick 600 - 100 = 500, which leaves the id
// to decide.
TEST_F(BattleTest, EqualTicksGoToTheLowerIdComparedAsNumbers)
{
    // The unit expected to act second is made and joined first, so joining order cannot produce
    // the expected result by chance.
    auto later = makeUnit(10002, {{"agility", 100}});
    auto first = makeUnit(9999, {{"agility", 100}});
    battle().joinBattle(later, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(first, BattleManager::TEAM_1, 0, 2);
    battle().joinBattle(makeUnit<Enemy>(10003, inert()), BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    EXPECT_EQ(battle().attacker()->id(), 9999);
    // The tick is refilled as the turn is handed over: the unit is already back at 500 while it
    // acts, not at 0.
    EXPECT_EQ(first->battleTick(), 500);

    // After the pass, 9999 stands at 500 while 10002 has no ticks left to wait, so the other unit
    // must follow without the first acting again.
    first->aiPass();
    awaitPlayer();
    EXPECT_EQ(battle().attacker()->id(), 10002);
}

TEST_F(BattleTest, MainCharacterAgainstEnemy10002TurnByTurn)
{
    // No critical hits, the first of several equal targets and cells.
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.999));
    // The hero is not passed to joinBattle: the engine takes the host's main character onto the
    // field when the battle starts.
    auto main = makeMain(1, {2100101});
    auto enemy = makeEnemy(10002);
    // The hero starts at (3, 1), so a foe at (5, 1) is two cells off, within the throw's three,
    // and the first turn needs no walk.
    battle().joinBattle(enemy, BattleManager::TEAM_2, 5, 1);
    std::vector<std::string> turns;
    // The menu opens at each hand-over, not once per turn. Hattori therefore appears twice in a
    // row, before his walk and before his strike, with the same ticks both times.
    scene().onMenu = [&] {
        const CharacterDisplay* a = battle().attacker();
        turns.push_back(a->name() + " | main " + std::to_string(main->hp()) + "/" +
                        std::to_string(main->cp()) + " t" + std::to_string(main->battleTick()) + " | enemy " +
                        std::to_string(enemy->hp()) + "/" + std::to_string(enemy->cp()) + " t" +
                        std::to_string(enemy->battleTick()));
    };
    const auto outcome = harness.runAuto(2000);
    ASSERT_TRUE(outcome.ended) << outcome.stall;
    // Level 1: the hero has 200 HP, 100 CP, power 1, agility 1 (tick 599); Hattori has 20 HP,
    // 500 CP, power 3 and agility -100 (tick 700). The hero's throw (3 cells, 5 CP) deals
    // 1 x 1 + 10 = 11; Hattori walks next to the hero and strikes (1 cell, 6 CP) for 3 + 12 = 15;
    // the hero's second throw ends the battle.
    const std::vector<std::string> expected = {
        "Hero | main 200/100 t599 | enemy 20/500 t101",
        "Hattori | main 200/95 t498 | enemy 9/500 t700",
        "Hattori | main 200/95 t498 | enemy 9/500 t700",
        "Hero | main 185/95 t599 | enemy 9/494 t202",
    };
    // Ticks fall by the time that passes between turns. The hero's 599 leave the enemy 700 - 599 =
    // 101; those 101 leave the hero 599 - 101 = 498; those 498 leave the enemy 700 - 498 = 202.
    EXPECT_EQ(turns, expected);
    EXPECT_EQ(outcome.winner, 1);
    EXPECT_EQ(enemy->power(), 3);
    EXPECT_TRUE(enemy->isDead);
    // Two throws at 5 CP each: 100 - 5 - 5. The HP went 20 - 11 = 9, and the second 11 was fatal,
    // so no further menu opened to record it.
    EXPECT_EQ(main->cp(), 90);
    EXPECT_EQ(host().events, (std::vector<std::string>{"BattleStart", "BattleEnd:1"}));
}

// Runs one battle per effect code. The effect is put on the unit during its own turn and judged at
// its next one, so the differences show what a turn start does.
TEST_F(BattleTest, StartOfTurnEffectsActOnTheUnitWhoseTurnStarts)
{
    struct Case
    {
        int code;
        int amount;
        // Matters to the two cases of effect 33, where it is taken off the amount before the
        // damage is dealt.
        int armor;
        int hpChange;
        int cpChange;
        // The expected end of the first combat text; whatever precedes it is left unchecked.
        std::string text;
    };
    // Effect 33 against armor 10 shows both sides of its lower bound: 25 - 10 = 15 damage, while
    // 10 - 10 = 0 is raised to 1. Effect 30 takes 3 CP besides its 25 HP.
    const std::vector<Case> cases = {
        {11, 30, 0, -30, 0, " -30"},  {42, 12, 0, -12, 0, "-12"},  {30, 25, 0, -25, -3, " -25"},
        {33, 10, 10, -1, 0, "-1"},    {33, 25, 10, -15, 0, "-15"}, {15, 20, 0, 0, 20, "CP +20"},
        {19, 20, 0, 20, 0, "HP +20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.code));
        // The code in the id keeps the units of different cases apart, for example 10511 for
        // effect 11.
        auto unit = makeUnit(10500 + c.code, {{"armor", c.armor}, {"agility", 300}});
        battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
        battle().joinBattle(makeUnit<Enemy>(10499, inert()), BattleManager::TEAM_2, 8, 4);
        battle().start();
        awaitPlayer();
        // Makes room below the maximum. On a unit with full HP or CP, a gain of 20 could be cut
        // off and the case would measure nothing.
        unit->changeHP(-50);
        unit->changeCP(-50);
        unit->setBattleEffect(c.code, 5, c.amount);
        // Read after the losses above, so the differences below hold the effect's change alone.
        const int hp = unit->hp();
        const int cp = unit->cp();
        unit->aiPass();
        awaitPlayer();
        ASSERT_EQ(battle().attacker(), unit.get());
        EXPECT_EQ(unit->hp() - hp, c.hpChange);
        EXPECT_EQ(unit->cp() - cp, c.cpChange);
        const auto& texts = viewOf(*unit).combatTexts;
        ASSERT_FALSE(texts.empty());
        const std::string& shown = texts.front().first;
        // The std::min keeps the start position from wrapping below zero when the shown text is
        // shorter than the expected end; the whole text is then compared and the mismatch is
        // reported. A 10-character text with a 4-character end is cut at 6.
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), c.text.size())), c.text) << shown;
        // Each case uses the same two cells and the same foe id, so the battle has to be closed
        // before the next one is queued.
        battle().end();
    }
}

TEST_F(BattleTest, StunSkipsTheTurnAfterTheEntriesBeforeIt)
{
    auto unit = makeUnit(10600, {{"agility", 300}});
    auto foe = makeUnit<Enemy>(10601, inert());
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    // The order of these three calls is what is tested: effects are worked through in the order
    // they were set, and the stun in the middle cuts off those after it.
    unit->setBattleEffect(11, 5, 10);
    unit->setBattleEffect(10, 1, 0);
    unit->setBattleEffect(19, 5, 50);
    // Leaves room for the heal of 50, so the sum below is not cut at the maximum.
    unit->changeHP(-100);
    const int hp = unit->hp();
    int unitTurns = 0;
    int foeTurns = 0;
    // A stunned turn opens no menu, so it is not counted for the unit, though its poison still
    // acts.
    scene().onMenu = [&] { (battle().attacker() == unit.get() ? unitTurns : foeTurns)++; };
    unit->aiPass();
    awaitPlayer();
    // The stunned turn: the poison acted, the heal after the stun did not, and the foe took
    // the turn. The next turn, the stun worn off: poison and heal.
    EXPECT_EQ(unit->hp() - hp, -10 + (-10 + 50));
    EXPECT_EQ(unitTurns, 1);
    EXPECT_GE(foeTurns, 1);
    // The second text is the stun's, after the poison's. Its closing number is the duration after
    // counting down, 1 - 1 = 0.
    EXPECT_EQ(viewOf(*unit).combatTexts[1].first.substr(viewOf(*unit).combatTexts[1].first.size() - 4), " (0)");
}

TEST_F(BattleTest, UnitKilledAtItsTurnStartDiesOnceAndTheBattleGoesOn)
{
    // With agility 300 this unit acts at tick 300 and is due again at 600, the moment the other
    // unit with agility 0 is due. The lower id 10700 goes first, so the poison strikes before the
    // other unit's turn.
    auto doomed = makeUnit(10700, {{"agility", 300}});
    auto other = makeUnit(10701, {{"agility", 0}});
    auto foe = makeUnit<Enemy>(10702, inert());
    battle().joinBattle(doomed, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(other, BattleManager::TEAM_1, 0, 4);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    ASSERT_EQ(battle().attacker(), doomed.get());
    doomed->setBattleEffect(11, 5, 9999);
    doomed->aiPass();
    // Its next turn start poisons it to death: the death plays once and the next unit acts.
    awaitPlayer();
    EXPECT_TRUE(doomed->isDead);
    EXPECT_EQ(viewOf(*doomed).deaths, 1);
    EXPECT_EQ(battle().attacker(), other.get());
    // The dead unit has left the list: the other ally and the foe remain, so both sides still
    // stand and no result is due.
    EXPECT_EQ(battle().activeChar().size(), 2u);
    EXPECT_TRUE(battle().running());
}

// A stunned turn ends without being handed over, so the death has to be noticed on that path too,
// not just on the way to a normal turn.
TEST_F(BattleTest, StunnedUnitPoisonedToDeathDiesAtItsSkippedTurn)
{
    auto doomed = makeUnit(10705, {{"agility", 300}});
    auto other = makeUnit(10706, {{"agility", 0}});
    battle().joinBattle(doomed, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(other, BattleManager::TEAM_1, 0, 4);
    battle().joinBattle(makeUnit<Enemy>(10707, inert()), BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    // The poison is set before the stun, as entries behind a stun do not act in the skipped turn.
    doomed->setBattleEffect(11, 5, 9999);
    doomed->setBattleEffect(10, 2, 0);
    doomed->aiPass();
    awaitPlayer();
    EXPECT_TRUE(doomed->isDead);
    EXPECT_EQ(viewOf(*doomed).deaths, 1);
    EXPECT_EQ(battle().activeChar().size(), 2u);
}

TEST_F(BattleTest, LastUnitPoisonedToDeathEndsTheBattleAsADefeat)
{
    // The main character: not queued, so it and its view outlive the battle.
    auto unit = makeUnit(10710, {{"agility", 300}});
    // This unit reaches the field through the host and not through joinBattle, so the test
    // initialises it by hand.
    unit->init();
    host().main = unit;
    battle().joinBattle(makeUnit<Enemy>(10711, inert()), BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    unit->setBattleEffect(11, 5, 9999);
    unit->aiPass();
    // Waits for the end of the battle and not for a player turn, which would never come with the
    // last ally dead.
    ASSERT_TRUE(harness.pumpUntil([this] { return !battle().running(); }, 200)) << harness.lastHandOver();
    EXPECT_EQ(battle().winner, 2);
    EXPECT_EQ(viewOf(*unit).deaths, 1);
    EXPECT_EQ(host().sounds, (std::vector<std::string>{"defeat"}));
    // No revive offer appears, so the defeat is final without anybody having to answer a popup.
    EXPECT_TRUE(host().questions.empty());
}

TEST_F(BattleTest, PersistentTrapHealsOrPoisonsTheUnitOnItEvery600Ticks)
{
    // Agility 0 makes the first turn come after exactly 600 ticks, one full period of the trap, so
    // a single firing is expected.
    auto unit = makeUnit(10720, {{"agility", 0}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 2, 2);
    battle().joinBattle(makeUnit<Enemy>(10721, inert()), BattleManager::TEAM_2, 8, 2);
    auto poison = Trap::create(30003, json{{"level", 1}});
    ASSERT_NE(poison, nullptr);
    battle().joinTrap(poison, 2, 2);
    battle().start();
    awaitPlayer();
    // The first turn took 600 ticks: the trap fired once at the turn selection.
    EXPECT_EQ(unit->hp(), unit->hpMax() - poison->power());
    // The trap's own counter has been refilled after firing, like a unit's tick.
    EXPECT_EQ(poison->battleTick(), 600);
    auto* view = dynamic_cast<FakeTrapView*>(poison->view());
    EXPECT_EQ(view->plays, 1);
}

TEST_F(BattleTest, PersistentTrapKillsProperly)
{
    // Very little HP against a level 99 trap, so the first firing kills. The other ally stands off
    // the trap and keeps the side alive.
    auto frail = makeUnit(10730, {{"agility", 0}, {"hp", 0.05}});
    auto other = makeUnit(10731, {{"agility", 0}});
    battle().joinBattle(frail, BattleManager::TEAM_1, 2, 2);
    battle().joinBattle(other, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(makeUnit<Enemy>(10732, inert()), BattleManager::TEAM_2, 8, 2);
    battle().joinTrap(Trap::create(30003, json{{"level", 99}}), 2, 2);
    battle().start();
    awaitPlayer();
    EXPECT_TRUE(frail->isDead);
    EXPECT_EQ(viewOf(*frail).deaths, 1);
    EXPECT_EQ(battle().attacker(), other.get());
    // Death by a trap has to free the cell as well; a stale entry would leave the cell occupied by
    // a unit that no longer acts.
    EXPECT_EQ(battle().gridToChar(2, 2), nullptr);
}

TEST_F(BattleTest, ShowOpensTheBattleSceneOrReplaysTheIntroOfTheOpenOne)
{
    // Remembers the open scene so that it can be put back after the case without one.
    FakeBattleScene* open = host().scene == nullptr ? nullptr : &scene();
    host().scene = nullptr;
    battle().show();
    EXPECT_EQ(host().scenesOpened, (std::vector<std::string>{"BattleScene"}));
    host().scene = open;
    battle().show();
    EXPECT_EQ(scene().transitions, 1);
    // Still the one opening from the first call: with a scene open, show replays the intro and
    // opens nothing.
    EXPECT_EQ(host().scenesOpened.size(), 1u);
}

TEST_F(BattleTest, AlliesAddedWhileBattleStartIsAnnouncedArePlaced)
{
    makeMain();
    auto guardian = makeUnit(10750);
    guardian->init();
    guardian->side = BattleManager::TEAM_1;
    guardian->gridX = 1;
    guardian->gridY = 2;
    // The listener writes to the unit list directly, past joinBattle, which is why side, cell and
    // initialisation were set by hand above.
    host().listeners["BattleStart"] = [&] { battle().charArr().push_back(guardian); };
    battle().joinBattle(makeUnit<Enemy>(10751, inert()), BattleManager::TEAM_2, 8, 2);
    battle().start();
    // The guardian comes before the main character because the event is raised before start adds
    // the hero to the list.
    EXPECT_EQ(battle().charArr().front(), guardian);
    EXPECT_EQ(battle().charArr()[1], host().main);
    EXPECT_EQ(scene().unitsPlaced, 3);
    EXPECT_EQ(battle().gridToChar(1, 2), guardian.get());
    EXPECT_EQ(battle().gridToChar(3, 1), host().main.get());
}

TEST_F(BattleTest, RandomOrbsDropAtMostTwoPer600TicksAndNeverBeyondSix)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.999));
    // Agility 0 makes each of this unit's turns 600 ticks apart, so every reading below falls one
    // orb round after the last.
    auto unit = makeUnit(10760, {{"agility", 0}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(makeUnit<Enemy>(10761, inert()), BattleManager::TEAM_2, 8, 4);
    battle().start();
    std::vector<int> orbs;
    for (int turn = 0; turn < 5; ++turn) {
        awaitPlayer();
        orbs.push_back(static_cast<int>(std::count_if(battle().getTrap().begin(), battle().getTrap().end(),
                                                      [](const auto& trap) { return trap->isOrb; })));
        // Passing keeps the unit on its cell, so it does not walk onto an orb and change the
        // count.
        unit->aiPass();
    }
    // Every round of 600 ticks: two more, up to six.
    EXPECT_EQ(orbs, (std::vector<int>{2, 4, 6, 6, 6}));
    // Six drops in all: once the limit is reached, the later rounds create nothing.
    EXPECT_EQ(scene().animatedTraps, 6);
    for (const auto& trap : battle().getTrap()) {
        EXPECT_EQ(trap->level(), 1);
    }
}

TEST_F(BattleTest, TapsOnUnlitCellsAndUnmarkedUnitsAreIgnoredAndAnEmptyTapDeselects)
{
    addSkill(2199300, {{"distance", 1}});
    auto unit = makeUnit(10770, {{"agility", 300}, {"skill", {2199300}}});
    auto foe = makeUnit<Enemy>(10771, inert());
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    // With no skill chosen, a tap can only mean a walk. The first cell is not lit and the second
    // holds an unmarked foe, so neither may start anything.
    battle().clickGrid(5, 0);
    battle().clickGrid(8, 4);
    EXPECT_TRUE(scene().walks.empty());
    EXPECT_TRUE(scene().usedSkills.empty());

    // The foe is out of reach: nobody is marked, "b6" tells so; an empty tap deselects.
    battle().selectSkill(2199300);
    EXPECT_TRUE(scene().mask);
    EXPECT_EQ(host().infos, (std::vector<std::string>{"b6"}));
    battle().clickGrid(1, 0);
    // Zero stands for no chosen skill. The tap is spent on deselecting and does not also start a
    // walk to (1, 0), though that cell is next to the unit.
    EXPECT_EQ(unit->selectedSkill, 0);
    EXPECT_FALSE(scene().mask);
    EXPECT_EQ(host().infos.size(), 2u);
    EXPECT_TRUE(scene().walks.empty());
    EXPECT_TRUE(harness.waitingForPlayer());
}

TEST_F(BattleTest, LeapLandsBesideTheDefenderAndAPositionTwoSkillDrawsTheAttackerBesideIt)
{
    addSkill(2199310, {{"effect", 34}, {"position", 2}, {"powerBonus", 1}});
    auto unit = makeUnit(10780, {{"agility", 300}, {"skill", {2199310}}});
    auto foe = makeUnit<Enemy>(10781, json{{"hp", 100}, {"skill", json::array()}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 2, 2);
    battle().joinBattle(foe, BattleManager::TEAM_2, 5, 2);
    battle().start();
    awaitPlayer();
    battle().selectSkill(2199310);
    battle().clickGrid(5, 2);
    // During the action just the picture moves, to 50 left of the defender's column. The grid cell
    // still reads 2 on the next line, as the engine changes it when the action ends.
    EXPECT_EQ(viewOf(*unit).pos.x, 5 * BattleManager::GRID_WIDTH - 50);
    EXPECT_EQ(unit->gridX, 2);
    awaitPlayer();
    // The landing cell is the one beside the defender on the attacker's side: 5 - 1 = 4, in the
    // same row.
    EXPECT_EQ(unit->gridX, 4);
    EXPECT_EQ(unit->gridY, 2);
    // The leap is no walk: the next turn starts with the whole range.
    EXPECT_EQ(unit->moveRange(), 3);
}

TEST_F(BattleTest, PlayerTurnsFromAScriptWinTheBattle)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.999));
    makeMain(1, {2100101});
    auto foe = makeUnit<Enemy>(10790, json{{"hp", 1}, {"skill", json::array()}, {"move", 0}});
    battle().joinBattle(foe, BattleManager::TEAM_2, 5, 1);
    battle().start();
    std::string why;
    // A walk to (4, 1), the rest of the turn given up by a throw; then a second throw.
    ASSERT_TRUE(harness.play({{0, 4, 1}, {2100101, 5, 1}, {2100101, 5, 1}}, 300, &why)) << why;
    ASSERT_TRUE(harness.pumpUntil([this] { return !battle().running(); }, 100));
    EXPECT_EQ(battle().winner, 1);
    EXPECT_EQ(host().main->gridX, 4);
    // Explains the two throws in the script: one throw of 11 cannot use up 20 HP.
    EXPECT_EQ(foe->hpMax(), 20);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2100101, 2100101}));
}

TEST_F(BattleTest, AMoveThatNeverEndsIsAStallNamingTheLastHandOver)
{
    // The screen never reports the end of a walk.
    harness.stage.timing.move = 1 << 30;
    makeMain(1, {2100101});
    // From (3, 1) this foe is out of reach of the three-cell throw, so the hero has to walk first,
    // and the battle hangs on that walk.
    battle().joinBattle(makeEnemy(10002), BattleManager::TEAM_2, 8, 4);
    const auto outcome = harness.runAuto(500);
    EXPECT_FALSE(outcome.ended);
    // The stall text has to name the unit that was given the turn last, since that is where a
    // search for a hanging battle begins.
    EXPECT_NE(outcome.stall.find("last hand-over >> [CharacterCore] :: id >> 100000001 (Hero, side 1)"),
              std::string::npos)
        << outcome.stall;
}

// ---- result and revive

struct ReviveCase
{
    // Becomes the last part of the test's name, so it has to consist of letters, digits and
    // underscores.
    const char* name;
    int stones;
    int jade;
    // Empty when no question is expected; there is then no popup to answer.
    std::optional<bool> answer;
    std::vector<std::string> questions;
    bool revived;
    int stonesUsed;
    int payments;
};

class ReviveTest : public BattleTest, public ::testing::WithParamInterface<ReviveCase>
{
};

TEST_P(ReviveTest, DefeatOffersTheStoneThenJadeOnce)
{
    const ReviveCase& c = GetParam();
    host().items[BattleManager::RESURRECTION_STONE] = c.stones;
    host().jadeValue = c.jade;
    auto unit = makeUnit(10800, {{"agility", 300}});
    auto foe = makeUnit<Enemy>(10801, inert());
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 2);
    battle().start();
    awaitPlayer();
    unit->setBattleEffect(11, 5, 9999);
    unit->aiPass();
    // The outcome is deliberately not asserted here: depending on the case, either a question or
    // the end of the battle stops the wait, and the checks below tell which it was.
    harness.pumpUntil([this] { return !host().questions.empty() || !battle().running(); }, 200);
    EXPECT_EQ(host().questions, c.questions);
    if (c.answer) {
        host().answer(*c.answer);
        // A second tap on the same popup changes nothing.
        host().answer(*c.answer);
    }
    // Reading a missing entry of the map yields 0, which suits the cases where no stone is used.
    EXPECT_EQ(host().used[BattleManager::RESURRECTION_STONE], c.stonesUsed);
    EXPECT_EQ(host().payments, c.payments);
    if (c.revived) {
        EXPECT_TRUE(battle().running());
        // Zero means undecided: a revival must not leave the defeat recorded as a result.
        EXPECT_EQ(battle().winner, 0);
        EXPECT_FALSE(unit->isDead);
        EXPECT_EQ(unit->hp(), unit->hpMax());
        // The foe skips its next two turns.
        EXPECT_EQ(foe->getBattleEffectByType(10).size(), 1u);
        EXPECT_EQ(foe->getBattleEffectByType(10).front().duration, 2);
    } else {
        // A declined offer may take some frames to close the battle; in the case without an offer
        // it is over already.
        harness.pumpUntil([this] { return !battle().running(); }, 50);
        EXPECT_FALSE(battle().running());
        EXPECT_EQ(host().events.back(), "BattleEnd:2");
    }
}

// A stone is asked for first ("b4") even with 50 jade at hand, and declining it does not lead to a
// payment in jade. The jade offer ("b5") needs 10: 9 ends the battle, 10 is enough and is paid
// once.
INSTANTIATE_TEST_SUITE_P(Branches, ReviveTest,
                         ::testing::Values(ReviveCase{"StoneWinsOverJade", 1, 50, true, {"b4"}, true, 1, 0},
                                           ReviveCase{"StoneDeclined", 1, 50, false, {"b4"}, false, 0, 0},
                                           ReviveCase{
                                               "NineJadeNoStoneIsFinal", 0, 9, std::nullopt, {}, false, 0, 0},
                                           ReviveCase{"TenJadePaid", 0, 10, true, {"b5"}, true, 0, 1},
                                           ReviveCase{"JadeDeclined", 0, 10, false, {"b5"}, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleTest, ASecondDefeatAfterARevivalIsOfferedAgain)
{
    host().jadeValue = 30;
    auto unit = makeUnit(10810, {{"agility", 300}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(makeUnit<Enemy>(10811, inert()), BattleManager::TEAM_2, 8, 2);
    battle().start();
    for (int defeat = 1; defeat <= 2; ++defeat) {
        awaitPlayer();
        unit->setBattleEffect(11, 5, 9999);
        unit->aiPass();
        // The questions are collected over the whole battle, so the count has to reach the number
        // of the current defeat.
        ASSERT_TRUE(
            harness.pumpUntil([&] { return static_cast<int>(host().questions.size()) == defeat; }, 300));
        host().answer(true);
    }
    EXPECT_EQ(host().payments, 2);
    // Each revival costs 10 jade: 30 - 10 - 10 = 10.
    EXPECT_EQ(host().jadeValue, 10);
}

// ---- guards

TEST_F(BattleTest, QuitEndsWithNoWinnerAndLateCallbacksAreIgnored)
{
    auto main = makeMain(1, {2100101});
    auto foe = makeEnemy(10002);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    // A walk is under way when the player quits.
    battle().clickGrid(scene().litCells().front()[0] - '0', scene().litCells().front()[1] - '0');
    // One frame sets the walk going without finishing it, so its end is still outstanding when the
    // battle is closed.
    harness.frame();
    battle().end();
    EXPECT_EQ(battle().winner, 0);
    EXPECT_EQ(host().events, (std::vector<std::string>{"BattleStart", "BattleEnd:0"}));

    // These calls stand for views and taps that report after the end. Each has to do nothing when
    // no battle is running, including those made through the unit, which the test's own pointer
    // keeps alive.
    battle().actionComplete();
    battle().effectHit();
    battle().movePath({{3, 1}, {3, 2}});
    battle().clickGrid(3, 1);
    battle().selectSkill(2100101);
    battle().nextAction();
    main->actionComplete();
    main->effectHit();
    // Gives work that was queued before the end time to surface; a late step could otherwise show
    // up after the checks.
    for (int n = 0; n < 30; ++n) {
        harness.frame();
    }
    // Still the start and the one end: a late callback must not announce the end again.
    EXPECT_EQ(host().events.size(), 2u);
    EXPECT_FALSE(battle().running());
    EXPECT_EQ(battle().attacker(), nullptr);
}

TEST_F(BattleTest, PathNotFoundHandsTheTurnBack)
{
    makeMain(1, {2100101});
    battle().joinBattle(makeUnit<Enemy>(10820, inert()), BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    ASSERT_TRUE(scene().isMovable(3, 2));
    // The cell is lit, but something made it unwalkable before the walk was asked for.
    BattleManager::field().setWalkable({3, 2}, false);
    // The tap passes the check for lit cells, but the search for a path then fails. Without a
    // fallback no walk would start, none would end, and the turn would hang.
    battle().clickGrid(3, 2);
    awaitPlayer(50);
    EXPECT_EQ(battle().attacker(), host().main.get());
    // The hero has not left its starting row, and the same unit holds the turn again with input
    // enabled.
    EXPECT_EQ(host().main->gridY, 1);
    EXPECT_TRUE(scene().input);
}

TEST_F(BattleTest, UnitsGivenOneCellStandOnDifferentCells)
{
    auto a = makeUnit(10830);
    auto b = makeUnit(10831);
    auto c = makeUnit(10832);
    // All three ask for (3, 3). The first keeps it and the others are moved to free cells.
    for (const auto& unit : {a, b, c}) {
        battle().joinBattle(unit, BattleManager::TEAM_1, 3, 3);
    }
    battle().joinBattle(makeUnit<Enemy>(10833, inert()), BattleManager::TEAM_2, 8, 4);
    battle().start();
    std::set<std::pair<int, int>> cells;
    for (const auto& unit : {a, b, c}) {
        cells.insert({unit->gridX, unit->gridY});
        // Checks the lookup from cell to unit as well, since it would go wrong if a unit were
        // moved without the field being told.
        EXPECT_EQ(battle().gridToChar(unit->gridX, unit->gridY), unit.get());
    }
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(a->gridX, 3);
    EXPECT_EQ(a->gridY, 3);
}

TEST_F(BattleTest, ASkillMadeFreeByReductionsIsUsable)
{
    addSkill(2199001, {{"cp", 10}, {"type", 2}, {"target", 2}, {"distance", 0}});
    auto unit = makeUnit(10840, {{"agility", 300}, {"skill", {2199001}}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(makeUnit<Enemy>(10841, inert()), BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    // Brings the full bar down to 4 CP, less than the skill's cost of 10.
    unit->changeCP(-unit->cpMax() + 4);
    EXPECT_FALSE(unit->isSkillUsable(2199001));
    unit->setBattleEffect(47, 3, 6);
    // The same effect is set twice on purpose: the reductions add up to 12, and the cost of 10
    // stops at 0 instead of turning into -2, which would give CP back.
    unit->setBattleEffect(47, 3, 6);
    EXPECT_EQ(unit->skillCost(2199001), 0);
    ASSERT_TRUE(unit->isSkillUsable(2199001));
    battle().selectSkill(2199001);
    battle().clickGrid(0, 0);
    EXPECT_EQ(scene().usedSkills, (std::vector<int>{2199001}));
    // Nothing was charged: the 4 CP from above are still there.
    EXPECT_EQ(unit->cp(), 4);
    EXPECT_TRUE(host().messages.empty());
}

TEST_F(BattleTest, AnAiThatCannotPayForTheChargePassesInsteadOfStalling)
{
    harness.context->records[BattleManager::CHARGE_SKILL]["cp"] = 999;
    auto unit = makeUnit(10850, {{"agility", 300}});
    auto foe = makeUnit<Enemy>(10851, {{"skill", {2100101}}, {"move", 0}, {"cp", 0}});
    battle().joinBattle(unit, BattleManager::TEAM_1, 0, 0);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 4);
    battle().start();
    awaitPlayer();
    // Empties the foe's CP during the player's turn, so its own turn begins with nothing to spend.
    foe->changeCP(-foe->cpMax());
    unit->aiPass();
    // The foe's turn: nothing usable, CP below half, the charge unaffordable: a pass.
    awaitPlayer(100);
    EXPECT_TRUE(host().messages.empty());
    EXPECT_TRUE(logs.contains("pass"));
}

// Here the views report back inside the very call that started them. If each report started the
// next turn directly, every turn would add to the stack until it overflowed.
TEST_F(BattleTest, ViewsThatAnswerAtOnceDoNotNestTurnsOnTheStack)
{
    harness.stage.synchronous = true;
    harness.stage.timing = Timing::instant();
    makeMain(30, {2100101});
    // Four foes of level 20 against a hero of level 30 make the battle long enough for nested
    // turns to show. They are given no cells, so the engine places them.
    for (int n = 0; n < 4; ++n) {
        battle().joinBattle(makeEnemy(10002, json{{"level", 20}}), BattleManager::TEAM_2);
    }
    // Starts at the largest value so that the first address measured replaces it.
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    int turns = 0;
    scene().onMenu = [&] {
        // The address of a local variable shows how deep the stack is at this hand-over. It is
        // compared as an integer, because ordering pointers to unrelated objects is not defined by
        // the language.
        char probe = 0;
        const auto at = reinterpret_cast<std::uintptr_t>(&probe);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        ++turns;
    };
    const auto outcome = harness.runAuto(5000);
    ASSERT_TRUE(outcome.ended) << outcome.stall;
    // Guards the check below: with a handful of turns, even nested ones could stay under the
    // limit.
    EXPECT_GT(turns, 10);
    // Every hand-over runs at about the same depth, however many turns there were.
    EXPECT_LT(highest - lowest, 64u * 1024u);
}

} // namespace
} // namespace battle_test
