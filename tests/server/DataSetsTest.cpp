// The shipped static data: complete records, every id the game's own tables name, and quest flows
// the quest runner can play.
#include "DataSets.h"
#include "JsonRead.h"
#include "ServerData.h"
#include "data/ArenaData.h"
#include "data/AssetData.h"
#include "data/EnemyData.h"
#include "data/NPCData.h"
#include "data/PaymentData.h"
#include "data/TrapData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using nlohmann::json;
using server::DataSets;
using server::JsonRead;
using vk::data::ArenaData;
using vk::data::AssetData;
using vk::data::EnemyData;
using vk::data::NPCData;
using vk::data::PaymentData;
using vk::data::TrapData;

namespace {

// Checks the shipped data files against the tables compiled into the game, so that an id named on
// one side has a record on the other. Most cases share one read-only copy, loaded on first use,
// and walk its records, treasure boxes and quest flows. The last case goes the other way: it
// copies the files to a temporary folder, breaks one thing at a time and expects the loader to
// refuse with a message that names the fault. Some checks read a flow without testing for null,
// which holds because loading fails for a quest without one.
const DataSets& shipped()
{
    // Loaded once per test process. If loading throws, the static stays unset and the next caller
    // tries again, so bad data fails each case that uses it.
    static const DataSets data = DataSets::load(TESSAROC_SERVER_DATA_DIR);
    return data;
}

TEST(DataSetsTest, EachSetRepliesWithItsListUnderItsOwnName)
{
    for (const char* name : DataSets::SET_NAMES) {
        json reply = json::parse(shipped().replyText(name));
        // Fatal, so that the lookups by name below are not made on a reply of another shape.
        ASSERT_EQ(reply.size(), 1u) << name;
        EXPECT_TRUE(reply[name].is_array()) << name;
        EXPECT_FALSE(reply[name].empty()) << name;
    }
    EXPECT_EQ(shipped().cacheVersion().size(), 32u);
}

TEST(DataSetsTest, EveryIdTheGamesTablesNameHasARecord)
{
    std::vector<std::int64_t> ids = {
        // The charge skill, the special items, and the first lessons: the two starting skills, the
        // trained skill with its scroll, the fused totem.
        2100001,
        AssetData::STAMINA_PILL,
        AssetData::RESSURECTION_STONE,
        AssetData::FRIEND_SCROLL,
        2100101,
        2100112,
        2100108,
        1900001,
        2300001};
    for (const auto& [id, row] : EnemyData::DATA()) {
        ids.insert(ids.end(), {row.weapon, row.clothing, row.head});
        ids.insert(ids.end(), row.skill.begin(), row.skill.end());
    }
    for (const auto& [id, row] : NPCData::DATA()) {
        ids.insert(ids.end(), {row.weapon, row.clothing, row.head});
        ids.insert(ids.end(), row.skill.begin(), row.skill.end());
    }
    for (const auto& [league, row] : ArenaData::DATA()) {
        ids.insert(ids.end(), row.treasure.begin(), row.treasure.end());
    }
    for (const auto& row : PaymentData::TREASURE_DATA()) {
        ids.push_back(row.item);
    }
    for (auto id : ids) {
        // The tables may hold 0 in place of an id, and there is no record to look up for it.
        if (id != 0) {
            EXPECT_NE(shipped().asset(id), nullptr) << id;
        }
    }
    const json* flame = shipped().asset(2100108);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ((*flame)["trainable"], 1);
    EXPECT_EQ((*flame)["material"], "1900001");
    EXPECT_LE((*flame)["gold"].get<int>(), 100);
    for (int quest = 1; quest <= 6; ++quest) {
        EXPECT_NE(shipped().quest(quest), nullptr) << quest;
    }
    // Part movies are named by the gear's own number.
    EXPECT_EQ((*shipped().asset(1310001))["swf"], "wpn_10001");
    // The number in the movie name is the id without its first two digits: 1530050 gives 30050.
    EXPECT_EQ((*shipped().asset(1530050))["swf"], "head_30050");
}

TEST(DataSetsTest, TreasureBoxesCostWhatTheShopShows)
{
    const json& boxes = shipped().treasure()["boxes"];
    for (const auto& row : PaymentData::TREASURE_DATA()) {
        // Only rows of type draw have a box to compare with.
        if (row.type != "draw") {
            continue;
        }
        // Fatal because the next line indexes a const object, which is undefined for a missing
        // key.
        ASSERT_TRUE(boxes.contains(row.id)) << row.id;
        const json& box = boxes[row.id];
        EXPECT_EQ(JsonRead::intAt(box, "pal"), row.pal) << row.id;
        EXPECT_EQ(JsonRead::intAt(box, "jade"), row.jade) << row.id;
        // The inner read is the fallback: a box that has no ticket field is compared by its item
        // field.
        EXPECT_EQ(JsonRead::intAt(box, "ticket", JsonRead::intAt(box, "item")), row.item) << row.id;
    }
}

TEST(DataSetsTest, QuestFlowsNameUnitsOfTheGamesTablesAndSkillsTheyHave)
{
    for (const auto& quest : shipped().quests()) {
        const json& steps = (*shipped().flow(quest["id"]))["steps"];
        for (const auto& step : steps) {
            for (const auto& spawn : JsonRead::arrayAt(step, "enemies")) {
                if (!spawn.contains("id")) {
                    continue; // drawn from the pool, whose entries are checked as a step of their own
                }
                int id = static_cast<int>(JsonRead::intAt(spawn, "id"));
                // Null stands for an id that the table lacks, and the fatal check below ends the
                // test before the row is used.
                const auto* row = EnemyData::DATA().count(id) ? &EnemyData::DATA().at(id) : nullptr;
                ASSERT_NE(row, nullptr) << quest["id"] << " enemy " << id;
                if (!spawn.contains("ai")) {
                    continue;
                }
                for (const auto& [band, rule] : spawn["ai"].items()) {
                    // The rule lists positions in the enemy's own skill list, not skill ids. With
                    // three skills only 0, 1 and 2 are valid, hence the strict comparison.
                    for (const auto& position : rule["skill"]) {
                        EXPECT_LT(position.get<std::size_t>(), row->skill.size())
                            << quest["id"] << " " << band;
                    }
                }
            }
            for (const auto& spawn : JsonRead::arrayAt(step, "npc")) {
                EXPECT_TRUE(NPCData::DATA().count(JsonRead::intAt(spawn, "id"))) << quest["id"];
            }
            for (const auto& spawn : JsonRead::arrayAt(step, "map")) {
                // A map entry may leave out its id and draw from a pool; the loader refuses one
                // that has neither.
                if (spawn.contains("id")) {
                    EXPECT_TRUE(TrapData::DATA().count(JsonRead::intAt(spawn, "id"))) << quest["id"];
                }
            }
            // Type 1 is a dialog, where npc is a single id and not a list of spawns, so the loop
            // above does not cover it.
            if (step["type"] == 1) {
                EXPECT_TRUE(NPCData::DATA().count(step["npc"].get<int>())) << quest["id"];
            }
        }
    }
}

TEST(DataSetsTest, TheFirstQuestsBattleLeavesAFoeWithinTheLessonSkillsReachOfTheLessonCell)
{
    // The lesson walks the hero to (4, 3) and asks for the melee skill: without a foe in reach
    // every skill stays dimmed and the lesson cannot go on.
    constexpr int lessonX = 4, lessonY = 3, lessonSkill = 2100112;
    const json* skill = shipped().asset(lessonSkill);
    ASSERT_NE(skill, nullptr);
    const auto reach = JsonRead::intAt(*skill, "distance");
    bool inReach = false;
    for (const auto& step : (*shipped().flow(2))["steps"]) {
        for (const auto& spawn : JsonRead::arrayAt(step, "enemies")) {
            // Distance is counted in steps along the two axes: a foe at (5, 4) is 1 + 1 = 2 away
            // from (4, 3), and counts as near when the skill's distance is at least 2.
            const auto away = std::abs(JsonRead::intAt(spawn, "x") - lessonX) +
                              std::abs(JsonRead::intAt(spawn, "y") - lessonY);
            inReach = inReach || away <= reach;
        }
    }
    EXPECT_TRUE(inReach);
}

TEST(DataSetsTest, EveryQuestTypeHasAFlowWithADialogACutSceneAndOneOrTwoBattles)
{
    std::set<std::int64_t> typesCovered;
    for (const auto& quest : shipped().quests()) {
        std::int64_t id = quest["id"];
        const json* flow = shipped().flow(id);
        // Fatal, because the flow is dereferenced just below.
        ASSERT_NE(flow, nullptr) << id;
        int dialogs = 0, cuts = 0, battles = 0;
        for (const auto& step : (*flow)["steps"]) {
            int type = step["type"];
            // A comparison adds 1 when true and 0 when false, so each line counts the steps of one
            // type.
            dialogs += type == 1;
            cuts += type == 3;
            battles += type == 2;
        }
        EXPECT_GE(dialogs, 1) << id;
        EXPECT_EQ(cuts, 1) << id;
        EXPECT_TRUE(battles == 1 || battles == 2) << id;
        typesCovered.insert(quest["type"].get<std::int64_t>());
        for (auto treasure : JsonRead::intList(quest["treasure"])) {
            EXPECT_NE(shipped().asset(treasure), nullptr) << id;
        }
    }
    // Compares whole sets, so both a type without a quest and a quest of an unlisted type fail.
    EXPECT_EQ(typesCovered, (std::set<std::int64_t>{1, 3, 4, 5}));
}

TEST(DataSetsTest, BrokenDataIsRefusedNamingWhatIsWrong)
{
    struct Case
    {
        const char* file;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Each message is only a part of the full text. Those with a record number rely on the order
    // of the shipped files: 1310001 must stay the first item and 1 the first quest.
    const Case cases[] = {
        {"items.json", [](json& d) { d["items"][0].erase("swf"); },
         "items record 1310001 lacks the field >> swf"},
        {"skills.json", [](json& d) { d["skills"][3].erase("cooldown"); }, "lacks the field >> cooldown"},
        {"quests.json", [](json& d) { d["quests"][0].erase("treasure"); },
         "quests record 1 lacks the field >> treasure"},
        {"guardians.json", [](json& d) { d["guardians"][0]["id"] = 1310001; },
         "id of the wrong kind for its set"},
        {"items.json", [](json& d) { d["items"].push_back(d["items"][0]); }, "two records share the id"},
        {"flows.json", [](json& d) { d["flows"]["2"]["steps"][1]["enemies"][0]["id"] = 10089; },
         "bad enemies entry"},
        {"flows.json", [](json& d) { d["flows"]["2"]["steps"][1]["map"].push_back(json::object()); },
         "map entry without id and no pool"},
        {"flows.json", [](json& d) { d["flows"].erase("2"); }, "quest without a flow >> 2"},
        {"treasure.json", [](json& d) { d["boxes"]["pBox"]["prizes"].push_back(1234567); },
         "without a record"},
        {"starter.json", [](json& d) { d["weapon"] = 1319999; },
         "starter weapon names an id without a record"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so one break cannot hide or cause the next.
        testing_support::TempDir dir;
        auto folder = server_tests::copyData(dir.path(), json::object());
        std::ifstream in(folder / c.file);
        json document = json::parse(in);
        // Closed before the same file is opened again for writing.
        in.close();
        c.breakIt(document);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader reads it.
        std::ofstream(folder / c.file) << document.dump();
        try {
            DataSets::load(folder);
            // Reached only when the loader accepts the broken data. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted >> " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
