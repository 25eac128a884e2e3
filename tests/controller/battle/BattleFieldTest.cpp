// The battle field: walkability, reach within a range, empty cells, and the reach of skills
// between units of every size.
#include "../BattleTestSupport.h"

#include "controller/battle/BattleField.h"
#include "platform/core/Event.h"

namespace battle_test {
namespace {

using vk::controller::battle::BattleField;

// Each test gets a fresh field and its own units. The field reports the cells it lights through
// the callbacks given to init, and reach compares that record with the field's own results.
class FieldTest : public ::testing::Test
{
public:
    testing_support::TestClock clock;
    std::vector<std::unique_ptr<CharacterCore>> objects;
    std::vector<std::string> lit;
    int completes = 0;

    FieldTest()
    {
        // The field is a singleton, so units and listeners from an earlier test would otherwise
        // carry over. The destructor resets it again because the callbacks hold this fixture's
        // pointer and must not outlive it.
        BattleField::resetInstance();
        field().init({nullptr, [this] { lit.clear(); },
                      [this](int x, int y) { lit.push_back(std::to_string(x) + std::to_string(y)); }},
                     nullptr, nullptr);
    }
    ~FieldTest() override { BattleField::resetInstance(); }

    static BattleField& field() { return BattleField::getInstance(); }

    // Ids run from 1 in order of placement. The units live behind unique_ptr, so a returned
    // reference stays valid when the vector grows. The field knows nothing of a new unit until
    // refreshWalkable gets the list again.
    CharacterCore& place(int x, int y, int sizeX = 1, int sizeY = 1, bool blocks = true)
    {
        objects.push_back(std::make_unique<CharacterCore>(static_cast<int>(objects.size()) + 1, nullptr));
        CharacterCore& object = *objects.back();
        object.gridX = x;
        object.gridY = y;
        object.sizeX = sizeX;
        object.sizeY = sizeY;
        object.blockage = blocks;
        return object;
    }

    std::vector<CharacterCore*> all()
    {
        std::vector<CharacterCore*> list;
        for (auto& object : objects) {
            list.push_back(object.get());
        }
        return list;
    }

    // The cells reachable from start within range, as "xy" keys in the field's order.
    std::vector<std::string> reach(plat::Tile start, int range)
    {
        field().refreshWalkable(all());
        completes = 0;
        // The listener goes on before the search starts, because a search with nothing to visit
        // completes inside showGridRange itself.
        field().addOnceListener(plat::Event::COMPLETE, [this](plat::Event&) { ++completes; });
        field().showGridRange(start, range);
        // The search otherwise ends on a later frame. The limit of three keeps a search that never
        // completes from hanging the test; completes then stays 0.
        for (int n = 0; n < 3 && completes == 0; ++n) {
            clock.frames(1);
        }
        std::vector<std::string> keys;
        for (plat::Tile cell : field().results) {
            keys.push_back(std::to_string(cell.x) + std::to_string(cell.y));
        }
        // The lighting callback must have seen the same cells in the same order, with none left
        // from the previous search. Joining the digits is unambiguous because both coordinates
        // stay below 10.
        EXPECT_EQ(keys, lit);
        return keys;
    }
};

TEST_F(FieldTest, ReachCountsStepsAroundBlockersNotDistance)
{
    // The start cell is blocked by the unit standing on it, yet the search still leaves from
    // there. The start is never among the results.
    place(0, 2);
    place(1, 2);
    const auto cells = reach({0, 2}, 3);
    // (2, 2) is two cells away but four steps around the blocker.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "22"), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "11"), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "02"), 0);
    EXPECT_EQ(completes, 1);
    const auto wider = reach({0, 2}, 4);
    EXPECT_EQ(std::count(wider.begin(), wider.end(), "22"), 1);
}

TEST_F(FieldTest, BoxedInUnitLightsNothingAndStillCompletes)
{
    place(0, 0);
    place(1, 0);
    place(0, 1);
    // (1, 1) is free and within range, but both ways out of the corner are blocked, so distance
    // alone must not light it.
    EXPECT_TRUE(reach({0, 0}, 3).empty());
    EXPECT_EQ(completes, 1);

    // Nothing within range is walkable: "complete" comes at once, before any frame.
    place(2, 2);
    place(1, 1);
    field().refreshWalkable(all());
    int atOnce = 0;
    field().addOnceListener(plat::Event::COMPLETE, [&](plat::Event&) { ++atOnce; });
    field().showGridRange({0, 0}, 1);
    EXPECT_EQ(atOnce, 1);
}

TEST_F(FieldTest, LargeBossBlocksItsWholeRectangleAndTrapsBlockByTheirRow)
{
    // Size 2 by 4 on (4, 2) covers columns 3 to 5 and rows 0 to 4, which is 3 x 5 = 15 cells.
    place(4, 2, 2, 4);
    place(0, 0, 1, 1, false);
    place(1, 4, 1, 1, true);
    field().refreshWalkable(all());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool boss = x >= 3 && x <= 5;
            const bool blocked = boss || (x == 1 && y == 4);
            EXPECT_EQ(field().isWalkable({x, y}), !blocked) << x << "," << y;
        }
    }
    const auto empty = field().getEmptyGrids(all());
    // The unit on (0, 0) does not block, so its cell still counts as empty and comes first.
    EXPECT_EQ(empty.size(), 45u - 15u - 1u);
    EXPECT_EQ(empty.front(), "00");
    const auto cells = reach({2, 0}, 3);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "00"), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "14"), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "60"), 0);
}

