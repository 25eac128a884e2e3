/*
 * Builds traps from a table id with either a spawn record or a bare level, and checks their stats,
 * their view and how long they live. The two ways of creating are compared over the whole id
 * range, so a stat added to one must be added to the other. Animation ends are fired by hand
 * through the fake view, which lets a test look at a trap just before and just after completion.
 * Creations advance a counter on the fixture's game object, so adding one to a test can shift the
 * count it expects.
 */
#include "controller/character/Trap.h"
#include "controller/character/CharacterFakes.h"
#include "data/Formula.h"
#include "data/TrapData.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using character_fakes::FakeTrapView;
using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::Trap;
using vk::data::TrapData;

class TrapTest : public character_fakes::CharacterTest
{
protected:
    // The trap must still have a view, as it is dereferenced here. A view of another class makes
    // the reference cast throw std::bad_cast, which fails the test.
    static FakeTrapView& viewOf(const Trap& trap) { return dynamic_cast<FakeTrapView&>(*trap.view()); }
};

TEST_F(TrapTest, PowerGrowsWithTheLevelFromARowOfAHundred)
{
    struct Case
    {
        int id, level, power;
    };
    // Growth is linear between the end levels: 30001 gives 1 at level 1 and 1401 at level 99, so
    // the middle level 50 gives 701. Levels of 0 and below read as level 1.
    const std::vector<Case> cases = {
        {30001, 1, 1},   {30001, 50, 701}, {30001, 99, 1401}, {30011, 30, 208}, {30012, 10, 10},
        {30013, 50, 50}, {30017, 99, 20},  {30005, 40, 0},    {30001, 0, 1},    {30001, -3, 1},
    };
    for (const auto& c : cases) {
        auto trap = Trap::create(c.id, {{"level", c.level}});
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->power(), c.power) << c.id << " at " << c.level;
    }
    auto bare = Trap::create(30001, json::object());
    EXPECT_EQ(bare->power(), 1) << "no level builds level 1";
    EXPECT_EQ(bare->level(), 1);
}

TEST_F(TrapTest, RecordFromTheRowAndTheSpawn)
{
    // The record's own id of 5 must lose to the table id passed as the first argument.
    auto trap = Trap::create(30006, {{"level", 4}, {"x", 3}, {"y", 1}, {"id", 5}});
    EXPECT_EQ(trap->id(), 30006) << "known by its table id";
    EXPECT_EQ(trap->type(), TrapData::EFFECT);
    EXPECT_EQ(trap->effect(), 11);
    EXPECT_EQ(trap->duration(), 99);
    EXPECT_EQ(trap->amount(), 0);
    EXPECT_FALSE(trap->persistance());
    EXPECT_FALSE(trap->blockage);
    EXPECT_EQ(trap->name(), "Poison Trap");
    EXPECT_EQ(trap->hpMax(), 4 * 50 * 20) << "hp of level x 50 is carried";
    EXPECT_EQ(trap->cpMax(), 1);

    // Spawn hp is hit points: 1000 give 50.
    auto block = Trap::create(30002, {{"level", 2}, {"hp", 1000}});
    // At 20 hit points per hp, 1000 become 50 hp and are multiplied back to 1000. Had the level
    // been used instead, level 2 would have given 2 x 50 x 20 = 2000.
    EXPECT_EQ(block->hpMax(), 50 * 20);
    EXPECT_TRUE(block->blockage);
    EXPECT_TRUE(block->persistance());

    // Two traps of one kind share the id and pictures; each still advances the shared counter.
    auto other = Trap::create(30006, {{"level", 1}});
    EXPECT_EQ(other->id(), trap->id());
    EXPECT_EQ(viewOf(*other).trapId, 30006);
    EXPECT_EQ(game->counter, 3);

    LogCapture log;
    EXPECT_EQ(Trap::create(30099, {{"level", 1}}), nullptr);
    EXPECT_TRUE(log.contains("get :: trap not found >> 30099")) << log.text();
}

