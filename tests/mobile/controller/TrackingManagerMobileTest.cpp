// The analytics tracker: the fields every hit carries, screen views and game events, read back
// from the hits file; and a device without the service.
#include "mobile/controller/TrackingManagerMobile.h"

#include "data/Config.h"
#include "data/TrackData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;
using vk::data::Config;
using vk::data::TrackData;
using vk::mobile::controller::TrackingManagerMobile;

namespace {

// Expects one complete JSON document per line. A blank or malformed line makes json::parse throw,
// which fails the calling test, while a file that can't be opened gives an empty vector because
// the first getline fails.
std::vector<json> readHits(const std::filesystem::path& file)
{
    std::vector<json> hits;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        hits.push_back(json::parse(line));
    }
    return hits;
}

// Config's fields are static and outlive a test, so SetUp fills them before the body builds a
// tracker and TearDown empties them for whichever test runs next. The log member exists before the
// body starts, so it also catches what the tracker's constructor writes.
class TrackingManagerMobileTest : public ::testing::Test
{
protected:
    TempDir storage;
    LogCapture log;

    void SetUp() override
    {
        Config::APP_ID = "korvane.tessaroc";
        Config::APP_NAME = "Tessaroc";
        Config::VERSION = "1.4.2";
    }
    void TearDown() override
    {
        Config::APP_ID.clear();
        Config::APP_NAME.clear();
        Config::VERSION.clear();
    }
};

} // namespace

TEST_F(TrackingManagerMobileTest, HitsCarryTheAppFieldsAndThePlayerOnceNamed)
{
    const auto file = TrackingManagerMobile::hitsFile(storage.path(), Config::VERSION);
    EXPECT_EQ(file, storage.path() / "1.4.2" / "analytics.jsonl") << "inside the folder the clean-up keeps";
    TrackingManagerMobile tracker({file, "TS-TEST-9"});
    EXPECT_TRUE(log.contains("Referrer >> "));

    tracker.trackScreen("LandingScene");
    tracker.setUserId("42");
    tracker.trackScreen("MainScene");
    tracker.trackAction(TrackData::ACTION_QUEST, std::string(TrackData::ACTION_QUEST_START), 1001);
    tracker.trackAction("Shop");

    // Five calls leave four lines, because setUserId writes no hit and changes just the ones after
    // it. The tracker is still alive here, so hits must reach the file without waiting for its
    // destruction.
    const std::vector<json> hits = readHits(file);
    ASSERT_EQ(hits.size(), 4u);
    // The field sets are compared as whole objects, so an extra key fails as surely as a missing
    // one. That is how the first hit proves it has no "&uid".
    const json appFields = {{"&aid", "korvane.tessaroc"}, {"&an", "Tessaroc"}, {"&av", "1.4.2"}};
    json playerFields = appFields;
    playerFields["&uid"] = "42";

    EXPECT_EQ(hits[0]["hit"], "screenview");
    EXPECT_EQ(hits[0]["screen"], "LandingScene");
    EXPECT_EQ(hits[0]["fields"], appFields) << "no player before setUserId";
    EXPECT_EQ(hits[0]["property"], "TS-TEST-9");
    EXPECT_EQ(hits[1]["screen"], "MainScene");
    EXPECT_EQ(hits[1]["fields"], playerFields);

    EXPECT_EQ(hits[2]["hit"], "event");
    EXPECT_EQ(hits[2]["category"], "GameAction");
    EXPECT_EQ(hits[2]["action"], "Quest");
    EXPECT_EQ(hits[2]["label"], "QuestStart");
    EXPECT_EQ(hits[2]["value"], 1001);
    EXPECT_EQ(hits[2]["fields"], playerFields);
    EXPECT_TRUE(hits[3]["label"].is_null()) << "no label by default";
    EXPECT_EQ(hits[3]["value"], 1);
}

TEST_F(TrackingManagerMobileTest, WithoutTheServiceEveryOperationDoesNothing)
{
    const auto file = storage / "hits.jsonl";
    // The third value, false, stands for a device without the service. The calls below must then
    // cope with a null tracker().
    TrackingManagerMobile tracker({file, "TS-TEST-9", false});
    EXPECT_EQ(tracker.tracker(), nullptr);
    EXPECT_TRUE(log.contains("not supported"));
    tracker.setUserId("42");
    tracker.trackScreen("MainScene");
    tracker.trackAction("Quest", std::string("QuestEnd"), 7);
    // Checking for the file itself is stricter than counting hits: not even an empty file may be
    // created.
    EXPECT_FALSE(std::filesystem::exists(file));
}
