// The lesson battles of the tutorial: fixed start cells and turn delays, the sub-steps the engine
// moves on, the lesson's orb, idle traps and menu during the first lesson's walk, no random orbs
// and no quitting while any tutorial step runs.
#include "BattleTestSupport.h"

#include "controller/TutorialManager.h"
#include "support/LessonCharacter.h"
#include "utils/NumberUtil.h"

#include <set>

namespace battle_test {
namespace {

using vk::controller::TutorialManager;
using vk::utils::NumberUtil;

using testing_support::LessonCharacter;

json inert()
{
    return json{{"skill", json::array()}, {"move", 0}};
}

class TutorialBattleTest : public BattleTest
{
public:
    static TutorialManager& tutorial() { return TutorialManager::getInstance(); }

    // Puts the tutorial on a step ("" : the tutorial is over) at a sub-step.
    void onStep(const std::string& step, vk::controller::TutorialSubStep subStep)
    {
        if (step.empty()) {
            tutorial().setSource(std::make_shared<LessonCharacter>(std::vector<int>{2, 3, 4, 1, 5}, 0));
        } else if (step == TutorialManager::STEP_1) {
            tutorial().setSource(std::make_shared<LessonCharacter>(std::vector<int>{}, 2));
        } else if (step == TutorialManager::STEP_4) {
            tutorial().setSource(std::make_shared<LessonCharacter>(std::vector<int>{2}, 3));
        } else if (step == TutorialManager::STEP_8) {
            tutorial().setSource(std::make_shared<LessonCharacter>(std::vector<int>{2, 3, 4, 1}, 5));
        } else {
            FAIL() << "no character for step " << step;
        }
        ASSERT_EQ(tutorial().getStep().value_or(""), step);
        tutorial().setStepData(subStep);
    }

