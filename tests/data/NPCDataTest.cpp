/*
 * Checks the NPC table as a whole, then by sample rows, then through its lookup by id. The first
 * test proves the ids run on without a gap, which lets the others address rows by plain number.
 * The samples separate units whose stats are absent from units whose stats are given, even as 0.
 * The lookup test ties each miss to one log line.
 */
#include "data/NPCData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using testing_support::LogCapture;
using vk::data::NPCData;
using vk::data::NPCRow;

TEST(NPCDataTest, ThirtyOneRowsWithoutGaps)
{
    const auto& rows = NPCData::DATA();
    ASSERT_EQ(rows.size(), 31u);
    // Advances once per row, so the rows must come in rising id order; after a gap each later row
    // fails as well.
    int expected = NPCData::FIRST_ID;
    for (const auto& [id, row] : rows) {
        EXPECT_EQ(id, expected++);
        EXPECT_FALSE(row.name.empty()) << id;
        // Every unit is drawn by a head or by prebuilt atlases.
        EXPECT_TRUE(row.head != 0 || !row.texture.empty()) << id;
    }
    EXPECT_EQ(expected - 1, NPCData::LAST_ID);
}

TEST(NPCDataTest, SpeakersHeroAndFighterGrades)
{
    // Speakers: name and portrait only; every stat absent.
    for (int id = 20002; id <= 20021; ++id) {
        const NPCRow& row = NPCData::DATA().at(id);
        EXPECT_TRUE(row.skill.empty()) << id;
        EXPECT_EQ(row.weapon, 0) << id;
        EXPECT_FALSE(row.hp || row.cp || row.agility || row.power || row.armor) << id;
    }
    EXPECT_EQ(NPCData::DATA().at(20002).name, "Assassin");
    EXPECT_EQ(NPCData::DATA().at(20008).head, 1530041);
    EXPECT_EQ(NPCData::DATA().at(20016).head, 1530050);
    EXPECT_EQ(NPCData::DATA().at(20021).name, "Musashibo Zaemon");

    // The hero fights with level-curve stats.
    const NPCRow& hero = NPCData::DATA().at(20001);
    EXPECT_EQ(hero.name, "Uchika Tessaroc");
    EXPECT_EQ(hero.weapon, 1310013);
    EXPECT_EQ(hero.clothing, 1410017);
    EXPECT_EQ(hero.head, 1510014);
    EXPECT_EQ(hero.skill, (std::vector<int>{2100134, 2100135}));
    EXPECT_FALSE(hero.hp || hero.cp || hero.agility || hero.power || hero.armor);

    // The fighter grades: fixed stats, agility given as 0 (not absent).
    struct Grade
    {
        int id, skill, cp, power, armor;
    };
    // Three grades stand for the run from 20022 to 20031. Between them the skill id rises by 10000
    // per NPC id: 20026 is four ids on, and 2100378 + 40000 = 2140378.
    for (const Grade& g : {Grade{20022, 2100378, 95, 424, 286}, Grade{20026, 2140378, 121, 495, 700},
                           Grade{20031, 2190378, 130, 560, 1000}}) {
        const NPCRow& row = NPCData::DATA().at(g.id);
        EXPECT_EQ(row.name, "Wukong");
        EXPECT_EQ(row.texture, "g158");
        EXPECT_EQ(row.head, 0);
        EXPECT_EQ(row.skill, std::vector<int>{g.skill}) << g.id;
        EXPECT_EQ(row.hp, 1) << g.id;
        EXPECT_EQ(row.cp, g.cp) << g.id;
        EXPECT_EQ(row.agility, 0) << g.id;
        EXPECT_EQ(row.power, g.power) << g.id;
        EXPECT_EQ(row.armor, g.armor) << g.id;
    }
}

TEST(NPCDataTest, UnknownIdIsNullAndLogged)
{
    LogCapture log;
    // 20032 and 20000 are the ids just outside the table, so an off-by-one in the range would show
    // here.
    EXPECT_EQ(NPCData::get(20032), nullptr);
    EXPECT_EQ(NPCData::get(20000), nullptr);
    EXPECT_NE(NPCData::get(20031), nullptr);
    // Three lookups but two lines: the successful one for 20031 must log nothing.
    EXPECT_EQ(log.count("NPCData :: get :: NPC not found >> "), 2u) << log.text();
}
