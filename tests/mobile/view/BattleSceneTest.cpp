// The battle scene headless, over the engine and fake character views: the field's geometry and
// lighting, the effects of an area skill and the hits they report, the drag guard, the skill bar,
// the menu's questions, the intro's timings and the first lesson's gates.
#include "BattleSceneFixture.h"

#include "controller/ArenaManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "data/EffectData.h"
#include "mobile/view/BattleIntro.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

namespace battle_scene_test {
namespace {

using vk::controller::ArenaManager;
using vk::controller::QuestManager;
using vk::controller::TutorialManager;
using vk::data::EffectData;
using vk::mobile::view::BattleIntro;

// Checks the scene's layout and its answers to taps in ordinary play, with a real battle running
// underneath. A test places its units, opens the world and waits for the player's turn, because
// taps on cells and icons count only while input is open. Results are then read from three sides:
// the scene's display objects, the fake views that count hits and actions, and the host that
// records the battle's events and messages. The intro and lesson tests take over earlier, before
// the first turn, since what they check happens on the way there.
TEST_F(BattleSceneTest, CellsStandOnTheFieldAndUnitsOnTheirAnchors)
{
    main();
    enemy(6, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    const plat::Sprite& field = *scene().layer(Layer::Field);
    EXPECT_EQ(field.x(), 30);
    EXPECT_EQ(field.y(), 90);
    // Nine columns by five rows.
    EXPECT_EQ(scene().layer(Layer::Grid)->numChildren(), 45);
    // The last cell of the field, with indices counted from 0: x = 8 * 100 = 800 and y = 4 * 90 =
    // 360, relative to the field's layer.
    BattleFieldGrid* corner = scene().cell(8, 4);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->x(), 800);
    EXPECT_EQ(corner->y(), 360);
    EXPECT_EQ(corner->width(), 100);
    EXPECT_EQ(corner->height(), 90);
    // Column 9 is one past the edge, and the answer is null instead of a neighbouring cell.
    EXPECT_EQ(scene().cell(9, 0), nullptr);
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    // The main character stands on (3, 1): its cell's origin + (50, 80).
    const FakeCharacterView& view = viewOf(*world.host().main);
    // Worked out: x = 3 * 100 + 50 = 350 and y = 1 * 90 + 80 = 170.
    EXPECT_EQ(view.pos.x, 350);
    EXPECT_EQ(view.pos.y, 170);
}

// Being lit and being a walk target are separate things. Walk targets are there at first, and
// after an area is lit and the grid reset, the area keeps its full alpha while no cell accepts a
// walk.
TEST_F(BattleSceneTest, ALitAreaStaysVisibleButNoWalkEndsOnIt)
{
    main();
    enemy(6, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    EXPECT_TRUE(scene().isMovable(4, 1)) << "the reachable cells are lit";
    EXPECT_FALSE(scene().isMovable(8, 4));

    // A skill's area is lit and the grid reset in one step.
    scene().activateGrid(7, 3);
    // The order matters: the reset comes after the area is lit and must take the walk targets away
    // without dimming the cell lit just before.
    scene().resetGridDisplay();
    // Gives the cells time to reach their final alpha, which is then compared as an exact value.
    world.screen().stepSeconds(0.25);
    EXPECT_DOUBLE_EQ(scene().cell(7, 3)->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(scene().cell(7, 2)->alpha(), BattleScene::DIM_ALPHA);
    // Covers the whole field, so both the lit cell (7, 3) and the formerly reachable (4, 1) are
    // included.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_FALSE(scene().isMovable(x, y)) << x << "," << y;
        }
    }
}

// The hit count is what proves that one effect reports for the whole area: three effects with two
// hit frames each would give every foe six hits if each effect reported, but two are expected.
TEST_F(BattleSceneTest, AnAreaSkillDrawsOneEffectPerUnitAndOnlyTheFirstReportsItsHits)
{
    // Toad Summoning, hitting twice: frames 3 and 6.
    skill(AREA_SKILL, {{"hit", "3,6"}, {"rarity", 1}, {"effect", 0}});
    main({AREA_SKILL}, 30);
    std::vector<std::shared_ptr<Enemy>> foes;
    // The first three foes stand together around the tapped cell and the fourth far off in the
    // corner. All are inert, so they are still on these cells when the skill lands.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{6, 1}, {6, 2}, {7, 1}, {8, 4}}) {
        foes.push_back(enemy(x, y, 10067, 60, inert()));
    }
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();

