/*
 * Checks how a unit drives its view and how the view's events drive the battle. init builds the
 * view from the unit's kind and record, and later actions, bars and combat texts go through it.
 * After initForBattle the end of an animation comes back to the unit, which either starts its
 * death or reports to the context so that the battle can go on. The fakes for view, scene and
 * context only record what they are told, so the tests compare call lists, counters and scales.
 */
#include "controller/character/CharacterDisplay.h"
#include "controller/character/CharacterFakes.h"
#include "data/EffectData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>

using character_fakes::FakeBattleScene;
using nlohmann::json;
using vk::controller::character::CharacterDisplay;
using vk::data::EffectData;

namespace {

// A unit with the test's own armor.
class TestUnit : public CharacterDisplay
{
public:
    using CharacterDisplay::CharacterDisplay;
    int baseArmor() const override { return ownArmor; }
    int ownArmor = 0;
};

// The default is an empty object and not null, because update accepts only an object. The head
// piece gives the id that getIconId returns.
std::shared_ptr<json> record(json fields = json::object())
{
    json base = {
        {"name", "Unit"},           {"level", 1}, {"hp", 10}, {"cp", 20}, {"power", 5}, {"agility", 4},
        {"head", {{"id", 1510001}}}};
    base.update(fields);
    return std::make_shared<json>(std::move(base));
}

} // namespace

class CharacterDisplayTest : public character_fakes::CharacterTest
{
};

TEST_F(CharacterDisplayTest, InitMakesOneViewByNameForTheUnitsKind)
{
    struct Case
    {
        const char* kind;
        json fields;
        int fps;
        std::string folder;
        double scale;
    };
    // Only enemies run at 8 frames. Enemies and NPCs take the texture as folder, while a
    // guardian's texture is ignored. The large scale goes with type 2 for an enemy but type 1 for
    // an NPC.
    const std::vector<Case> cases = {
        {"character", json::object(), 12, "", 0.5},
        {"enemy", {{"texture", "g12"}, {"type", 2}}, 8, "g12", 0.8},
        {"enemy", json::object(), 8, "", 0.5},
        {"npc", {{"texture", "g158"}}, 12, "g158", 0.5},
        {"npc", {{"type", 1}}, 12, "", 0.8},
        {"guardian", {{"texture", "g1"}}, 12, "", 0.5},
    };
    for (const auto& c : cases) {
        TestUnit unit(7, record(c.fields));
        // Set before init, which reads the kind when it makes the view; the view is not made again
        // afterwards.
        unit.type = c.kind;
        unit.init();
        auto& view = viewOf(unit);
        EXPECT_EQ(view.unitId, 7);
        EXPECT_EQ(view.unit, &unit);
        EXPECT_EQ(view.fps, c.fps) << c.kind;
        EXPECT_EQ(view.folder, c.folder) << c.kind;
        EXPECT_DOUBLE_EQ(view.initScale, c.scale) << c.kind << " " << c.fields.dump();
        EXPECT_TRUE(view.preload);
        EXPECT_DOUBLE_EQ(view.healthScale, 1.0);
    }

    TestUnit unit(8, record());
    unit.init(0.5, false);
    auto* first = unit.view();
    // Leaves 50 of 200 HP, so the later init has something to restore.
    unit.changeHP(-150);
    unit.init();
    EXPECT_EQ(unit.view(), first) << "one view for the unit's whole life";
    EXPECT_EQ(unit.hp(), 200) << "a later init still restores";
    EXPECT_EQ(unit.getIconId(), 1510001);

    // The counter is static and grows with each view disposed in any test, so only the difference
    // is compared.
    const int disposals = character_fakes::FakeCharacterView::disposals;
    unit.dispose();
    EXPECT_EQ(character_fakes::FakeCharacterView::disposals, disposals + 1);
    EXPECT_EQ(unit.view(), nullptr);
}

