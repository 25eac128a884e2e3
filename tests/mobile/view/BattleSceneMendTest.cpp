// What the battle scene does where the battle could otherwise stall or go wrong: a swoosh left
// last on the effect layer, a cut-in whose pictures never come, a background index from the
// quest flow that is no picture, input asked for on a turn that is not the player's (the return
// from the options included), and an orb's entrance.
#include "BattleSceneFixture.h"

#include "controller/AssetCore.h"
#include "controller/PanelManager.h"
#include "controller/character/Trap.h"
#include "mobile/elements/ActionEffect.h"
#include "mobile/elements/SkillEffect.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/OptionPanel.h"
#include "platform/core/ClassRegistry.h"

namespace battle_scene_test {
namespace {

using vk::controller::ArenaManager;
using vk::controller::QuestManager;
using vk::mobile::view::BattleIntro;

// Drives the scene into states where a battle could stop waiting for something, and checks that it
// moves on. Most tests change a skill record, place a hero and a foe, open the world and wait for
// the player's turn before tapping an icon and a cell, in that order. Others call the scene's own
// methods or the intro's background choice directly. The managers are singletons that outlive a
// test, so what is changed in them has to be put back, by the fixture's destructor or by the test
// itself.
TEST_F(BattleSceneTest, TheBattleGoesOnWhenASwooshIsTheLastThingToEnd)
{
    // An effect without pictures is over long before the attack's swoosh.
    skill(2100101, {{"swf", "eff9999"}});
    auto hero = main({2100101});
    // The foe has to outlive the attack, since the test goes on to wait for another turn of the
    // player. It is level 40 against a hero of level 10, and inert() keeps it on (5, 1), where the
    // tap goes.
    auto foe = enemy(5, 1, 10067, 40, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    ASSERT_TRUE(tapIcon(2100101));
    ASSERT_TRUE(world.screen().tap(*scene().cell(5, 1)));
    ASSERT_TRUE(world.until(
        [&] {
            // Three conditions pin down the one moment of interest: the swoosh is still on the
            // layer, the skill's own effect has left it, and the hit has already been counted on
            // the foe.
            return countOn<vk::mobile::elements::ActionEffect>(Layer::Effect) == 1 &&
                   countOn<vk::mobile::elements::SkillEffect>(Layer::Effect) == 0 && viewOf(*foe).hits > 0;
        },
        300))
        << "the hit is in and the swoosh alone is left";
    // Without a report once the swoosh has gone, the battle would wait for ever.
    ASSERT_TRUE(world.awaitPlayer()) << "the turn moved on once the swoosh had ended";
    // Tells a new turn from the old one: had the battle merely stayed on the turn of the attack,
    // the hero would still be marked as having attacked.
    EXPECT_FALSE(hero->attacked()) << "a new turn of the hero";
}

// The group is loaded empty before the attack, so the cut-in has nothing to show. The mask must
// still be put up with the tap and be gone three frames later, and the attack must land although
// no picture ever played.
TEST_F(BattleSceneTest, ACutInWithoutPicturesTakesItsMaskAwayAndTheAttackGoesOn)
{
    skill(2100101, {{"rarity", 2}, {"type", 2}});
    main({2100101});
    auto foe = enemy(5, 1, 10067, 40, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    // The cut-in's group has finished loading without its files.
    bool empty = false;
    // The callback is the sign that loading is over. Without waiting for it the attack could meet
    // a group still loading, which is another case than an empty one.
    vk::controller::AssetCore::i().getAssets("CutIn_c2", {"assets/textures/cutin/none.xml"},
                                             [&](const auto&) { empty = true; });
    ASSERT_TRUE(world.until([&] { return empty; }, 60));

    ASSERT_TRUE(tapIcon(2100101));
    ASSERT_TRUE(world.screen().tap(*scene().cell(5, 1)));
    EXPECT_NE(scene().layer(Layer::Char)->getChildByName(BattleScene::CUT_IN_MASK), nullptr);
    world.screen().step(3);
    EXPECT_EQ(scene().layer(Layer::Char)->getChildByName(BattleScene::CUT_IN_MASK), nullptr)
        << "no picture, no darkness";
    ASSERT_TRUE(world.until([&] { return viewOf(*foe).hits > 0; }, 300)) << "the attack starts on its cue";
}

// The counterpart with pictures: the mask is there right after the tap, the cut-in joins it on the
// same layer under a name that ends in the skill's id, and the mask goes within the frame budget
// that follows.
TEST_F(BattleSceneTest, ACutInDarkensTheStageUntilItHasPlayed)
{
    skill(2100101, {{"rarity", 3}, {"type", 4}});
    main({2100101});
    enemy(5, 1, 10067, 40, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    ASSERT_TRUE(tapIcon(2100101));
    ASSERT_TRUE(world.screen().tap(*scene().cell(5, 1)));
    const auto mask = scene().layer(Layer::Char)->getChildByName(BattleScene::CUT_IN_MASK);
    ASSERT_NE(mask, nullptr);
    // The whole stage, wherever the field stands on it.
    EXPECT_EQ(mask->getBounds(nullptr).x, 0);
    EXPECT_EQ(mask->getBounds(nullptr).y, 0);
    ASSERT_TRUE(world.until(
        [&] { return scene().layer(Layer::Char)->getChildByName("CutIn_2100101") != nullptr; }, 30));
    ASSERT_TRUE(world.until(
        [&] { return !scene().layer(Layer::Char)->getChildByName(BattleScene::CUT_IN_MASK); }, 120));
}

// The index is taken as it is from 1 to 99, and anything outside that range gives 1. The pairs try
// both edges, 1 and 99, their neighbours 0 and 100, a negative number and the largest int.
TEST(BattleBackgroundTest, TheQuestFlowsIndexIsAPictureOrTheFirst)
{
    testing_support::LogCapture logs;
    QuestManager& quests = QuestManager::getInstance();
    for (const auto& [given, shown] : std::vector<std::pair<int, int>>{
             {1, 1}, {7, 7}, {99, 99}, {0, 1}, {100, 1}, {-3, 1}, {2147483647, 1}}) {
        quests.battleBg = given;
        EXPECT_EQ(BattleIntro::backgroundIndex(), shown) << given;
    }
    // One log line for each refused index: 0, 100, -3 and 2147483647. The three valid ones log
    // nothing.
    EXPECT_EQ(logs.count("not a background, the first is shown"), 4u);
    quests.battleBg = 3;
    // Rank 0 already counts as an arena fight, and the arena's picture wins over the valid quest
    // index 3 set just before.
    ArenaManager::getInstance().battleRank = 0;
    EXPECT_EQ(BattleIntro::backgroundIndex(), 9) << "arena fights are fought in the arena";
    // This is a plain TEST without the scene fixture, so it has to do for itself what the
    // fixture's destructor does: leave arena mode and drop the quest manager.
    ArenaManager::getInstance().battleRank = ArenaManager::QUEST_BATTLE;
    QuestManager::destroyInstance();
}

// enableInput is a request that the scene may refuse. The test makes the same call on a foe's
// turn, in auto mode and in manual mode, and only the last one may open input.
TEST_F(BattleSceneTest, InputOpensOnlyOnThePlayersOwnTurnInManualMode)
{
    main({2100101}, 40);
    // A quick, weak foe: it acts first, and its attacks play for a while.
    auto foe = enemy(4, 1, 10067, 1, {{"agility", 400}});
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.until([&] { return battle().attacker() == foe.get(); }, 60));
    scene().enableInput();
    EXPECT_FALSE(scene().inputOpen()) << "never on a foe's turn";

    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    // Input is open once the player's turn has come, so it is closed first. Otherwise the check in
    // auto mode could not tell a refused request from input left open.
    scene().disableInput();
    battle().autoMode = true;
    scene().enableInput();
    EXPECT_FALSE(scene().inputOpen()) << "never in auto mode";
    battle().autoMode = false;
    // Nothing but the mode has changed since the refused call, so auto mode alone was what kept
    // input shut.
    scene().enableInput();
    EXPECT_TRUE(scene().inputOpen());
}

TEST_F(BattleSceneTest, TheBattleGoesOnAfterTheOptions)
{
    const std::string options = std::string(vk::mobile::view::GameStage::VIEW_PACKAGE) + "OptionPanel";
    // The class registry is shared by the whole process, so the panel's class is added only when
    // no earlier test has done so.
    if (!plat::ClassRegistry::instance().contains(options)) {
        plat::ClassRegistry::instance().add<plat::DisplayObject>(
            options, [] { return std::make_shared<vk::mobile::view::OptionPanel>(); });
    }
    auto hero = main();
    enemy(7, 1, 10067, 1, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();

    ASSERT_TRUE(world.screen().tap("**/btnOption"));
    EXPECT_FALSE(scene().inputOpen());
    EXPECT_EQ(scene().parent(), nullptr) << "the panel hides the scene";
    world.screen().stepSeconds(0.4); // the options' slide-in
    ASSERT_TRUE(world.screen().tap("PanelLayer/**/btnClose"));
    EXPECT_NE(scene().parent(), nullptr);
    EXPECT_TRUE(scene().inputOpen()) << "the player's turn goes on";
    // An open flag alone would not show that taps arrive again, so the hero is sent one cell on,
    // to column 4.
    ASSERT_TRUE(world.screen().tap(*scene().cell(4, 1)));
    ASSERT_TRUE(world.until([&] { return hero->gridX == 4; }, 10));
    // The panel manager is shared between tests too, and would otherwise carry the options panel
    // over into the next one.
    vk::controller::PanelManager::getInstance().reset();
}

TEST_F(BattleSceneTest, AnOrbSpiralsInToItsCellAndThenBobs)
{
    main();
    enemy(7, 1, 10067, 1, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    auto orb = vk::controller::character::Trap::create(30011, json{{"level", 1}});
    // The anchor of cell (2, 4) follows from cells of 100 by 90 and an offset of (50, 80): x = 2 *
    // 100 + 50 = 250 and y = 4 * 90 + 80 = 440.
    orb->gridX = 2;
    orb->gridY = 4;
    scene().placeTrap(*orb, true);
    auto* view = dynamic_cast<plat::DisplayObject*>(orb->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->x(), 250 + BattleScene::SPIRAL_RADIUS) << "it starts right of its anchor";
    EXPECT_EQ(view->y(), 440);
    world.screen().stepSeconds(0.75);
    // Halfway through the entrance the orb must still be off its anchor. By 1.55 seconds x has to
    // be exact, while y gets a margin of 16 because the bobbing moves it up and down.
    EXPECT_GT(std::hypot(view->x() - 250, view->y() - 440), 1.0);
    world.screen().stepSeconds(0.8);
    EXPECT_NEAR(view->x(), 250, 1e-6);
    EXPECT_NEAR(view->y(), 440, 16) << "on its anchor, bobbing";
    // The orb was handed straight to the scene and did not join the battle, so the test disposes
    // of it itself.
    orb->dispose();
}

} // namespace
} // namespace battle_scene_test