    int orbs() const
    {
        const auto& traps = BattleManager::i().getTrap();
        return static_cast<int>(
            std::count_if(traps.begin(), traps.end(), [](const auto& t) { return t->isOrb; }));
    }
};

struct StartCase
{
    const char* name;
    std::string step;
    vk::controller::TutorialSubStep subStep;
    plat::Tile mainCell;
    vk::controller::TutorialSubStep subStepAfter;
    // Who acts first, and the foe's tick once the first turn has begun.
    const char* first;
    int foeTick;
};

class LessonStartTest : public TutorialBattleTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(LessonStartTest, MainCellSubStepAndTurnDelays)
{
    const StartCase& c = GetParam();
    onStep(c.step, c.subStep);
    // The hero (agility 1) starts at tick 599, the ally and the foe (agility 0) at 600.
    auto main = makeMain(1, {2100101});
    auto ally = makeUnit(10801);
    auto foe = makeUnit<Enemy>(10802, inert());
    battle().joinBattle(ally, BattleManager::TEAM_1, 0, 4);
    battle().joinBattle(foe, BattleManager::TEAM_2, 8, 0);
    battle().start();
    awaitPlayer();
    EXPECT_EQ((plat::Tile{main->gridX, main->gridY}), c.mainCell);
    EXPECT_EQ(tutorial().stepData(), c.subStepAfter);
    EXPECT_EQ(battle().attacker()->name(), c.first);
    EXPECT_EQ(foe->battleTick(), c.foeTick);
    const bool allyOnLessonCell = ally->gridX == 5 && ally->gridY == 3;
    EXPECT_EQ(allyOnLessonCell, c.step == TutorialManager::STEP_4 && c.subStep < 4.5);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LessonStartTest,
    ::testing::Values(
        // Without delays the hero (599) goes first and the foe is left 1 tick.
        StartCase{"NoTutorial", "", 0, {3, 1}, 0, "Hero", 1},
        StartCase{"FirstLesson", TutorialManager::STEP_1, 1, {3, 3}, 1, "Hero", 1},
        // The ally (600 - 400) acts first, then the hero (599 - 200), then the foe.
        StartCase{"QuestThreeLesson", TutorialManager::STEP_4, 4.4, {3, 3}, 4.51, "U10801", 400},
        StartCase{"QuestThreeAfterItsLesson", TutorialManager::STEP_4, 4.55, {3, 3}, 4.55, "Hero", 1},
        // The hero waits 300 ticks less: 599 - 300.
        StartCase{"BattleLesson", TutorialManager::STEP_8, 0, {4, 3}, 8.1, "Hero", 301},
        StartCase{"BattleLessonNextBattle", TutorialManager::STEP_8, 8.1, {3, 1}, 8.1, "Hero", 301},
        StartCase{"BattleLessonUnderWay", TutorialManager::STEP_8, 8.12, {3, 1}, 8.12, "Hero", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialBattleTest, AlliesOnTheLessonCellNeverShareItWithAnotherUnit)
{
    onStep(TutorialManager::STEP_4, 0);
    makeMain(1, {2100101});
    auto first = makeUnit(10811);
    auto second = makeUnit(10812);
    // A foe spawned on the lesson's cell.
    auto foe = makeUnit<Enemy>(10813, inert());
    battle().joinBattle(first, BattleManager::TEAM_1);
    battle().joinBattle(second, BattleManager::TEAM_1);
    battle().joinBattle(foe, BattleManager::TEAM_2, 5, 3);
    battle().start();
    awaitPlayer();
    EXPECT_EQ(battle().gridToChar(5, 3), first.get());
    std::set<std::pair<int, int>> cells;
    for (const auto& unit : battle().charArr()) {
        EXPECT_TRUE(cells.insert({unit->gridX, unit->gridY}).second) << unit->name() << " shares a cell";
    }
}

TEST_F(TutorialBattleTest, TheTrapLessonsCellsHoldItsTrapAndNoUnitWhateverTheQuestPutThere)
{
    onStep(TutorialManager::STEP_8, 0);
    auto main = makeMain(1, {2100101});
    // The quest's own cells: its trap under the hero's start, foes on the trap's and the orb's cells.
    battle().joinTrap(Trap::create(BattleManager::LESSON_ORB, json{{"level", 3}}), 4, 3);
    auto onOrbCell = makeUnit<Enemy>(10851, inert());
    auto onTrapCell = makeUnit<Enemy>(10852, inert());
    battle().joinBattle(onOrbCell, BattleManager::TEAM_2, 6, 3);
    battle().joinBattle(onTrapCell, BattleManager::TEAM_2, 5, 3);
    battle().start();
    awaitPlayer();
    const auto& trap = battle().getTrap().front();
    EXPECT_EQ((plat::Tile{trap->gridX, trap->gridY}), BattleManager::LESSON_TRAP_CELL);
    EXPECT_EQ(battle().gridToChar(5, 3), nullptr);
    EXPECT_EQ(battle().gridToChar(6, 3), nullptr);
    EXPECT_EQ((plat::Tile{main->gridX, main->gridY}), (plat::Tile{4, 3}));
    std::set<std::pair<int, int>> cells;
    for (const auto& unit : battle().charArr()) {
        EXPECT_TRUE(cells.insert({unit->gridX, unit->gridY}).second) << unit->name() << " shares a cell";
    }
}

TEST_F(TutorialBattleTest, NoRandomOrbsDuringATutorialStepButTheLessonOrbWhenItsScreenAsks)
{
    NumberUtil::LockGuard random(NumberUtil::sourceFor(0.999));
    onStep(TutorialManager::STEP_8, 0);
    auto main = makeMain(1, {2100101});
    battle().joinBattle(makeUnit<Enemy>(10821, inert()), BattleManager::TEAM_2, 8, 4);
    battle().start();
    for (int turn = 0; turn < 4; ++turn) {
        awaitPlayer();
        main->aiPass();
    }
    awaitPlayer();
    EXPECT_EQ(orbs(), 0);

    tutorial().setStepData(8.13);
    battle().generateRandomOrbs();
    EXPECT_EQ(orbs(), 0);

    tutorial().setStepData(8.14);
    battle().generateRandomOrbs();
    battle().generateRandomOrbs();
    ASSERT_EQ(orbs(), 1);
    const auto& orb = battle().getTrap().back();
    EXPECT_EQ(orb->id(), BattleManager::LESSON_ORB);
    EXPECT_EQ(orb->level(), 3);
    EXPECT_EQ((plat::Tile{orb->gridX, orb->gridY}), (plat::Tile{6, 3}));
    EXPECT_EQ(scene().animatedTraps, 1);
    EXPECT_EQ(tutorial().stepData(), vk::controller::TutorialSubStep(8.15));
}

TEST_F(TutorialBattleTest, TheFirstLessonsWalkLeavesTrapsAndTheMenuAlone)
{
    onStep(TutorialManager::STEP_1, 1.1);
    auto main = makeMain(1, {2100101});
    // A spike trap on the walk from (3, 3) to (5, 3), and a foe that never acts.
    battle().joinTrap(Trap::create(30001, json{{"level", 1}}), 4, 3);
    battle().joinBattle(makeUnit<Enemy>(10831, inert()), BattleManager::TEAM_2, 8, 0);
    battle().start();
    awaitPlayer();
    const int menus = scene().menus;

    // The lesson's screen marks its tap, then the walk runs.
    tutorial().setStepData(1.2);
    battle().clickGrid(5, 3);
    awaitPlayer();
    EXPECT_EQ((plat::Tile{main->gridX, main->gridY}), (plat::Tile{5, 3}));
    EXPECT_EQ(main->hp(), main->hpMax());
    EXPECT_EQ(battle().getTrap().size(), 1u);
    EXPECT_EQ(scene().menus, menus);

    // Past the walk, the same trap stops a walk and acts.
    tutorial().setStepData(1.3);
    main->aiPass();
    awaitPlayer();
    battle().clickGrid(3, 3);
    awaitPlayer();
    EXPECT_EQ((plat::Tile{main->gridX, main->gridY}), (plat::Tile{4, 3}));
    EXPECT_LT(main->hp(), main->hpMax());
    EXPECT_TRUE(battle().getTrap().empty());
    EXPECT_GT(scene().menus, menus);
}

TEST_F(TutorialBattleTest, QuittingIsRefusedDuringATutorialStep)
{
    onStep(TutorialManager::STEP_1, 1.3);
    makeMain(1, {2100101});
    battle().joinBattle(makeUnit<Enemy>(10841, inert()), BattleManager::TEAM_2, 8, 0);
    battle().start();
    awaitPlayer();
    EXPECT_FALSE(battle().quit());
    harness.frame();
    EXPECT_TRUE(battle().running());
    EXPECT_EQ(host().events, (std::vector<std::string>{"BattleStart"}));

    onStep("", 0);
    EXPECT_TRUE(battle().quit());
    harness.frame();
    EXPECT_FALSE(battle().running());
    EXPECT_EQ(host().events, (std::vector<std::string>{"BattleStart", "BattleEnd:0"}));
}

} // namespace
} // namespace battle_test
