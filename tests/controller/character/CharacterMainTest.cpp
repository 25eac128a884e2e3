/*
 * Drives CharacterMain through its public operations and checks three things after each: the json
 * record it works on, the server calls it asked for, and what it told the main context. The
 * fixture builds a record from a common base, hands it to the model as a shared pointer and keeps
 * the same pointer, so a test sees the model's writes at once and can also change the record
 * behind it. The clock is pinned and moved by hand for the daily rules. Many tests also copy the
 * record before an operation that must be refused and compare it whole afterwards. The last two
 * tests load a recorded character with its asset data, and take a gear upgrade through acceptance
 * and refusal.
 */
#include "controller/character/CharacterMain.h"
#include "controller/character/CharacterFakes.h"
#include "controller/character/Guardian.h"
#include "data/Formula.h"
#include "support/LogCapture.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <stdexcept>

using nlohmann::json;
using testing_support::LogCapture;
using vk::controller::character::CharacterMain;
using vk::controller::character::Guardian;
using vk::data::Formula;
using vk::utils::TimeUtil;

namespace {

// 2024-06-01 15:00 UTC, and the Unix second of 12:00 that day.
constexpr std::int64_t JUNE_1_15H_MS = 1717254000000;
constexpr std::int64_t JUNE_1_NOON = 1717243200;
constexpr std::int64_t DAY_MS = 86400000;

// The base record is consistent in itself: the worn weapon, clothing, head and both guardians are
// also in the bag under the same id and u. It has no "attempt", "frd" or "gift" entry, so tests
// can see when the model creates them.
json character()
{
    return {
        {"id", 100002000},
        {"name", "Kai"},
        {"level", 1},
        {"xp", 0},
        {"weapon", {{"id", 1310001}, {"u", "a"}}},
        {"clothing", {{"id", 1410001}, {"u", "b"}}},
        {"head", {{"id", 1510001}, {"u", "c"}}},
        {"skill", {2100101, 2100102}},
        {"inv_skill", {2100101, 2100102}},
        {"inv",
         {{{"id", 1310001}, {"u", "a"}},
          {{"id", 1410001}, {"u", "b"}},
          {{"id", 1510001}, {"u", "c"}},
          {{"id", 1310002}, {"u", "d"}},
          {{"id", 1700001}, {"u", "t1"}},
          {{"id", 1900011}, {"u", "s1"}},
          {{"id", 2000001}, {"u", "g1"}},
          {{"id", 2000002}, {"u", "g2"}}}},
        {"inv_size", 30},
        {"guardian", {{{"id", 2000001}, {"u", "g1"}}, {{"id", 2000002}, {"u", "g2"}}}},
        {"cur_stamina", 3},
        {"next_stamina", 120},
        {"max_stamina", 20},
        {"tasks", {{{"t", 1}, {"s", 2}, {"v", 1}}, {{"t", 2}, {"s", 2}, {"v", 3}}}},
        {"lv_up_request", {100002001}},
        {"pal", 0},
    };
}

json readFixture(const std::string& name)
{
    std::ifstream file(std::string(TESSAROC_TEST_FIXTURES) + "/character/" + name);
    // A missing file is reported by name here; otherwise it would show up as a parse error on
    // empty input.
    if (!file) {
        throw std::runtime_error("readFixture :: cannot open >> " + name);
    }
    return json::parse(file);
}

} // namespace

class CharacterMainTest : public character_fakes::CharacterTest
{
protected:
    void SetUp() override
    {
        // Comes first because it creates game, which the next lines fill.
        CharacterTest::SetUp();
        // The amount of 4 is what the socketing test later reads back as armor.
        game->records[1700001] = {{"id", 1700001}, {"effect", 3}, {"amount", 4}};
        game->records[2100101] = {{"id", 2100101}, {"name", "Strike"}};
        game->records[2100102] = {{"id", 2100102}, {"name", "Flame"}};
        game->records[2100103] = {{"id", 2100103}, {"name", "Guard"}};
    }

    // The given fields replace top-level keys whole and are not merged into them: passing "inv"
    // drops the entire base bag. Calling make again points stored at a new record, so rec() then
    // shows the latest character and no longer an earlier one. The hub is not reset between calls.
    std::unique_ptr<CharacterMain> make(json fields = json::object())
    {
        json base = character();
        base.update(fields);
        stored = std::make_shared<json>(std::move(base));
        auto main = std::make_unique<CharacterMain>(100002000, stored);
        main->init();
        // Drops whatever init asked of the server, so a test's counts start at zero with its own
        // first operation.
        net->calls.clear();
        return main;
    }

    // Refers to the very object the model holds, not a copy. It needs a prior make, since stored
    // is null before that.
    json& rec() { return *stored; }

    std::shared_ptr<json> stored;
    // Being a member, it pins the time before SetUp runs and for the whole test; set and advance
    // move it.
    TimeUtil::FixedNow now{JUNE_1_15H_MS};
};