TEST_F(CharacterDisplayTest, AnimationEndsDriveTheBattleThroughDeath)
{
    TestUnit unit(3, record());
    unit.init();
    auto& view = viewOf(unit);
    unit.faceLeft();
    unit.playAction("Attack_1", 2100001);
    EXPECT_TRUE(unit.isPlayingAnimation);
    EXPECT_EQ(game->volumes, std::vector<double>{0.4});

    // Outside the battle only the idle loop comes back.
    view.calls.clear();
    // Outside battle the unit turns left again before it idles, so the facing survives the change
    // of animation. The playing flag stays set, as only the battle path clears it.
    unit.actionComplete();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"faceLeft", "playAction:Standby"}));
    EXPECT_TRUE(unit.isPlayingAnimation);
    EXPECT_EQ(game->actionCompletes, 0);

    game->battle = true;
    unit.initForBattle();
    // A second listener would report one animation twice and let the battle move on too early; the
    // count of 1 below rules that out.
    unit.initForBattle(); // registered at every placement, heard once
    view.fire(CharacterDisplay::EVT_ACTION_COMPLETE);
    EXPECT_FALSE(unit.isPlayingAnimation);
    EXPECT_EQ(game->actionCompletes, 1);

    // A hit to 0 HP: the first end starts the death, the death's own end lets the battle go on.
    unit.playHit();
    // The HP reach 0 while the hit still plays. The unit is not dead yet: isDead is set when that
    // animation ends, so the hit is seen in full before the fall.
    unit.changeHP(-1000);
    view.calls.clear();
    view.fire(CharacterDisplay::EVT_ACTION_COMPLETE);
    EXPECT_TRUE(unit.isDead);
    EXPECT_TRUE(unit.isPlayingAnimation);
    EXPECT_EQ(view.calls.back(), "playDead");
    EXPECT_EQ(game->actionCompletes, 1);
    view.fire(CharacterDisplay::EVT_ACTION_COMPLETE);
    EXPECT_FALSE(unit.isPlayingAnimation);
    EXPECT_EQ(game->actionCompletes, 2);

    unit.playAction("Standby");
    unit.playAction("Run");
    EXPECT_FALSE(unit.isPlayingAnimation) << "idle and walk loops are not actions";
    // Still the one volume from Attack_1: neither loop, nor the hit, nor the death played a sound
    // through the context.
    EXPECT_EQ(game->volumes.size(), 1u);
}

TEST_F(CharacterDisplayTest, WalksUnderMoveBlade)
{
    FakeBattleScene scene;
    game->scene = &scene;
    game->battle = true;
    struct Case
    {
        int blade, armor, range, cost;
    };
    // The cost is the blade less the armor for each cell: (10 - 4) x 3 = 18. With a blade active
    // it is at least 1, even when armor 12 exceeds it or no cell is walked. Without a blade there
    // is no cost and no text.
    const std::vector<Case> cases = {{10, 4, 3, 18}, {10, 12, 3, 1}, {10, 0, 0, 1}, {0, 0, 3, 0}};
    for (const auto& c : cases) {
        TestUnit unit(5, record());
        unit.ownArmor = c.armor;
        unit.init();
        if (c.blade > 0) {
            // Set after init so that the unit starts at a full 200 HP with the blade already
            // waiting for the move.
            unit.setBattleEffect(EffectData::MOVE_BLADE, 2, c.blade);
        }
        unit.move(4, 2, c.range);
        EXPECT_EQ(unit.hp(), 200 - c.cost) << c.blade << "/" << c.armor << "/" << c.range;
        // The range passed to move is taken off the turn's 3 cells as given, and the grid position
        // changes at once, without waiting for the walk to finish.
        EXPECT_EQ(unit.moveRange(), 3 - c.range);
        EXPECT_EQ(unit.gridX, 4);
        EXPECT_EQ(unit.gridY, 2);
        const auto& texts = viewOf(unit).combatTexts;
        if (c.cost > 0) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].first, "-" + std::to_string(c.cost));
            EXPECT_EQ(texts[0].second, 0xFF0000u);
        } else {
            EXPECT_TRUE(texts.empty());
        }
    }
    // Every move reaches the scene, even the one with range 0. An entry holds the unit's id, then
    // the column and row it goes to.
    EXPECT_EQ(scene.walks.size(), cases.size());
    EXPECT_EQ(scene.walks[0], (std::array<int, 3>{5, 4, 2}));
}

TEST_F(CharacterDisplayTest, BarsShowDefinedFractions)
{
    TestUnit unit(1, record({{"agility", 100}}));
    unit.init();
    auto& view = viewOf(unit);
    // A whole turn is 600 - 100 = 500 ticks. With 250 left the bar is at 1 - 250 / 500 = 0.5.
    unit.updateBattleTick(250);
    unit.refreshActionBar(true);
    EXPECT_DOUBLE_EQ(view.actionScale, 0.5);
    EXPECT_TRUE(view.actionAnimated);

    unit.changeHP(-50);
    unit.refreshHealthBar();
    EXPECT_DOUBLE_EQ(view.healthScale, 0.75);

    // Agility of a whole turn or more still gives a fraction within the bar.
    TestUnit fast(2, record({{"agility", 900}}));
    fast.init();
    // The tick and the whole turn are both held at 1, so the bar is at 1 - 1 / 1 = 0 and the
    // division stays defined.
    fast.nextTurn();
    fast.refreshActionBar();
    EXPECT_DOUBLE_EQ(viewOf(fast).actionScale, 0.0);

    EXPECT_FALSE(unit.isTarget());
    // The unit keeps no target flag of its own that must be set: the icon shown on the view is
    // what isTarget reports.
    view.showTargetIcon();
    EXPECT_TRUE(unit.isTarget());
    unit.effectHit();
    EXPECT_EQ(game->effectHits, 1);
}
