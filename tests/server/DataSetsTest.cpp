// The shipped static data: complete records, every id the game's own tables name, and quest flows
// the quest runner can play.
#include "DataSets.h"
#include "JsonRead.h"
#include "ServerData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using nlohmann::json;
using server::DataSets;
using server::JsonRead;

namespace {

const DataSets& shipped()
{
    static const DataSets data = DataSets::load(TESSAROC_SERVER_DATA_DIR);
    return data;
}

TEST(DataSetsTest, EachSetRepliesWithItsListUnderItsOwnName)
{
    for (const char* name : DataSets::SET_NAMES) {
        json reply = json::parse(shipped().replyText(name));
        ASSERT_EQ(reply.size(), 1u) << name;
        EXPECT_TRUE(reply[name].is_array()) << name;
        EXPECT_FALSE(reply[name].empty()) << name;
    }
    EXPECT_EQ(shipped().cacheVersion().size(), 32u);
}

TEST(DataSetsTest, EveryIdTheGamesTablesNameHasARecord)
{
    std::vector<std::int64_t> ids = {
        // The charge skill, the special items, the treasure tickets and the arena rewards.
        2100001, 1800006, 1900054, 1900059, 1800003, 1800005, 1900099, 1900100, 1900101, 1900102, 1900103,
        1900104, 1900105,
        // Allies: the title character's gear and skills, the dialog portraits, the summoned grades.
        1310013, 1410017, 1510014, 2100134, 2100135, 1510052, 1510051, 1510044, 1510037, 1510038, 1510039,
        1530041, 1510015, 1510017, 1510045, 1510046, 1510047, 1510048, 1510049, 1530050, 1510066, 1510067,
        1510072, 1510070, 1510071,
        // Enemies told in full, the clan skills and the spirits' head.
        1310016, 1410027, 1510025, 1310001, 1410041, 1410073, 1510053, 1410074, 1510054, 1310044, 1410088,
        1510056, 1310045, 1410089, 1510057, 1310052, 1410095, 1310053, 1410096, 1510055, 2100179, 2100163,
        2100164, 2100165, 2100148, 2100144, 2100152, 2100169, 2100170, 2100171, 2100184, 2100143, 2100141,
        2100151, 2100160, 2100161, 2100162, 2100178, 2100149, 2100150, 2100153, 2100182, 2100166, 2100167,
        2100168, 2100172, 2100177, 2100173, 2100186, 2100212, 2100213, 2100214, 2100215, 2100216, 2100188,
        2100219, 2100221, 2100183, 2100180, 2100231, 2100232, 2100233, 2100234, 2100235,
        // The first lessons: the two starting skills, the trained skill with its scroll, the fused totem.
        2100101, 2100112, 2100108, 1900001, 2300001};
    for (int grade = 0; grade < 10; ++grade) {
        ids.push_back(2100378 + grade * 10000);
    }
    for (auto id : ids) {
        EXPECT_NE(shipped().asset(id), nullptr) << id;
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
    EXPECT_EQ((*shipped().asset(1530050))["swf"], "head_30050");
}

TEST(DataSetsTest, EveryQuestTypeHasAFlowWithADialogACutSceneAndOneOrTwoBattles)
{
    std::set<std::int64_t> typesCovered;
    for (const auto& quest : shipped().quests()) {
        std::int64_t id = quest["id"];
        const json* flow = shipped().flow(id);
        ASSERT_NE(flow, nullptr) << id;
        int dialogs = 0, cuts = 0, battles = 0;
        for (const auto& step : (*flow)["steps"]) {
            int type = step["type"];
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
        testing_support::TempDir dir;
        auto folder = server_tests::copyData(dir.path(), json::object());
        std::ifstream in(folder / c.file);
        json document = json::parse(in);
        in.close();
        c.breakIt(document);
        std::ofstream(folder / c.file) << document.dump();
        try {
            DataSets::load(folder);
            ADD_FAILURE() << "accepted >> " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