TEST_F(CharacterMainTest, StaminaStaysWithinItsRangeAndResyncs)
{
    auto main = make();
    // From 3 the sum would be -2, so it stops at 0. Adding 20 then lands exactly on the maximum,
    // and adding INT_MAX to 20 must neither wrap nor pass it.
    EXPECT_EQ(main->changeStamina(-5), 0);
    EXPECT_EQ(main->changeStamina(20), 20);
    EXPECT_EQ(main->changeStamina(INT_MAX), 20);
    EXPECT_EQ(main->cur_stamina(), 20);
    // Three changes give three syncs, including the last one, which left the value at 20.
    EXPECT_EQ(net->names(), (std::vector<std::string>(3, "syncStamina")));

    // Takes over the server's three numbers, including a new maximum. The sync time is stored in
    // seconds, hence the division of the millisecond clock below.
    main->setStaminaData(7, 95, 25);
    EXPECT_EQ(main->cur_stamina(), 7);
    EXPECT_EQ(main->next_stamina(), 95);
    EXPECT_EQ(main->max_stamina(), 25);
    EXPECT_EQ(hub->staSyncTime, JUNE_1_15H_MS / 1000);
    EXPECT_EQ(hub->staminaTimerStarts, 1);
    // A total of one also shows that the three changes above raised no status update of their own.
    EXPECT_EQ(hub->statusUpdates, 1);
}

TEST_F(CharacterMainTest, DailyTriesRollOverAtUtcMidnight)
{
    auto main = make();
    EXPECT_EQ(main->getQuestAttempt(5), 0);
    EXPECT_FALSE(rec().contains("attempt")) << "reading creates nothing";

    // Each completion appends the quest id once, and the number of tries is how often the id
    // occurs: three times 5 and once 7 give the list 5, 5, 5, 7.
    for (int i = 0; i < 3; ++i) {
        main->completedQuest(5);
    }
    main->completedQuest(7);
    EXPECT_EQ(main->getQuestAttempt(5), 3);
    EXPECT_EQ(main->getQuestAttempt(7), 1);
    EXPECT_EQ(main->quests(), json({5, 5, 5, 7}));
    // Removes the entries of quest 5 and leaves those of 7 in the same list.
    main->resetQuestAttempt(5);
    EXPECT_EQ(main->getQuestAttempt(5), 0);
    EXPECT_EQ(main->getQuestAttempt(7), 1);

    // 23:59:59 is still the same day; the first read after midnight empties the list.
    now.set(JUNE_1_15H_MS + 9 * 3600000 - 1001);
    EXPECT_EQ(main->getQuestAttempt(7), 1);
    // 15:00 plus nine hours is midnight, so this is one second into June 2.
    now.set(JUNE_1_15H_MS + 9 * 3600000 + 1000);
    EXPECT_EQ(main->getQuestAttempt(7), 0);
    EXPECT_EQ(rec()["attempt"]["quest"], json::array());
    // The new stamp is the moment of the read in whole seconds, 1717254000 + 32400 + 1 =
    // 1717286401, not the start of the day.
    EXPECT_EQ(rec()["attempt"]["date"], (JUNE_1_15H_MS + 9 * 3600000 + 1000) / 1000);

    // A completion after midnight on a stale list counts for the new day.
    auto late = make({{"attempt", {{"quest", {5, 5}}, {"date", JUNE_1_NOON}}}});
    // The clock now stands at 15:00 on June 2 while the list is dated June 1. The two old entries
    // must go before the new one is added, or the count would be 3.
    now.set(JUNE_1_15H_MS + DAY_MS);
    late->completedQuest(5);
    EXPECT_EQ(late->getQuestAttempt(5), 1);

    // Stamps past 2038 are kept whole.
    const std::int64_t year2040 = 2208988800;
    auto future = make({{"attempt", {{"quest", {9}}, {"date", year2040}}}});
    // One hour after the stamp, so still the same UTC day. The stamp 2208988800 is larger than a
    // 32-bit int can hold; cut short, it would look like another day and the entry would be lost.
    now.set(year2040 * 1000 + 3600000);
    EXPECT_EQ(future->getQuestAttempt(9), 1);
    now.set(year2040 * 1000 + DAY_MS);
    EXPECT_EQ(future->getQuestAttempt(9), 0);
    EXPECT_EQ(rec()["attempt"]["date"], year2040 + 86400);
}

TEST_F(CharacterMainTest, ExperienceRaisesLevelsPastEachThreshold)
{
    auto main = make();
    const int toLevel2 = Formula::levelToXp(2); // 33
    // Lands on 33 exactly. The comparison is strict, so the level rises only when the total
    // exceeds the threshold.
    main->addXP(toLevel2);
    EXPECT_EQ(main->level(), 1) << "exactly on the threshold is not yet a level-up";
    EXPECT_TRUE(net->calls.empty());
    EXPECT_EQ(hub->statusUpdates, 1);

    // The total is now 34. A level-up asks the server to refresh the tasks and also empties the
    // list of level-up requests, which held one id in the base record.
    main->addXP(1);
    EXPECT_EQ(main->level(), 2);
    EXPECT_EQ(net->names(), std::vector<std::string>{"refreshTask"});
    EXPECT_EQ(main->lv_up_request(), json::array());
    EXPECT_EQ(main->hpMax(), 200);

    // Across two thresholds: two levels, two refreshes.
    net->calls.clear();
    // Lands one past the threshold of level 4, so that of level 3 is passed in the same call. Both
    // steps are taken, each with its own refresh, rather than one jump.
    main->addXP(Formula::levelToXp(4) - main->xp() + 1);
    EXPECT_EQ(main->level(), 4);
    EXPECT_EQ(net->names(), (std::vector<std::string>(2, "refreshTask")));

    net->calls.clear();
    // The counter has been running since the start of the test, so the check below compares with
    // this value and not with zero.
    const int updates = hub->statusUpdates;
    main->addXP(0);
    main->addXP(-50);
    EXPECT_EQ(main->level(), 4);
    EXPECT_TRUE(net->calls.empty());
    EXPECT_EQ(hub->statusUpdates, updates) << "nothing gained, nothing raised";
}