    ASSERT_TRUE(tapIcon(AREA_SKILL));
    ASSERT_TRUE(viewOf(*foes[0]).targetIcon) << "(6, 1) is in reach";
    ASSERT_TRUE(world.screen().tap(*scene().cell(6, 1)));
    // The helper returns -1 when the effects do not end in time, so comparing with 3 also catches
    // an action that hangs.
    const int most = mostEffectsOnceDone();
    EXPECT_EQ(most, 3) << "one effect on each unit of the area, none on the far foe";
    // Damage falls once per hit frame on the whole area: two hits on each unit, none on (8, 4).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewOf(*foes[static_cast<std::size_t>(i)]).hits, 2) << "foe " << i;
    }
    EXPECT_EQ(viewOf(*foes[3]).hits, 0);
}

TEST_F(BattleSceneTest, AKidoSkillFreeOfItsLimitShowsItsEffectOnEveryUnitItHits)
{
    // The same area skill as a kido skill, its attacker free of the kido limit: the battle hits
    // every foe of the field, the far one on (8, 4) too, and each shows the effect.
    skill(AREA_SKILL, {{"hit", "3"}, {"rarity", 1}, {"effect", 0}, {"type", EffectData::TYPE_KIDO}});
    auto hero = main({AREA_SKILL}, 30);
    std::vector<std::shared_ptr<Enemy>> foes;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{6, 1}, {6, 2}, {8, 4}}) {
        foes.push_back(enemy(x, y, 10067, 60, inert()));
    }
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    hero->setBattleEffect(EffectData::UNLIMITED_KIDO, 99, 1);

    ASSERT_TRUE(tapIcon(AREA_SKILL));
    ASSERT_TRUE(world.screen().tap(*scene().cell(6, 1)));
    const int most = mostEffectsOnceDone();
    // The same number as in the area test, but here it includes the foe on (8, 4), which the plain
    // area skill leaves out.
    EXPECT_EQ(most, 3);
    for (const auto& foe : foes) {
        // The skill has the single hit frame 3, so each foe is hit once although three effects are
        // playing.
        EXPECT_EQ(viewOf(*foe).hits, 1);
    }
}

// A touch counts as a tap up to and including 40 points of travel. Both drags start on a reachable
// cell, so only the distance decides whether the hero walks.
TEST_F(BattleSceneTest, AFingerThatStraysMoreThan40PointsGivesNoTap)
{
    auto hero = main();
    enemy(7, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    ASSERT_TRUE(scene().isMovable(4, 1));
    // Half of a cell's 100 by 90. From here both drags end inside the same cell, at x = 50 + 41 =
    // 91 and at y = 45 + 40 = 85, so leaving the cell cannot be what refuses the first one.
    const plat::Point centre = scene().cell(4, 1)->localToGlobal({50, 45});

    world.screen().drag(centre, 41, 0);
    // Leaves time for a walk to begin, so that an unchanged column means the drag was really
    // ignored.
    world.screen().stepSeconds(0.5);
    EXPECT_EQ(hero->gridX, 3) << "a drag moves nobody";

    world.screen().drag(centre, 0, 40);
    ASSERT_TRUE(world.until([&] { return hero->gridX == 4; }, 10)) << "40 points is still a tap";
}

// Sets up one skill for each reason of refusal beside one that can be used, then compares every
// icon with a table. Usable skills are raised by 15 points, refused ones stay at 0 with a red
// label.
TEST_F(BattleSceneTest, TheBarTellsWhySkillsCannotBeUsedAndRaisesTheOthers)
{
    skill(COSTLY_SKILL, {{"cp", 999}});
    skill(NEAR_SKILL, {{"distance", 0}, {"target", 1}});
    skill(SLOW_SKILL, {{"cooldown", 4}});
    auto hero = main({2100101, COSTLY_SKILL, NEAR_SKILL, SLOW_SKILL});
    // Started before the battle opens, so that the battle's set-up already counts as one of the
    // turns gone.
    hero->setSkillCooldown(SLOW_SKILL);
    enemy(6, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    world.screen().stepSeconds(0.3);

    // What one icon of the bar is expected to show; the rows stand in the bar's order.
    struct Row
    {
        int skill;
        std::string label;
        std::uint32_t colour;
        bool enabled;
        double y;
    };
    // Five rows for a hero given four skills: the bar puts 2100001 in front by itself.
    const std::vector<Row> rows = {
        {2100001, text("btn15"), 0xFFFFFF, true, -15},
        {2100101, "CP: " + cost(2100101), 0x32AFE2, true, -15},
        {COSTLY_SKILL, "CP: 999", 0xFF0000, false, 0},
        {NEAR_SKILL, text("b9"), 0xFF0000, false, 0},
        // Four turns of cooldown, two gone: the battle's set-up and the turn that began.
        {SLOW_SKILL, "CD: 2", 0xFF0000, false, 0},
    };
    const auto icons = scene().skillBar().icons();
    ASSERT_EQ(icons.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].skill);
        EXPECT_EQ(icons[i]->id(), rows[i].skill);
        // Icons stand 88 points apart, so the fifth one is at 4 * 88 = 352.
        EXPECT_EQ(icons[i]->x(), 88.0 * static_cast<double>(i));
        EXPECT_EQ(labelOf(*icons[i]), rows[i].label);
        EXPECT_EQ(labelColourOf(*icons[i]), rows[i].colour);
        EXPECT_EQ(icons[i]->enabled(), rows[i].enabled);
        EXPECT_DOUBLE_EQ(icons[i]->y(), rows[i].y);
    }
    EXPECT_EQ(world.screen().text("**/charname"), "Hero");

    // A dimmed skill still goes to the engine, with "forbid": a skill without targets is chosen
    // and the engine says there is none.
    world.screen().clearSounds();
    ASSERT_TRUE(tapIcon(NEAR_SKILL));
    EXPECT_EQ(world.screen().sounds(), std::vector<std::string>{"forbid"});
    EXPECT_EQ(hero->selectedSkill, NEAR_SKILL);
    EXPECT_EQ(world.host().infos, std::vector<std::string>{"b6"});
}