TEST_F(TrapTest, HiddenTrapsShowWhenTheyPlayAndSpentOnesDisposeThemselves)
{
    auto hidden = Trap::create(30007, {{"level", 1}});
    FakeTrapView& view = viewOf(*hidden);
    EXPECT_TRUE(view.hidden);
    hidden->playAnimation();
    EXPECT_FALSE(view.hidden);
    EXPECT_EQ(view.plays, 1);
    view.complete();
    EXPECT_NE(hidden->view(), nullptr) << "a live trap stays";

    // The battle lets go of a spent trap; it lives until its animation has ended.
    std::weak_ptr<Trap> watch = hidden;
    // The order matters: the trap is marked dead before it plays, and the test drops its own
    // pointer while the animation is still pending. From then on only the pending animation can
    // hold the trap.
    hidden->isDead = true;
    hidden->playAnimation();
    hidden.reset();
    // Fatal checks, because view is a plain reference into the trap and calling it after an early
    // release would be undefined.
    ASSERT_FALSE(watch.expired());
    ASSERT_EQ(FakeTrapView::disposals, 0);
    view.complete(); // the view is gone afterwards
    EXPECT_TRUE(watch.expired());
    // The count is static, so it can still be read once the view no longer exists.
    EXPECT_EQ(FakeTrapView::disposals, 1);
}

TEST_F(TrapTest, ATrapMadeFromItsRowReadsAsOneMadeFromARecordOfItsLevel)
{
    const int counterBefore = game->counter;
    for (int id = TrapData::FIRST_ID; id <= TrapData::LAST_ID; ++id) {
        // The levels include two below 1, so both ways of creating must clamp alike.
        for (const int level : {-2, 0, 1, 7, 40, 99}) {
            auto fromRecord = Trap::create(id, {{"level", level}});
            auto fromRow = Trap::create(id, level);
            ASSERT_NE(fromRecord, nullptr);
            ASSERT_NE(fromRow, nullptr);
            const std::string at = std::to_string(id) + " at " + std::to_string(level);
            // Both traps are restored before comparing, so that hp and the other stats are read at
            // the same stage.
            fromRecord->restoreStatus();
            fromRow->restoreStatus();
            EXPECT_EQ(fromRow->name(), fromRecord->name()) << at;
            EXPECT_EQ(fromRow->level(), fromRecord->level()) << at;
            EXPECT_EQ(fromRow->charType(), fromRecord->charType()) << at;
            EXPECT_EQ(fromRow->type(), fromRecord->type()) << at;
            EXPECT_EQ(fromRow->effect(), fromRecord->effect()) << at;
            EXPECT_EQ(fromRow->duration(), fromRecord->duration()) << at;
            EXPECT_EQ(fromRow->amount(), fromRecord->amount()) << at;
            EXPECT_EQ(fromRow->persistance(), fromRecord->persistance()) << at;
            EXPECT_EQ(fromRow->blockage, fromRecord->blockage) << at;
            EXPECT_EQ(fromRow->hp(), fromRecord->hp()) << at;
            EXPECT_EQ(fromRow->hpMax(), fromRecord->hpMax()) << at;
            EXPECT_EQ(fromRow->cpMax(), fromRecord->cpMax()) << at;
            EXPECT_EQ(fromRow->power(), fromRecord->power()) << at;
            EXPECT_EQ(fromRow->agility(), fromRecord->agility()) << at;
            EXPECT_EQ(fromRow->armor(), fromRecord->armor()) << at;
            EXPECT_EQ(viewOf(*fromRow).hidden, viewOf(*fromRecord).hidden) << at;
        }
    }
    // Each made trap takes a unit id from the shared counter, as its record would.
    EXPECT_EQ(game->counter - counterBefore, 2 * 20 * 6);
    EXPECT_EQ(Trap::create(30999, 5), nullptr);
}