TEST_F(CharacterMainTest, LevelUpsStopAtTheTopOfTheCurve)
{
    // The last level whose threshold still fits an int: no total can pass the next one.
    int top = 1;
    // The bound is strict because a level needs more than its threshold. Totals saturate at
    // INT_MAX, so a threshold equal to INT_MAX cannot be exceeded.
    while (Formula::levelToXp(top + 1) < INT_MAX) {
        ++top;
    }
    struct Case
    {
        int level, xp, reached;
        std::size_t refreshes;
    };
    // From level 1 there are top - 1 steps. At INT_MAX there is no next level to count to, and at
    // INT_MAX - 1 the next threshold is out of reach, so neither moves. The negative level takes
    // one step to level 1 and then top - 1 more, which makes top refreshes; climbing one by one
    // would take two billion.
    const std::vector<Case> cases = {
        {1, INT_MAX - 5, top, static_cast<std::size_t>(top - 1)},
        {INT_MAX, 5, INT_MAX, 0},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, 0},
        {-2000000000, 100, top, static_cast<std::size_t>(top)}, // to level 1 in one step
    };
    for (const auto& c : cases) {
        auto main = make({{"level", c.level}, {"xp", c.xp}});
        // Every case starts with a positive total, so a plain int addition would overflow here.
        main->addXP(INT_MAX);
        EXPECT_EQ(main->xp(), INT_MAX) << "the total saturates";
        EXPECT_EQ(main->level(), c.reached) << c.level;
        EXPECT_EQ(net->calls.size(), c.refreshes) << c.level;
    }
}

TEST_F(CharacterMainTest, InventoryOperations)
{
    auto main = make();
    // Gives the bag two entries with the same id, told apart by u.
    main->insertInv({{"id", 1900011}, {"u", "s2"}});
    EXPECT_EQ(main->countItem(1900011), 2);
    ASSERT_NE(main->getInv(1900011), nullptr);
    // Without a u the first match in bag order is returned, so the older "s1" wins over the one
    // just added.
    EXPECT_EQ((*main->getInv(1900011))["u"], "s1");
    EXPECT_EQ((*main->getInv(1900011, "s2"))["u"], "s2");
    EXPECT_EQ(main->getInv(1900011, "zz"), nullptr);
    EXPECT_TRUE(main->hasInv({{"id", "1900011"}, {"u", "s2"}})) << "ids compare as integers";

    main->removeInv({{"id", 1900011}, {"u", "s2"}});
    EXPECT_EQ(main->countItem(1900011), 1);
    try {
        main->removeInv({{"id", 1900011}, {"u", "s9"}});
        FAIL() << "removing an item not owned must throw";
    } catch (const std::logic_error& error) {
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(error.what())
                      .rfind("[CharacterCore] :: id >> 100002000 :: removeInv :: item not found >> ", 0),
                  0u)
            << error.what();
    }

    // Returns the entry it took out of the bag, and the same entry goes to the server. The bag
    // held one such item, so the next use finds nothing.
    const json used = main->useItem(1900011);
    EXPECT_EQ(used["u"], "s1");
    ASSERT_EQ(net->calls.size(), 1u);
    EXPECT_EQ(net->calls[0]["call"], "useItem");
    EXPECT_EQ(net->calls[0]["item"], used);

    LogCapture log;
    // With no item left the result is null and the game is stopped without a text of its own. No
    // second server call is made.
    EXPECT_TRUE(main->useItem(1900011).is_null()) << "nothing left";
    EXPECT_EQ(hub->stops.size(), 1u);
    EXPECT_FALSE(hub->stops[0].has_value()) << "the default stop message";
    EXPECT_EQ(net->calls.size(), 1u);

    // Grows the bag by five places, from the 30 of the base record.
    main->upgradeInv();
    EXPECT_EQ(main->inv_size(), 35);
}

TEST_F(CharacterMainTest, RewardsAreCreditedByAssetType)
{
    auto main = make();
    hub->goldValue = 100;
    hub->jadeValue = 3;
    const std::size_t owned = rec()["inv"].size();
    // The leading digits of the id choose the kind of reward, and for currencies the rest is the
    // amount: 2200005 gives 5 pal, 1200010 lifts jade from 3 to 13 and 1100050 lifts gold from 100
    // to 150. The id may come bare or inside an object.
    main->addReward(2200005);
    main->addReward({{"id", 1200010}});
    main->addReward(1100050);
    main->addReward(1800006);
    main->addReward({{"id", 2000009}, {"u", "new"}, {"level", 1}});
    main->addReward(2100103);
    EXPECT_EQ(main->pal(), 5);
    EXPECT_EQ(hub->jadeValue, 13);
    EXPECT_EQ(hub->goldValue, 150);
    ASSERT_EQ(rec()["inv"].size(), owned + 2) << "skills are not items";
    // A bare id becomes an entry holding just that id, whereas a full record, like the guardian
    // after it, is stored with its fields.
    EXPECT_EQ(rec()["inv"][owned], json({{"id", 1800006}}));
    EXPECT_EQ(rec()["inv"][owned + 1]["u"], "new");
}