// The same button asks a different question depending on the arena rank. No must leave the battle
// running, and Yes must end it with 0 in the place of a winner.
TEST_F(BattleSceneTest, QuittingAsksFirstAndEndsTheBattleWithoutAWinner)
{
    main();
    enemy(6, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();

    ASSERT_TRUE(world.screen().tap("**/btnQuit"));
    EXPECT_EQ(popupText(), text("b1"));
    ASSERT_TRUE(world.screen().answer("No"));
    EXPECT_TRUE(battle().running());

    // The rank is changed in the middle of the battle, which is enough because the question is
    // chosen at the tap. The fixture's destructor sets the rank back.
    ArenaManager::getInstance().battleRank = 1;
    ASSERT_TRUE(world.screen().tap("**/btnQuit"));
    EXPECT_EQ(popupText(), text("b11")) << "an arena fight asks its own question";
    ASSERT_TRUE(world.screen().answer("Yes"));
    // The end of the battle is looked for one frame after the answer.
    world.screen().step();
    EXPECT_FALSE(battle().running());
    EXPECT_EQ(world.host().events.back(), "BattleEnd:0");
}

// Auto mode is asymmetric: switching it on needs a confirmed question, switching it off works at
// once. The button's alpha, 0.5 when off and 1 when on, and the notice text have to follow the
// mode both ways.
TEST_F(BattleSceneTest, AutoAsksBeforeItTakesOverAndIsSwitchedOffWithoutAQuestion)
{
    auto hero = main();
    enemy(6, 1);
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();
    EXPECT_DOUBLE_EQ(world.screen().ownAlpha("**/btnAuto"), 0.5);
    EXPECT_EQ(world.screen().text("**/autoNotice/tf"), text("btn23"));

    ASSERT_TRUE(world.screen().tap("**/btnAuto"));
    EXPECT_EQ(popupText(), text("b10"));
    ASSERT_TRUE(world.screen().answer("Yes"));
    EXPECT_TRUE(battle().autoMode);
    EXPECT_FALSE(scene().inputOpen()) << "the unit plays its turn by itself";
    EXPECT_DOUBLE_EQ(world.screen().ownAlpha("**/btnAuto"), 1.0);
    EXPECT_EQ(world.screen().text("**/autoNotice/tf"), text("btn22"));
    // Either sign will do, a recorded action or a column other than 3, because the test does not
    // fix what the unit chooses to do with its turn.
    EXPECT_FALSE(viewOf(*hero).actions.empty() && hero->gridX == 3) << "the turn was played";

    // Input never opens in auto mode: the button answers by itself, with no question and no sound.
    world.screen().stepSeconds(1);
    world.screen().clearSounds();
    // The number of Yes buttons is compared before and after the tap, so the check does not depend
    // on whether the answered popup has already left the layer.
    const std::size_t popups = world.screen().findAll("PopupLayer/**/Yes").size();
    ASSERT_TRUE(world.screen().tap("**/btnAuto"));
    EXPECT_FALSE(battle().autoMode);
    EXPECT_EQ(world.screen().findAll("PopupLayer/**/Yes").size(), popups);
    EXPECT_TRUE(world.screen().sounds().empty());
    EXPECT_EQ(world.screen().text("**/autoNotice/tf"), text("btn23"));
    ASSERT_TRUE(world.awaitPlayer(3000)) << "the next player turn opens input again";
    EXPECT_TRUE(scene().inputOpen());
}

// ---- the intro ----

struct IntroCase
{
    const char* name;
    // Battles of the quest flow (0: no quest flow, as in the arena), and the arena's rank.
    int battles;
    // Negative for a quest battle; 0 and above count as the arena, which also decides the
    // background expected at the end.
    int rank;
    bool lesson;
    // Seconds from the banner's arrival until the battle is running.
    double startsAfter;
    const char* music;
    bool bossBanner;
};

class BattleIntroTest : public BattleSceneTest, public ::testing::WithParamInterface<IntroCase>
{
};

// Enters the scene, waits for the banner and then counts frames until the battle runs. Timing,
// music, banner text, sound and background are all checked against the one case.
TEST_P(BattleIntroTest, StartsTheBattleOnTimeWithItsMusic)
{
    const IntroCase& c = GetParam();
    // With two battles in the flow the first is not the last, so it gets the plain music and the
    // short intro. With no flow the fight counts as the final one and gets the boss music.
    if (c.battles > 0) {
        json flow = json::array();
        for (int i = 0; i < c.battles; ++i) {
            flow.push_back(json{{"type", QuestManager::STEP_BATTLE}});
        }
        QuestManager::getInstance().questFlow = flow;
    }
    ArenaManager::getInstance().battleRank = c.rank;
    // The tutorial is put on its step before the scene is entered, because the intro depends on
    // it: the lesson starts after 2 seconds without the boss banner, though the boss music stays.
    if (c.lesson) {
        lesson(TutorialManager::STEP_1, 1);
    }
    main();
    enemy(6, 1);
    vk::controller::GameManager::i()->changeScene(BattleScene::SCENE);
    world.host().scene = &scene();
    // The intro begins when the banner comes in.
    ASSERT_TRUE(world.until([&] { return banner() != nullptr; }, 900)) << logs.text();
    int frames = 0;
    bool boss = false;
    // The limit of 600 frames, ten seconds, ends the loop when the battle does not start; the
    // timing check below then fails.
    while (!battle().running() && frames < 600) {
        world.frame();
        ++frames;
        if (banner()) {
            // Remembered from any frame, because the banner is gone again by the time the battle
            // starts.
            boss = boss || bannerText() == text("b8");
        }
    }
    // The margin is two and a half frames: for 2.0 seconds 118 to 122 frames pass, for 4.0 seconds
    // 238 to 242.
    EXPECT_NEAR(frames / 60.0, c.startsAfter, 2.5 / 60);
    EXPECT_EQ(world.screen().music(), std::vector<std::string>{c.music});
    EXPECT_EQ(boss, c.bossBanner);
    const auto& sounds = world.screen().sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bossbattle"), c.bossBanner ? 1 : 0);
    EXPECT_EQ(banner(), nullptr) << "the banner is gone when the battle starts";
    EXPECT_EQ(scene().backgroundKey(), c.rank >= 0 ? "battlebg9" : "battlebg1");
}

INSTANTIATE_TEST_SUITE_P(Intro, BattleIntroTest,
                         ::testing::Values(IntroCase{"FirstOfTwo", 2, -1, false, 2.0, "battlebgm", false},
                                           IntroCase{"OnlyBattle", 0, -1, false, 4.0, "bossbgm", true},
                                           IntroCase{"ArenaFight", 0, 1, false, 4.0, "bossbgm", true},
                                           IntroCase{"FirstLesson", 0, -1, true, 2.0, "bossbgm", false}),
                         [](const ::testing::TestParamInfo<IntroCase>& info) {
                             // Becomes part of the test's name, so a case's name must be unique
                             // and made of letters and digits only.
                             return std::string(info.param.name);
                         });

// ---- the first lesson ----

TEST_F(BattleSceneTest, TheFirstLessonTakesOnlyTheTapItAsksForAndRefusesTheRest)
{
    // The tutorial's step is set first, so that the units and the scene are made with the lesson
    // already on. From here the sub-step, read after each tap, shows how far the lesson has come.
    lesson(TutorialManager::STEP_1, 1);
    auto hero = main({2100101, 2100112});
    // A foe that stays where it is, next to the cell the lesson sends the hero to.
    auto foe = enemy(5, 3, 10067, 1, inert());
    ASSERT_TRUE(world.open()) << logs.text();
    ASSERT_TRUE(world.until([&] { return popupText() == text("T_M1"); }, 900)) << logs.text();
    EXPECT_EQ(TutorialManager::getInstance().stepData(), vk::controller::TutorialSubStep(1.1));
    ASSERT_TRUE(world.screen().answer("OK"));
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();

    // Anything but the blinking cell is refused, the quit button and the lit cells included.
    world.screen().clearSounds();
    // The hero starts this lesson on row 3, so this cell is right beside it and would be an
    // ordinary walk outside the lesson.
    ASSERT_TRUE(world.screen().tap(*scene().cell(3, 2)));
    ASSERT_TRUE(world.screen().tap("**/btnQuit"));
    ASSERT_TRUE(world.screen().tap("**/gridLayer/arrow"));
    EXPECT_EQ(world.screen().sounds(), (std::vector<std::string>{"forbid", "forbid", "forbid"}));
    EXPECT_EQ(hero->gridY, 3);
    EXPECT_TRUE(battle().running());

    // The one cell the lesson accepts. The sub-step moves on with the tap itself, while the next
    // message comes up later.
    ASSERT_TRUE(world.screen().tap(*scene().cell(4, 3)));
    EXPECT_EQ(TutorialManager::getInstance().stepData(), vk::controller::TutorialSubStep(1.2));
    ASSERT_TRUE(world.until([&] { return popupText() == text("t3_2"); }, 600)) << logs.text();
    EXPECT_EQ(hero->gridX, 4);
    ASSERT_TRUE(world.screen().answer("OK"));
    ASSERT_TRUE(world.awaitPlayer()) << logs.text();

    // Only the lesson's skill may be picked; a tap on another does nothing at all.
    ASSERT_NE(scene().skillBar().icon(2100101), nullptr);
    EXPECT_FALSE(scene().skillBar().icon(2100101)->enabled());
    EXPECT_FALSE(scene().skillBar().icon(2100001)->enabled());
    world.screen().clearSounds();
    // Even the forbid sound is missing here, unlike in an ordinary battle, where a tap on a dimmed
    // skill still reaches the engine.
    ASSERT_TRUE(tapIcon(2100101));
    EXPECT_TRUE(world.screen().sounds().empty());
    EXPECT_EQ(TutorialManager::getInstance().stepData(), vk::controller::TutorialSubStep(1.3));
    ASSERT_TRUE(tapIcon(2100112));
    EXPECT_EQ(world.screen().sounds(), std::vector<std::string>{"select"});
    EXPECT_EQ(TutorialManager::getInstance().stepData(), vk::controller::TutorialSubStep(1.4));
    // The messages come one after the other, and each has to be answered before the next is waited
    // for.
    for (const char* key : {"t3_4", "t3_5", "t3_6"}) {
        ASSERT_TRUE(world.until([&] { return popupText() == text(key); }, 120)) << key;
        ASSERT_TRUE(world.screen().answer("OK"));
    }
    // Only a marked unit's cell goes on.
    ASSERT_TRUE(viewOf(*foe).targetIcon);
    world.screen().clearSounds();
    // An empty cell with no marked unit on it: the tap is refused and the lesson stays where it
    // is.
    ASSERT_TRUE(world.screen().tap(*scene().cell(5, 0)));
    EXPECT_EQ(world.screen().sounds(), std::vector<std::string>{"forbid"});
    ASSERT_TRUE(world.screen().tap(*scene().cell(foe->gridX, foe->gridY)));
    // The target is accepted at once, but the attack is held back until the message that follows
    // has been answered.
    EXPECT_EQ(TutorialManager::getInstance().stepData(), vk::controller::TutorialSubStep(1.7));
    ASSERT_TRUE(world.until([&] { return popupText() == text("t3_7"); }, 120));
    ASSERT_TRUE(world.screen().answer("OK"));
    ASSERT_TRUE(world.until([&] { return viewOf(*foe).hits > 0; }, 600)) << "the attack lands once answered";
}

} // namespace
} // namespace battle_scene_test