TEST_F(FieldTest, NearestEmptyCellPrefersTheLowerColumnThenRow)
{
    // (0, 1) and (1, 0) are both one step away; column 0 wins. Around (4, 2) the same rule picks
    // (3, 2). A free target cell is its own answer, and a full field falls back to (0, 0).
    EXPECT_EQ(field().getNearestEmptyGrid({0, 0}, {{0, 0}}), (plat::Tile{0, 1}));
    EXPECT_EQ(field().getNearestEmptyGrid({4, 2}, {{4, 2}}), (plat::Tile{3, 2}));
    EXPECT_EQ(field().getNearestEmptyGrid({4, 2}, {}), (plat::Tile{4, 2}));
    std::vector<plat::Tile> full;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 5; ++y) {
            full.push_back({x, y});
        }
    }
    EXPECT_EQ(field().getNearestEmptyGrid({4, 2}, full), (plat::Tile{0, 0}));
}

TEST_F(BattleTest, SkillReachIsTheGapBetweenTheCoveredRectangles)
{
    addSkill(2199200, {{"distance", 0}});
    addSkill(2199201, {{"distance", 1}});
    addSkill(2199202, {{"distance", 1}, {"target", 2}});
    auto wide = makeUnit(10950, {{"agility", 300}});
    auto beside = makeUnit<Enemy>(10951);
    auto twoAway = makeUnit<Enemy>(10952);
    auto ally = makeUnit(10953);
    battle().joinBattle(wide, BattleManager::TEAM_1, 2, 2);
    battle().joinBattle(beside, BattleManager::TEAM_2, 3, 2);
    battle().joinBattle(twoAway, BattleManager::TEAM_2, 4, 2);
    battle().joinBattle(ally, BattleManager::TEAM_1, 2, 3);
    battle().start();
    awaitPlayer();
    using Units = std::vector<CharacterDisplay*>;
    // getTargets takes only a skill id, so the answer depends on whose turn it is. From column 2,
    // the enemy on column 3 is one away and needs distance 1; target 2 picks the user's own side,
    // the user included.
    EXPECT_EQ(battle().getTargets(2199200), Units{});
    EXPECT_EQ(battle().getTargets(2199201), (Units{beside.get()}));
    EXPECT_EQ(battle().getTargets(2199202), (Units{wide.get(), ally.get()}));
    // Width 2 covers columns 1 to 3, so the enemy on column 3 is now at gap 0 and the one on
    // column 4 at gap 1.
    wide->sizeX = 2;
    EXPECT_EQ(battle().getTargets(2199200), (Units{beside.get()}));
    EXPECT_EQ(battle().getTargets(2199201), (Units{beside.get(), twoAway.get()}));
}

} // namespace
} // namespace battle_test