TEST_F(CharacterMainTest, EquippingGearRebuildsAndWearsTheSet)
{
    auto main = make();
    main->equipGear({{"id", 1310002}, {"u", "d"}});
    EXPECT_EQ(main->weapon()["u"], "d");
    // The set is saved before it is put on, so the server already has the new contents when asked
    // to wear it.
    EXPECT_EQ(net->names(), (std::vector<std::string>{"updateEquipSet", "equipSet"}));
    EXPECT_EQ(net->calls[0]["setId"], 0);
    // Sets refer to gear by a key of id, dash and u, not by a copy of the record. With nothing
    // worn on the back, that key is left out altogether.
    EXPECT_EQ(net->calls[0]["setData"]["weapon"], "1310002-d");
    EXPECT_FALSE(net->calls[0]["setData"].contains("back"));
    EXPECT_TRUE(main->isEquipped(1310002, "d"));
    EXPECT_FALSE(main->isEquipped(1310001, "a"));

    // 1700001 is a tama and has no place among the gear, so it is rejected with an exception
    // rather than ignored.
    EXPECT_THROW(main->equipGear({{"id", 1700001}, {"u", "t1"}}), std::logic_error);

    struct Case
    {
        int id;
        json u;
        bool equipped;
    };
    // Both id and u have to match what is worn: the clothing 1410001 with a null u does not count,
    // nor does the head with another u.
    const std::vector<Case> cases = {{1410001, "b", true},
                                     {1410001, nullptr, false},
                                     {1610001, "x", false}, // nothing worn on the back
                                     {1700001, "t1", false},
                                     {1510001, "z", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(main->isEquipped(c.id, c.u), c.equipped) << c.id;
    }
}

TEST_F(CharacterMainTest, SetRebuildKeepsOnlyWhatIsOwned)
{
    auto main = make({{"curEquipSet", 1}});
    // A reference into the live sets, so the assignment below changes what the model will check.
    json& sets = main->equipSets();
    // The weapon, the back piece and the guardian with "lost" are not in the bag. The unknown
    // weapon falls back to the one worn, the back has nothing to fall back to and its key
    // disappears, and the remaining guardians keep the order of the set, not that of the bag.
    sets[1] = {{"weapon", "1310009-gone"}, {"clothing", "1410001-b"},
               {"head", "1510001-c"},      {"back", "1610001-k"},
               {"skill", {2100102}},       {"guardian", {"2000002-g2", "2000077-lost", "2000001-g1"}}};
    main->checkAndUpdateEquipSet();
    const json expected = {{"weapon", "1310001-a"},
                           {"clothing", "1410001-b"},
                           {"head", "1510001-c"},
                           {"skill", {2100102}},
                           {"guardian", {"2000002-g2", "2000001-g1"}}};
    EXPECT_EQ(main->equipSets()[1], expected);
    ASSERT_EQ(net->calls.size(), 1u);
    // The one call carries the corrected set and names set 1, the current one; the set is not worn
    // again.
    EXPECT_EQ(net->calls[0], json({{"call", "updateEquipSet"}, {"setId", 1}, {"setData", expected}}));
}

TEST_F(CharacterMainTest, SocketingIsCheckedFirstAndAppliedWhole)
{
    auto main = make();
    // Uses the third socket of a weapon that has none filled. The list is padded with zeros up to
    // the slot, and the tama leaves the bag.
    main->embedTama({{"id", 1310001}, {"u", "a"}}, {{"id", 1700001}, {"u", "t1"}}, 2);
    ASSERT_EQ(net->names(), std::vector<std::string>{"embed"});
    EXPECT_EQ(net->calls[0]["slot"], 2);
    EXPECT_EQ(main->weapon()["tama"], json({0, 0, 1700001})) << "earlier sockets stay empty";
    // A worn piece is held twice, in the weapon field and in the bag, and both copies must change
    // together.
    EXPECT_EQ((*main->getInv(1310001, "a"))["tama"], json({0, 0, 1700001})) << "the bag copy agrees";
    EXPECT_EQ(main->countItem(1700001), 0);
    game->battle = false;
    // The 4 is the amount in the tama's asset record; the two padded zeros must not be looked up
    // as tamas.
    EXPECT_EQ(main->armor(), 4) << "empty sockets add nothing";

    // Each failure leaves the record and the server untouched.
    main->insertInv({{"id", 1700001}, {"u", "t2"}});
    // A full copy, so the comparisons below catch a half-done change such as a tama taken out
    // without being socketed.
    const json before = rec();
    LogCapture log;
    struct Case
    {
        json gear, tama;
        int slot;
    };
    const std::vector<Case> cases = {
        {{{"id", 1310002}, {"u", "d"}}, {{"id", 1700001}, {"u", "t9"}}, 0}, // tama not owned
        {{{"id", 1310009}, {"u", "x"}}, {{"id", 1700001}, {"u", "t2"}}, 0}, // gear not owned
        {{{"id", 1310002}, {"u", "d"}}, {{"id", 1700001}, {"u", "t2"}}, 5}, // no such socket
        {{{"id", 1310002}, {"u", "d"}}, {{"id", 1700001}, {"u", "t2"}}, -1},
        {{{"id", 1900011}, {"u", "s1"}}, {{"id", 1700001}, {"u", "t2"}}, 0}, // not gear
        {{{"id", 1310002}, {"u", "d"}}, {{"id", 1900011}, {"u", "s1"}}, 0},  // not a tama
    };
    for (const auto& c : cases) {
        main->embedTama(c.gear, c.tama, c.slot);
        EXPECT_EQ(rec(), before) << c.gear.dump() << " " << c.slot;
    }
    EXPECT_EQ(net->calls.size(), 1u);
    // Refusals are logged and not thrown, one line per case, so none was turned away silently.
    EXPECT_EQ(log.count("embedTama :: cannot socket"), cases.size());

    // A piece that is not worn changes only in the bag.
    main->embedTama({{"id", 1310002}, {"u", "d"}}, {{"id", 1700001}, {"u", "t2"}}, 0);
    EXPECT_EQ((*main->getInv(1310002, "d"))["tama"], json({1700001}));
    // The worn weapon must not pick up the tama meant for the spare one in the bag.
    EXPECT_EQ(main->weapon()["tama"], json({0, 0, 1700001}));

    // A filled socket takes the new tama and gives the old one back under the new one's key.
    main->insertInv({{"id", 1700002}, {"u", "t3"}});
    // Slot 2 already holds 1700001. That tama returns to the bag with u "t3", the key freed by the
    // tama that takes its place, so the bag gets an entry with a usable key although the socket
    // stores ids alone.
    main->embedTama({{"id", 1310001}, {"u", "a"}}, {{"id", 1700002}, {"u", "t3"}}, 2);
    EXPECT_EQ(main->weapon()["tama"], json({0, 0, 1700002}));
    EXPECT_EQ((*main->getInv(1310001, "a"))["tama"], json({0, 0, 1700002}));
    EXPECT_EQ(main->countItem(1700002), 0);
    EXPECT_NE(main->getInv(1700001, "t3"), nullptr);
}

TEST_F(CharacterMainTest, EquippingSkills)
{
    auto main = make();
    main->equipSkill(2100103, 9);
    EXPECT_EQ(main->skill(), (std::vector<int>{2100101, 2100102, 2100103})) << "a slot past the end appends";
    EXPECT_EQ(net->names(), (std::vector<std::string>{"updateEquipSet", "equipSet"}));
    // The change goes into the current set alone; set 1 still has the two skills of the base
    // record.
    EXPECT_EQ(main->equipSets()[1]["skill"], json({2100101, 2100102})) << "other sets unchanged";

    main->equipSkill(2100104, 0);
    EXPECT_EQ(main->skill()[0], 2100104) << "replaces the skill at the slot";

    net->calls.clear();
    // Already worn, so the player gets a message and nothing is sent, even though the slot asked
    // for is the one it sits in.
    main->equipSkill(2100102, 1);
    EXPECT_EQ(hub->messages, std::vector<std::string>{"s17"});
    EXPECT_TRUE(net->calls.empty());

    main->equipSkill(2100105, -1);
    // Slot 7 is past the end for a bar of up to seven skills, so these are appends. Three skills
    // were worn before slot -1 was tried, and four more are enough to fill the bar.
    for (int id = 2100106; id <= 2100109; ++id) {
        main->equipSkill(id, 7);
    }
    EXPECT_EQ(main->skill().size(), 7u);
    net->calls.clear();
    // An eighth skill is turned down before any set is saved, so the server hears nothing.
    main->equipSkill(2100110, 9);
    EXPECT_EQ(main->skill().size(), 7u) << "at most seven";
    EXPECT_TRUE(net->calls.empty());
}

TEST_F(CharacterMainTest, TrainabilityChecks)
{
    // Materials are a comma-separated list of ids. An id listed twice, as in the next record,
    // means two separate items are needed.
    game->records[2100201] = {{"id", 2100201}, {"trainable", 1}, {"gold", 100}, {"material", "1900011"}};
    game->records[2110201] = {
        {"id", 2110201}, {"trainable", 1}, {"dependency", 2100201}, {"material", "1900011,1900011"}};
    game->records[2100202] = {{"id", 2100202}, {"trainable", 1}};
    game->records[2100203] = {{"id", 2100203}, {"trainable", 0}, {"material", "1900011"}};
    game->records[2100204] = {{"id", 2100204}, {"trainable", 1}, {"jade", 5}, {"material", "1900011"}};
    game->records[2100205] = {{"id", 2100205}, {"trainable", 1}, {"material", "1700001"}};
    game->records[2100301] = {{"id", 2100301}, {"trainable", 1}, {"material", "1900011"}};
    game->records[2120301] = {{"id", 2120301}, {"trainable", 1}, {"material", "1900011"}};
    // Covers half the price of 2100201. Jade stays at 0, so the skill that costs 5 jade fails too,
    // but only in rows where the price is checked.
    hub->goldValue = 50;

    struct Case
    {
        int id;
        json learned;
        int scrolls;
        bool checkGold, trainable;
    };
    // The last three digits name the group and the third digit from the left the rank, so 2110301
    // is rank 2 of group 301. It blocks learning 2100301 afterwards but not 2120301 above it. The
    // row with 2101301 shows that the fourth digit does not separate groups.
    const std::vector<Case> cases = {
        {2100201, json::array(), 1, false, true},
        {2100201, json::array(), 1, true, false},  // gold short
        {2100201, {2100201}, 1, false, false},     // already learned
        {2100202, json::array(), 1, false, false}, // no materials
        {2100203, json::array(), 1, false, false}, // not trainable
        {2100204, json::array(), 1, true, false},  // jade short
        {2100205, json::array(), 1, false, false}, // a material that is not a scroll
        {2110201, {2100201}, 1, false, false},     // one scroll for two
        {2110201, {2100201}, 2, false, true},
        {2110201, json::array(), 2, false, false}, // previous rank not learned
        {2100301, {2110301}, 1, false, false},     // a higher rank of the group is learned
        {2120301, {2110301}, 1, false, true},
        {2100301, {2101301}, 1, false, false},     // the trainer's group drops the first four digits
        {2199999, json::array(), 1, false, false}, // no record
    };
    for (const auto& c : cases) {
        json inv = json::array();
        for (int i = 0; i < c.scrolls; ++i) {
            inv.push_back({{"id", 1900011}, {"u", "s" + std::to_string(i)}});
        }
        // The tama is in the bag for every row, so 2100205 fails because its material is not a
        // scroll, not because it is missing.
        inv.push_back({{"id", 1700001}, {"u", "t"}});
        // The passed bag replaces the base one, which has a scroll of its own that would upset the
        // counts.
        auto main = make({{"inv_skill", c.learned}, {"inv", inv}});
        EXPECT_EQ(main->isTrainable(c.id, c.checkGold), c.trainable) << c.id << " " << c.learned.dump();
    }
}

TEST_F(CharacterMainTest, TrainingANewRank)
{
    game->records[2110102] = {{"id", 2110102},
                              {"name", "Flame II"},
                              {"trainable", 1},
                              {"dependency", 2100102},
                              {"gold", 200},
                              {"jade", 5},
                              {"material", "1900011,1900012"}};
    hub->goldValue = 500;
    hub->jadeValue = 10;
    // A third skill stands after the one being replaced, so the test can tell moving to the end
    // from replacing in place.
    auto main = make({{"skill", {2100101, 2100102, 2100103}}});
    main->insertInv({{"id", 1900012}, {"u", "m"}});

    main->trainSkill(2110102);
    // The previous rank, 2100102, is dropped from the learned skills as well as from the bar, and
    // the new rank takes over in both.
    EXPECT_EQ(main->inv_skill(), (std::vector<int>{2100101, 2110102}));
    EXPECT_EQ(main->skill(), (std::vector<int>{2100101, 2100103, 2110102})) << "rank 2 goes to the end";
    EXPECT_EQ(hub->goldValue, 300);
    EXPECT_EQ(hub->jadeValue, 5);
    EXPECT_EQ(main->countItem(1900011) + main->countItem(1900012), 0);
    EXPECT_EQ(hub->infos, std::vector<std::string>{"s16:Flame II"});
    // Learning is sent first; the set that contains the new skill is saved and worn after it.
    EXPECT_EQ(net->names(), (std::vector<std::string>{"trainSkill", "updateEquipSet", "equipSet"}));
    EXPECT_EQ(net->calls[0]["sid"], 2110102);
    // The entries are the bag's own, with their u, in the order of the material list. The server
    // learns exactly which pieces were used.
    EXPECT_EQ(net->calls[0]["remove"], json({{{"id", 1900011}, {"u", "s1"}}, {{"id", 1900012}, {"u", "m"}}}));

    // A missing material stops the game before anything is taken.
    game->records[2120102] = {
        {"id", 2120102}, {"trainable", 1}, {"dependency", 2110102}, {"gold", 10}, {"material", "1900013"}};
    net->calls.clear();
    // Taken along with the gold check below, this shows that materials are looked up before the
    // previous rank, the gold or the bag is touched.
    const json before = rec();
    main->trainSkill(2120102);
    EXPECT_EQ(hub->stops.size(), 1u);
    EXPECT_EQ(rec(), before);
    EXPECT_EQ(hub->goldValue, 300);
    EXPECT_TRUE(net->calls.empty());

    // With seven skills worn the new one is learned but not equipped.
    game->records[2100130] = {{"id", 2100130}, {"name", "Seal"}, {"material", "1900011"}};
    // The ids 1 to 7 merely fill the bar.
    auto full = make({{"skill", {1, 2, 3, 4, 5, 6, 7}}});
    full->trainSkill(2100130);
    EXPECT_EQ(full->skill().size(), 7u);
    EXPECT_EQ(full->inv_skill().back(), 2100130);
    ASSERT_FALSE(hub->messages.empty());
    EXPECT_EQ(hub->messages.back(), "s21:Seal") << "the player hears the bar is full";

    // A price not covered in jade or in gold changes nothing and sends nothing.
    game->records[2100131] = {
        {"id", 2100131}, {"trainable", 1}, {"material", "1900011"}, {"gold", 50}, {"jade", 3}};
    // The price is 50 gold and 3 jade. Each pair falls one short in one currency and covers the
    // other, so both checks must come before either amount is deducted.
    for (const auto& [gold, jade] : {std::pair{49, 3}, std::pair{50, 2}}) {
        hub->goldValue = gold;
        hub->jadeValue = jade;
        auto poor = make();
        poor->insertInv({{"id", 1900011}, {"u", "p"}});
        // Two here, one from the base bag and one just added; enough material is present, so the
        // price is the sole reason for refusal.
        const int scrolls = poor->countItem(1900011);
        net->calls.clear();
        poor->trainSkill(2100131);
        EXPECT_EQ(poor->countItem(1900011), scrolls) << gold << " " << jade;
        const std::vector<int> learned = poor->inv_skill();
        EXPECT_EQ(std::count(learned.begin(), learned.end(), 2100131), 0);
        EXPECT_EQ(hub->goldValue, gold);
        EXPECT_EQ(hub->jadeValue, jade);
        EXPECT_TRUE(net->calls.empty());
    }
}

TEST_F(CharacterMainTest, GuardiansTasksAndFriends)
{
    auto main = make();
    ASSERT_EQ(main->guardian().size(), 2u);
    // Same id and u as the first guardian but with a level, so it can be matched to the old entry
    // and told apart from it.
    const json fused = {{"id", 2000001}, {"u", "g1"}, {"level", 9}};
    // The team entry is replaced at its place, while in the bag the new record goes to the end.
    main->updateGuardian(fused);
    EXPECT_EQ(main->guardian()[0], fused);
    EXPECT_EQ(rec()["inv"].back(), fused);
    EXPECT_THROW(main->updateGuardian({{"id", 2000005}, {"u", "no"}}), std::logic_error);

    // Removing a guardian from the bag does not touch the team. verifyGuardians brings the two in
    // step by dropping team members the bag no longer has.
    main->removeInv({{"id", 2000002}, {"u", "g2"}});
    main->verifyGuardians();
    ASSERT_EQ(main->guardian().size(), 1u);
    EXPECT_EQ(main->guardian()[0]["u"], "g1");

    // Task claims: a level task records the level, others restart at 0; a wrong step is ignored.
    rec()["level"] = 6;
    // The step must equal the task's current one. Both tasks stand at 2 and move to 3, so the
    // later claim of step 5 finds no match and changes nothing.
    main->updateTask(1, 2);
    main->updateTask(2, 2);
    main->updateTask(2, 5);
    EXPECT_EQ(main->tasks(), json({{{"t", 1}, {"s", 3}, {"v", 6}}, {{"t", 2}, {"s", 3}, {"v", 0}}}));
    // A list replaces all tasks, here two by one; null leaves them as they are.
    main->setTask(json::array({{{"t", 4}, {"s", 1}, {"v", 0}}}));
    EXPECT_EQ(main->tasks().size(), 1u);
    main->setTask(nullptr);
    EXPECT_EQ(main->tasks().size(), 1u) << "a reply without a list keeps the tasks";

    main->addRequestItem(100002009);
    EXPECT_EQ(main->lv_up_request(), json({100002001, 100002009}));
    // The record has no gift count yet, and two calls bring it to 2, so each call adds one to what
    // is stored.
    main->setGift(0);
    main->setGift(0);
    EXPECT_EQ(main->gift(), 2);

    // Friends taken along: only while signed in, only ids above 100001000, one entry each.
    const json friends = {{{"id", 100001000}}, {{"id", 100002001}}};
    // Signed out, the call does not even create the friends record.
    main->useFriends(friends);
    EXPECT_FALSE(rec().contains("frd"));
    hub->social = true;
    main->useFriends(friends);
    // One minute later on the same day the friend is already listed, so the time is renewed and no
    // second entry appears. 100001000 is the limit itself and is left out.
    now.advance(60000);
    main->useFriends(friends);
    const std::int64_t later = (JUNE_1_15H_MS + 60000) / 1000;
    EXPECT_EQ(main->frdRecord()["used"], json({{{"id", 100002001}, {"time", later}}}));
    // Moves into June 2, so the old list is dropped before the new friend is added.
    now.advance(DAY_MS);
    main->useFriends(json::array({{{"id", 100002002}}}));
    EXPECT_EQ(main->frdRecord()["used"].size(), 1u) << "a new day starts a new list";
    EXPECT_EQ(main->frdRecord()["used"][0]["id"], 100002002);
}

TEST_F(CharacterMainTest, FixtureRecordGivesTheServersNumbers)
{
    // Adds the asset records the recorded character refers to; without them its gear, tamas and
    // guardians could not be worked out.
    for (const json& asset : readFixture("static_records.json")) {
        game->records[asset["id"].get<int>()] = asset;
    }
    auto record = std::make_shared<json>(readFixture("character_record.json"));
    const TimeUtil::FixedNow june1(JUNE_1_15H_MS);
    // Built directly and not through make, so stored stays null here and rec() must not be used in
    // this test.
    CharacterMain main((*record)["id"].get<int>(), record);
    main.init();

    EXPECT_EQ(main.level(), 12);
    // Level 12 base 15 / 25 / 6 / 6; tama power +5, stats +2.5, HP +1.5, critical +1.5; the weapon's
    // power +3 for a guardian with attribute 2, the head's armor +2 for each guardian with attribute 4.
    EXPECT_EQ(main.hpMax(), 332);
    EXPECT_EQ(main.cpMax(), 127);
    // The parts add up to 6 + 5 + 2.5 + 3 = 16.5 and the fraction is dropped. Agility likewise
    // goes from 6 + 2.5 = 8.5 to 8.
    EXPECT_EQ(main.power(), 16);
    EXPECT_EQ(main.agility(), 8);
    EXPECT_EQ(main.armor(), 6);
    EXPECT_DOUBLE_EQ(main.critical(), 1.5);
    // Hit points start at the full maximum after init.
    EXPECT_EQ(main.hp(), 332);
    EXPECT_EQ(main.attribute(), (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(main.curEquipSet(), 1);
    EXPECT_EQ(main.equipSets().size(), 5u);
    EXPECT_EQ(main.guardian().size(), 2u);
    EXPECT_EQ(main.getQuestAttempt(5), 2);
    EXPECT_EQ(main.getQuestAttempt(7), 1);
    EXPECT_EQ(main.cur_stamina(), 8);
    EXPECT_EQ(main.pal(), 35);
    EXPECT_EQ(main.countItem(1900011), 2);
    EXPECT_FALSE(main.isEquipped(1310021, "w2"));

    // Set 0 wears the weapon without tama and no guardians: no stats tama, no team bonus.
    main.useEquipSet(0);
    EXPECT_EQ(main.power(), 6);
    EXPECT_EQ(main.armor(), 0);
    EXPECT_EQ(main.hpMax(), 330);
    main.useEquipSet(1);

    // One more level: 15963 XP reach level 13.
    main.addXP(Formula::levelToXp(13) - main.xp() + 1);
    EXPECT_EQ(main.level(), 13);
    EXPECT_EQ(main.lv_up_request(), json::array());

    // The guardian of the bag with one extra rank of group 108.
    auto fox = Guardian::create(2000001, *main.getInv(2000001, "g1"));
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->skill(), (std::vector<int>{2110108, 2100109}));
    EXPECT_EQ(fox->level(), 20);
    EXPECT_EQ(fox->hpMax(), Formula::guardianHP(100, 20, 3) * 20);
}

TEST_F(CharacterMainTest, AGearUpgradeAndItsRefusalLeaveTheBagSetsAndGoldInStep)
{
    // The worn kunai upgrades for two stones of different ids, one of them listed twice.
    game->records[1310003] = {
        {"id", 1310003}, {"dependency", 1310001}, {"gold", 150}, {"material", "1900011,1700001,1900011"}};
    // Gear, materials and unrelated items are mixed on purpose: a refusal has to put each one back
    // at its old place, which appending would not do.
    auto main = make({{"inv",
                       {{{"id", 1900011}, {"u", "s1"}},
                        {{"id", 1310001}, {"u", "a"}},
                        {{"id", 1700001}, {"u", "t1"}},
                        {{"id", 1410001}, {"u", "b"}},
                        {{"id", 1900011}, {"u", "s2"}},
                        {{"id", 1900011}, {"u", "s3"}}}}});
    // Set 2 is not the current one, yet it names the same weapon and must follow the upgrade.
    main->equipSets()[2]["weapon"] = "1310001-a";
    hub->goldValue = 200;
    // Copied after the sets were edited, so it is the exact state a refusal has to restore.
    const json before = rec();

    // A bag entry can meet one request only. The single tama serves the first 1700001 and leaves
    // the second unmet, while two of the three scrolls cover theirs.
    EXPECT_EQ(main->matchMaterials({1900011, 1700001, 1900011, 1700001}),
              (std::vector<bool>{true, true, true, false}));
    int refusedCalls = 0;
    const json upgraded = main->craftGear({{"id", 1310001}, {"u", "a"}}, 1310003, [&] { ++refusedCalls; });
    // The upgrade changes the id and keeps the u, so the piece remains the same one under a new
    // key.
    ASSERT_EQ(upgraded, (json{{"id", 1310003}, {"u", "a"}}));
    EXPECT_EQ(hub->goldValue, 50);
    // The first two scrolls in bag order are used up and "s3" is left. The upgraded piece goes to
    // the end of the bag, not to the old place.
    EXPECT_EQ(rec()["inv"], (json{{{"id", 1410001}, {"u", "b"}}, {{"id", 1900011}, {"u", "s3"}}, upgraded}));
    EXPECT_TRUE(main->isEquipped(1310003, "a"));
    EXPECT_EQ(main->equipSets()[0]["weapon"], "1310003-a");
    EXPECT_EQ(main->equipSets()[2]["weapon"], "1310003-a") << "every set follows the new key";
    // One call covers the whole upgrade; the changed sets are not sent separately.
    ASSERT_EQ(net->names(), std::vector<std::string>{"craftGear"});
    EXPECT_EQ(net->calls[0]["item"], (json{{"id", 1310001}, {"u", "a"}})) << "sent as it was";
    EXPECT_EQ(net->calls[0]["remove"], (json{{{"id", 1900011}, {"u", "s1"}},
                                             {{"id", 1700001}, {"u", "t1"}},
                                             {{"id", 1900011}, {"u", "s2"}}}));

    // The server's no: everything back where it was, the bag in its order.
    net->refusals.at(0)();
    // The stored hook is the model's own: it restores the state and then also runs the callback
    // given to craftGear, once.
    EXPECT_EQ(refusedCalls, 1);
    EXPECT_EQ(hub->goldValue, 200);
    EXPECT_EQ(rec(), before);

    // Refused here, nothing sent: too little gold, a missing material, a target not made from it.
    net->calls.clear();
    // One short of the 150 the upgrade costs.
    hub->goldValue = 149;
    EXPECT_TRUE(main->craftGear({{"id", 1310001}, {"u", "a"}}, 1310003).is_null());
    // More than enough gold from here on, so the next two refusals must come from the wrong source
    // piece and the missing material.
    hub->goldValue = 1000;
    EXPECT_TRUE(main->craftGear({{"id", 1410001}, {"u", "b"}}, 1310003).is_null());
    main->removeInv({{"id", 1700001}, {"u", "t1"}});
    EXPECT_TRUE(main->craftGear({{"id", 1310001}, {"u", "a"}}, 1310003).is_null());
    EXPECT_TRUE(net->calls.empty());
}
