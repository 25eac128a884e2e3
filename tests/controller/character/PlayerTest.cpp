/*
 * Checks the player character, which works directly on a shared JSON record: it reads stats, gear
 * and bag from it and writes corrections back. The fixture builds that record, keeps a handle to
 * it and calls init, so a test can change the record behind the player's back or look at what was
 * written. Equipment sets name things by id and u and are resolved against the bag when worn. The
 * fake view and fake network note their calls, which shows when a change reaches the screen or the
 * server.
 */
#include "controller/character/Player.h"
#include "controller/character/CharacterFakes.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::Player;

namespace {

// A level-1 character wearing weapon 1310001-a, clothing 1410001-b and head 1510001-c, with a
// spare weapon, a scroll, two guardians (one equipped) and two skills.
json character()
{
    // The details matter to the tests: guardian 2000001 has u as a number in the bag and as text
    // in the equipped list, and the equipped 2000003 is not in the bag at all.
    return {
        {"id", 100002000},
        {"name", "Kai"},
        {"level", 1},
        {"xp", 0},
        {"weapon", {{"id", 1310001}, {"u", "a"}}},
        {"clothing", {{"id", 1410001}, {"u", "b"}}},
        {"head", {{"id", 1510001}, {"u", "c"}}},
        {"skill", {2100101, 2100102}},
        {"inv",
         {{{"id", 1310001}, {"u", "a"}},
          {{"id", 1410001}, {"u", "b"}},
          {{"id", 1510001}, {"u", "c"}},
          {{"id", 1310002}, {"u", "d"}, {"tama", {1700001}}},
          {{"id", 1900001}, {"u", "s1"}},
          {{"id", 2000001}, {"u", 7}, {"level", 3}},
          {{"id", 2000002}, {"u", "8"}},
          {{"id", 1900002}, {"u", "s2"}}}},
        {"inv_size", 30},
        {"guardian", {{{"id", 2000001}, {"u", "7"}}, {{"id", 2000003}, {"u", "9"}}}},
    };
}

} // namespace

class PlayerTest : public character_fakes::CharacterTest
{
protected:
    // The given fields replace whole top-level entries of the base record, so passing a weapon
    // drops the u of the base one, and passing null leaves the key there with a null value.
    std::shared_ptr<Player> make(json fields = json::object())
    {
        json base = character();
        base.update(fields);
        // The player and the test share this one object; writing through stored is how a test
        // imitates a record changed from outside.
        stored = std::make_shared<json>(std::move(base));
        auto player = Player::create(stored);
        player->init();
        return player;
    }

    // The record of the last player made.
    std::shared_ptr<json> stored;
};

TEST_F(PlayerTest, BaseStatsFollowTheLevel)
{
    struct Case
    {
        int level, hpMax, cpMax, power, agility;
    };
    // Each stat grows by one unit every second level, rounding up. Level 3 counts as 2, so hit
    // points are (9 + 2) x 20 = 220 and CP (19 + 2) x 5 = 105, with power and agility at 2. Level
    // 0 is not raised to 1 and gives 9 x 20 = 180.
    const std::vector<Case> cases = {{1, 200, 100, 1, 1},
                                     {2, 200, 100, 1, 1},
                                     {3, 220, 105, 2, 2},
                                     {50, 680, 220, 25, 25},
                                     {0, 180, 95, 0, 0}};
    for (const auto& c : cases) {
        // Base stats sent by the server do not count for players.
        auto player = make({{"level", c.level},
                            {"hp", 99},
                            {"cp", 99},
                            {"power", 99},
                            {"agility", 99},
                            {"weapon", {{"id", 1310001}}}});
        EXPECT_EQ(player->hpMax(), c.hpMax) << c.level;
        EXPECT_EQ(player->cpMax(), c.cpMax) << c.level;
        EXPECT_EQ(player->power(), c.power) << c.level;
        EXPECT_EQ(player->agility(), c.agility) << c.level;
    }
    auto player = make();
    EXPECT_EQ(player->id(), 100002000);
    EXPECT_EQ(player->hp(), 200);
}

