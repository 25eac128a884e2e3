// The growth rules the guardian screen shares with the local server: material XP, the fee, what
// may be fed, how evolution materials are matched, and which fusion replies are trusted.
#include "controller/character/GuardianGrowth.h"

#include <gtest/gtest.h>

#include <map>

using nlohmann::json;
using vk::controller::character::GuardianGrowth;

namespace {

// The records the rules can see in these tests. An id that is not listed counts as one without a
// record, which some cases below depend on, so adding a row here can change their result.
const std::map<int, json> RECORDS = {
    {1700002, {{"id", 1700002}, {"level", 2}}},
    {1900002, {{"id", 1900002}, {"rarity", 2}}},
    {2300005, {{"id", 2300005}, {"rarity", 5}}},
    {2000009, {{"id", 2000009}, {"levelmax", 20}, {"fusionxp", 500}}},
    {2000008, {{"id", 2000008}, {"levelmax", 20}, {"fusionxp", 0}}},
    {1800006, {{"id", 1800006}, {"rarity", 3}}},
    {2110301, {{"id", 2110301}}},
};

// Handed to the rules as their way to reach records. It returns null for an unknown id, otherwise
// a pointer into the constant map, which stays valid for the whole run.
const json* lookup(int id)
{
    const auto found = RECORDS.find(id);
    return found == RECORDS.end() ? nullptr : &found->second;
}

// An owned thing as a bag holds it. The id names the kind and u the single copy, so two entries
// with the same id are told apart by u alone.
json entry(int id, const std::string& u, int level = 1)
{
    return {{"id", id}, {"u", u}, {"level", level}, {"xp", 0}};
}

TEST(GuardianGrowthTest, EachKindOfMaterialGivesItsXp)
{
    // For a guardian the share of its maximum level is squared: level 10 of 20 gives 1/4 of 500.
    // The other kinds that give XP do so by the level or rarity in their record, not by the level
    // of the entry.
    const struct
    {
        json material;
        int xp;
    } cases[] = {
        {entry(1700002, "a"), 256},     // tama of level 2: 16 x 2^4
        {entry(1900002, "b"), 576},     // scroll of rarity 2: 36 x 2^4
        {entry(2300005, "c"), 150000},  // guardian food of rarity 5
        {entry(2000009, "d", 10), 125}, // 500 x (10 / 20)^2
        {entry(2000008, "e", 10), 0},   // a guardian record without fusion XP
        {entry(1800006, "f"), 0},       // an item is no fusion material
        {entry(1999999, "g"), 0},       // no record
    };
    std::vector<json> all;
    for (const auto& c : cases) {
        EXPECT_EQ(GuardianGrowth::materialXp(c.material, lookup), c.xp) << c.material.dump();
        all.push_back(c.material);
    }
    // The total is the plain sum, 150957; the three materials worth 0 add nothing and do not spoil
    // the rest.
    EXPECT_EQ(GuardianGrowth::fusionXp(all, lookup), 256 + 576 + 150000 + 125);
    EXPECT_EQ(GuardianGrowth::fusionFee(3, 10), 600);
    // A first argument of 0 brings the fee to 0, so at 10 there is no fixed part in it.
    EXPECT_EQ(GuardianGrowth::fusionFee(0, 10), 0);
}

TEST(GuardianGrowthTest, TheFedGuardianAndTheEquippedOnesAreNeverOffered)
{
    const json fed = entry(2000009, "1");
    const json worn = entry(2000009, "2");
    const json spare = entry(2000009, "3");
    const json bag = {fed, worn, spare, entry(1800006, "4"), entry(1900002, "5"), entry(1310001, "6")};
    // The first three entries share one id, so the fed and the worn guardian can be left out only
    // by their u. 1800006 and 1310001 are left out for their kind, and what remains keeps the
    // order of the bag.
    const json offered = GuardianGrowth::fusionMaterials(bag, fed, {worn});
    EXPECT_EQ(offered, json({spare, entry(1900002, "5")}));
}

TEST(GuardianGrowthTest, EvolutionMaterialsAreMatchedOneForOneAndNeverTheGuardianItself)
{
    const json bag = {entry(2000001, "g"), entry(1900002, "s1"), entry(1700002, "t"), entry(1900002, "s2"),
                      entry(2000001, "h")};
    // The result has one bag position for each wanted id, in the order asked. A bag entry is used
    // up once matched, so the second 1900002 goes on to position 3.
    EXPECT_EQ(GuardianGrowth::matchMaterials(bag, {1900002, 1900002}, "g"), (std::vector<int>{1, 3}));
    // A want that cannot be met gives -1 in its place instead of shortening the list, so the
    // caller can still see which material is lacking.
    EXPECT_EQ(GuardianGrowth::matchMaterials(bag, {1900002, 1900002, 1900002}, "g"),
              (std::vector<int>{1, 3, -1}));
    // Its own kind as a material takes the second copy; a tama is never an evolution material.
    EXPECT_EQ(GuardianGrowth::matchMaterials(bag, {2000001}, "g"), (std::vector<int>{4}));
    // With "h" as the guardian being evolved the same want takes position 0: the exclusion goes by
    // u, not by kind.
    EXPECT_EQ(GuardianGrowth::matchMaterials(bag, {2000001}, "h"), (std::vector<int>{0}));
    EXPECT_EQ(GuardianGrowth::matchMaterials(bag, {1700002}, "g"), (std::vector<int>{-1}));
    EXPECT_TRUE(GuardianGrowth::matchMaterials(bag, {}, "g").empty());
}

TEST(GuardianGrowthTest, AFusionReplyIsUsedOnlyWhenItFitsTheGuardianSent)
{
    // Sent at level 3 and returned at level 4: the id and u of the reply must match what was sent,
    // while level and XP may differ.
    const json sent = entry(2000009, "7", 3);
    const json good = {
        {"xp", 300},
        {"bonus", 1.5},
        {"guardian", {{"id", 2000009}, {"u", "7"}, {"level", 4}, {"xp", 900}, {"skill", {{"301", 1}}}}},
        {"skillUp", {10301, "x", 99999, -4}}};
    const auto read = GuardianGrowth::readFusionReply(good, sent, lookup);
    // Stops the test here if the reply was refused, as the lines below read through the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->xp, 300);
    EXPECT_DOUBLE_EQ(read->bonus, 1.5);
    EXPECT_EQ(read->guardian["level"], 4);
    // 10301 is read as 2110301, which is 2100000 higher and has a record. 99999 would give
    // 2199999, which has none, and "x" is no number.
    EXPECT_EQ(read->skills, std::vector<int>{2110301}) << "entries naming no skill are dropped";

    // Edits a copy, so each case differs from the good reply by its own change and the cases
    // cannot affect each other.
    auto changed = [&](const std::function<void(json&)>& edit) {
        json reply = good;
        edit(reply);
        return reply;
    };
    // A reply is refused as a whole when its guardian is absent, is another one, or has a level
    // below 1, negative XP or a level sent as text. An error reply has no guardian either, and
    // null is not an object at all.
    const json refused[] = {
        json{{"status", -1}, {"message", "not enough gold"}},
        changed([](json& r) { r.erase("guardian"); }),
        changed([](json& r) { r["guardian"]["u"] = "8"; }),
        changed([](json& r) { r["guardian"]["id"] = 2000001; }),
        changed([](json& r) { r["guardian"]["level"] = 0; }),
        changed([](json& r) { r["guardian"]["xp"] = -1; }),
        changed([](json& r) { r["guardian"]["level"] = "4"; }),
        json(nullptr),
    };
    for (const json& reply : refused) {
        EXPECT_FALSE(GuardianGrowth::readFusionReply(reply, sent, lookup)) << reply.dump();
    }
    // The side fields are treated more mildly than the guardian: an unreadable bonus counts as 1,
    // a skillUp that is no list as no skills, and a missing skill map becomes an empty object, so
    // later code can read it without a check.
    const auto plain = GuardianGrowth::readFusionReply(changed([](json& r) {
                                                           r["bonus"] = "lots";
                                                           r["skillUp"] = 5;
                                                           r["guardian"].erase("skill");
                                                       }),
                                                       sent, lookup);
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->bonus, 1);
    EXPECT_TRUE(plain->skills.empty());
    EXPECT_EQ(plain->guardian["skill"], json::object());
}

} // namespace
