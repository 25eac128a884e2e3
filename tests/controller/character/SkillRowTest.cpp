// A skill row read in one walk along its record holds what a lookup of each field gives, for the
// game's own skills and for records with odd, missing or extra fields.
#include "controller/character/SkillRow.h"
#include "controller/character/RecordReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using vk::controller::character::RecordReader;
using vk::controller::character::SkillRow;

namespace {

// The checks are non-fatal, so one record can report several wrong fields. Each message carries
// the record's JSON text because the callers loop over many records without naming them.
void expectReadsAsLookups(const json& record)
{
    const auto number = [&record](const char* name) {
        return RecordReader::intOf(RecordReader::field(record, name));
    };
    const auto real = [&record](const char* name) {
        return RecordReader::realOf(RecordReader::field(record, name));
    };
    const SkillRow row = SkillRow::read(record);
    const std::string what = record.dump();
    EXPECT_EQ(row.type, number("type")) << what;
    EXPECT_EQ(row.cp, number("cp")) << what;
    EXPECT_EQ(row.cooldown, number("cooldown")) << what;
    EXPECT_EQ(row.distance, number("distance")) << what;
    EXPECT_EQ(row.range, number("range")) << what;
    EXPECT_EQ(row.target, number("target")) << what;
    EXPECT_EQ(row.effect, number("effect")) << what;
    EXPECT_EQ(row.duration, number("duration")) << what;
    EXPECT_EQ(row.amount, number("amount")) << what;
    // The amount key feeds two members, so a value such as "12.5" must agree with both the integer
    // and the real reading.
    EXPECT_EQ(row.amountReal, real("amount")) << what;
    EXPECT_EQ(row.powerBase, real("powerBase")) << what;
    EXPECT_EQ(row.powerBonus, real("powerBonus")) << what;
    EXPECT_EQ(row.position, number("position")) << what;
    EXPECT_EQ(row.rarity, number("rarity")) << what;
    EXPECT_EQ(row.action, RecordReader::textOf(RecordReader::field(record, "action"))) << what;
    // Only the number of entries is kept, not the frames themselves. The cast makes the unsigned
    // list size a signed int for the comparison.
    EXPECT_EQ(row.hitFrames,
              static_cast<int>(RecordReader::numberList(RecordReader::field(record, "hit")).size()))
        << what;
}

} // namespace

TEST(SkillRowTest, EveryGameSkillReadsAsItsFieldLookups)
{
    std::ifstream in(std::string(TESSAROC_TEST_FIXTURES) + "/../../server/data/skills.json");
    ASSERT_TRUE(in);
    const json skills = json::parse(in).at("skills");
    // Without a lower bound, an empty or cut-down list would let the loop pass having compared
    // little or nothing.
    ASSERT_GT(skills.size(), 50u);
    for (const json& skill : skills) {
        expectReadsAsLookups(skill);
    }
}

TEST(SkillRowTest, OddRecordsReadAsTheirFieldLookups)
{
    // nlohmann::json turns a braced list of pairs that start with a text into an object and keeps
    // its keys sorted. AAA and zzz therefore fall before and after the known names, while typ and
    // types sit on either side of the absent type, where a walk in key order could stop early or
    // match a prefix.
    for (const json& record : {
             json::object(),
             json(nullptr),
             json::array({1, 2}),
             json{{"amount", "12.5"}, {"cp", "7"}, {"type", true}, {"hit", "5,8, 11"}, {"action", 3}},
             json{{"AAA", 1}, {"zzz", 2}, {"range", -2.7}, {"rarity", "x"}, {"powerBonus", 0.35}},
             json{{"typ", 1}, {"types", 2}, {"hit", 4}, {"effect", json::array()}, {"target", nullptr}},
         }) {
        expectReadsAsLookups(record);
    }
}