TEST_F(PlayerTest, MissingSetsAreFilledFromWhatIsWorn)
{
    auto player = make();
    // Asking for the sets is enough to see five of them, although the record holds none. The
    // reference leads to the player's own sets, so the edits below change them in place.
    json& sets = player->equipSets();
    ASSERT_EQ(sets.size(), 5u);
    for (const json& set : sets) {
        EXPECT_EQ(set["weapon"], "1310001-a");
        EXPECT_EQ(set["clothing"], "1410001-b");
        EXPECT_EQ(set["head"], "1510001-c");
        EXPECT_EQ(set["skill"], json({2100101, 2100102}));
        EXPECT_EQ(set["guardian"], json({"2000001-7"})) << "only owned guardians";
    }
    sets[0]["skill"].push_back(2100103);
    EXPECT_EQ(sets[1]["skill"].size(), 2u) << "each set owns its lists";
    EXPECT_EQ(player->curEquipSet(), 0);

    // A partly sent list keeps the sets it has and fills the holes.
    auto partial = make({{"equipSets", {nullptr, {{"weapon", "1310002-d"}, {"skill", json::array()}}}}});
    // The null at position 0 is filled from what is worn, the set at position 1 keeps its weapon,
    // and positions 2 to 4, which were not sent, are added.
    json& kept = partial->equipSets();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept[0]["weapon"], "1310001-a");
    EXPECT_EQ(kept[1]["weapon"], "1310002-d");
}

TEST_F(PlayerTest, WearingASet)
{
    auto player = make({{"curEquipSet", 0}});
    json& sets = player->equipSets();
    sets[2] = {{"weapon", "1310002-d"},
               {"clothing", "1410009-x"}, // no longer owned: the worn clothing stays
               {"head", "1510001-c"},
               {"skill", {2100105}},
               {"guardian", {"2000002-8", "2000001-7"}}};
    auto& view = viewOf(*player);
    // Drops what making the player has noted, so that the list compared below holds the calls of
    // this change alone.
    view.calls.clear();

    player->useEquipSet(2);
    EXPECT_EQ(player->curEquipSet(), 2);
    // The set stores just id and u; the worn weapon is the whole bag entry found by them, so its
    // tama comes along.
    EXPECT_EQ(player->weapon(), json({{"id", 1310002}, {"u", "d"}, {"tama", {1700001}}}));
    EXPECT_EQ(player->clothing()["id"], 1410001);
    EXPECT_EQ(player->skill(), std::vector<int>{2100105});
    // The order is that of the set, not of the bag, and the level 3 comes from the bag entry, as
    // the equipped list has no level.
    const auto guardians = player->guardian();
    ASSERT_EQ(guardians.size(), 2u);
    EXPECT_EQ(guardians[0]["id"], 2000002);
    EXPECT_EQ(guardians[1]["level"], 3) << "matched by u as text";
    EXPECT_EQ(view.calls, std::vector<std::string>{"destroyActiveAction"});
    // One change of set makes one call with the set's number; what the set contains is not sent.
    ASSERT_EQ(net->calls.size(), 1u);
    EXPECT_EQ(net->calls[0], json({{"call", "equipSet"}, {"setId", 2}}));

    // A profile preview tells the server nothing.
    player->useEquipSet(0, false);
    EXPECT_EQ(player->curEquipSet(), 0);
    EXPECT_EQ(net->calls.size(), 1u);
}

TEST_F(PlayerTest, SetIndicesOutsideTheFiveAreIgnored)
{
    LogCapture log;
    // A stored index that is too high, negative, text or null falls back to 0 and the record
    // itself is corrected, so later readers of the record see a valid index too.
    for (const json& sent : {json(7), json(-1), json("x"), json(nullptr)}) {
        auto player = make({{"curEquipSet", sent}});
        EXPECT_EQ(player->curEquipSet(), 0) << sent.dump();
        EXPECT_EQ((*stored)["curEquipSet"], 0) << "stored back as 0";
    }
    auto player = make({{"curEquipSet", 1}});
    // A bad index asked for later is handled differently from a stored one: the present set 1
    // stays on instead of going back to 0. The server hears nothing, from these calls or from
    // making the players above.
    player->useEquipSet(5);
    player->useEquipSet(-1);
    player->setCurEquipSet(9);
    EXPECT_EQ(player->curEquipSet(), 1);
    EXPECT_TRUE(net->calls.empty());
    EXPECT_TRUE(log.contains("useEquipSet :: index out of range >> 5")) << log.text();
}

TEST_F(PlayerTest, InventoryByTypeAndArenaStanding)
{
    auto player = make();
    // The type is the first two digits of the seven-digit id, so 19 finds 1900001 and 1900002 in
    // bag order. 13 and 20 together find two weapons and two guardians.
    const json scrolls = player->getInvByType({19});
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0]["u"], "s1");
    EXPECT_EQ(scrolls[1]["u"], "s2");
    EXPECT_EQ(player->getInvByType({13, 20}).size(), 4u);
    // A null bag gives null back, not an empty list, so callers can tell the two apart and must
    // expect both.
    EXPECT_TRUE(make({{"inv", nullptr}})->getInvByType({19}).is_null());

    EXPECT_EQ(player->badge(), 0);
    EXPECT_EQ(player->arenaLeague(), 0);
    player->setArenaRecord({{"badge", 40}, {"rank", 12}, {"league", "2"}, {"totalRecruit", 3}});
    // The arena record sent above has no count of attacks won; it reads as 0 and can be counted up
    // from there.
    player->setAttackWon(player->attackWon() + 1);
    EXPECT_EQ(player->badge(), 40);
    EXPECT_EQ(player->arenaRank(), 12);
    EXPECT_EQ(player->arenaLeague(), 2);
    EXPECT_EQ(player->totalRecruit(), 3);
    EXPECT_EQ(player->attackWon(), 1);
    EXPECT_EQ(player->defendLost(), 0);
}

// Under a context that names its records' version, a hold takes the stats of the last one while
// the record's stat fields and the version stay; any change of either is read anew.
TEST_F(PlayerTest, HeldStatsFollowTheRecordAndTheAssetRecords)
{
    game->recordsVersion = 1;
    // A tama that adds 2 units of hit points, or 40, to whoever wears it. It takes part from the
    // moment the weapon lists it.
    game->records[1700001] = {{"id", 1700001}, {"effect", 16}, {"amount", 2}};
    auto player = make();
    // The kept stats are compared with the record when a hold begins, so the old hold has to be
    // released before a new one can notice a change.
    const auto holdAgain = [&player] {
        player->releaseRecordStats();
        player->holdRecordStats();
    };
    player->holdRecordStats();
    EXPECT_EQ(player->hpMax(), 200);
    holdAgain();
    EXPECT_EQ(player->hpMax(), 200);

    (*stored)["level"] = 5;
    holdAgain();
    // Level 5 counts as 3 steps: (9 + 3) x 20 = 240.
    EXPECT_EQ(player->hpMax(), 240);
    (*stored)["weapon"]["tama"] = {1700001};
    holdAgain();
    EXPECT_EQ(player->hpMax(), 280);
    // A stat field the level gives, written over, is written back as a read does.
    (*stored)["hp"] = 99;
    holdAgain();
    // The 99 is replaced by 12, the units the level gives. The tama's 2 units are not part of it;
    // they are added on top, which is why the maximum remains 280.
    EXPECT_EQ((*stored)["hp"], 12);
    EXPECT_EQ(player->hpMax(), 280);

    game->records[1700001]["amount"] = 3;
    // The tama's record lies outside the player's own, so its change is announced by the version.
    // Now 12 + 3 = 15 units make 300.
    game->recordsVersion = 2;
    holdAgain();
    EXPECT_EQ(player->hpMax(), 300);
    (*stored).erase("weapon");
    holdAgain();
    // Losing the weapon takes the tama's share with it and leaves the 240 of the level.
    EXPECT_EQ(player->hpMax(), 240);

    // Unheld, a read takes the kept stats only while the record stays as they were read from.
    player->releaseRecordStats();
    EXPECT_EQ(player->hpMax(), 240);
    (*stored)["level"] = 9;
    // Level 9 gives 14 units, read here without any hold; the hold after it must come to the same
    // value instead of bringing back the older 240.
    const int unheld = player->hpMax();
    EXPECT_GT(unheld, 240);
    player->holdRecordStats();
    EXPECT_EQ(player->hpMax(), unheld);
}
