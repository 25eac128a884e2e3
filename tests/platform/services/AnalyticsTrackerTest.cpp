// Analytics hits as JSON lines: fields carried by every hit, events with and without a label,
// text that is not valid JSON text, and a file that cannot be written.
#include "platform/services/AnalyticsTracker.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

using plat::AnalyticsTracker;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Writes hits through an AnalyticsTracker and reads the file back to check each record. readLines
// parses line by line, and a line that is not complete JSON throws, so the test fails even before
// its own checks. Hits are expected in the order they were tracked, which lets the tests address
// them by index.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(TempDir::read(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line)); // every line is one whole JSON record
    }
    return lines;
}

} // namespace

TEST(AnalyticsTrackerTest, AppendsScreenViewsAndEventsWithTheFields)
{
    TempDir storage;
    const auto file = storage / "1.0.0" / "analytics.jsonl";
    {
        // The block ends this tracker before another one opens the same file, as two runs of the
        // program would.
        AnalyticsTracker tracker(file, "TS-PROPERTY-1");
        tracker.setField("&aid", "com.korvane.tessaroc");
        tracker.setField("&av", "1.0.0");
        tracker.trackScreen("LandingScene");
        tracker.setField("&uid", "4021");
        tracker.trackScreen("MainScene");
        tracker.trackEvent("GameAction", "Quest", "QuestStart", 101);
        tracker.trackEvent("GameAction", "Tap");
        // An empty value makes &uid read as empty and leaves the other fields alone.
        tracker.setField("&uid", "");
        EXPECT_EQ(tracker.field("&uid"), "");
        EXPECT_EQ(tracker.field("&aid"), "com.korvane.tessaroc");
    }
    AnalyticsTracker later(file, "TS-PROPERTY-1");
    later.trackScreen("BattleScene"); // a later run appends to the same file

    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["hit"], "screenview");
    EXPECT_EQ(lines[0]["screen"], "LandingScene");
    EXPECT_EQ(lines[0]["property"], "TS-PROPERTY-1");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    // The user id was set after the first hit, so only the hits that follow carry it: a record
    // holds the fields as they were when it was tracked.
    EXPECT_FALSE(lines[0]["fields"].contains("&uid"));
    EXPECT_EQ(lines[1]["fields"],
              (nlohmann::json{{"&aid", "com.korvane.tessaroc"}, {"&av", "1.0.0"}, {"&uid", "4021"}}));

    EXPECT_EQ(lines[2]["hit"], "event");
    EXPECT_EQ(lines[2]["category"], "GameAction");
    EXPECT_EQ(lines[2]["action"], "Quest");
    EXPECT_EQ(lines[2]["label"], "QuestStart");
    EXPECT_EQ(lines[2]["value"], 101);
    // The "Tap" event was given neither label nor value, which is recorded as a null label and a
    // value of 1.
    EXPECT_TRUE(lines[3]["label"].is_null());
    EXPECT_EQ(lines[3]["value"], 1);
    EXPECT_EQ(lines[4]["screen"], "BattleScene");
    // Fields belong to the tracker object, not to the file: the second tracker set none.
    EXPECT_TRUE(lines[4]["fields"].empty());
}

TEST(AnalyticsTrackerTest, AwkwardTextStaysInsideItsLine)
{
    TempDir storage;
    AnalyticsTracker tracker(storage / "analytics.jsonl", "P");
    // A raw line break here would split the record in two, so it has to be escaped; the count of
    // two lines below checks that.
    tracker.trackScreen("Two\nlines \"quoted\" {\"hit\":\"forged\"}");
    // The bytes FF and FE never occur in valid UTF-8. The label is built with its length of 4,
    // because without it the string would end at the leading NUL.
    tracker.trackEvent("GameAction", std::string("bad \xff\xfe utf8"), std::string("\0nul", 4));
    auto lines = readLines(storage / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["screen"], "Two\nlines \"quoted\" {\"hit\":\"forged\"}");
    // Only the valid start is compared, which leaves open what stands in for the bad bytes.
    EXPECT_EQ(lines[1]["action"].get<std::string>().substr(0, 4), "bad ");
    EXPECT_EQ(lines[1]["label"], std::string("\0nul", 4));
}

TEST(AnalyticsTrackerTest, AnUnwritableFileCostsOneErrorLineAndNothingElse)
{
    TempDir storage;
    // Opening a folder for writing fails, so both hits below are lost, yet only one log line may
    // result.
    std::filesystem::create_directories(storage / "taken");
    LogCapture log;
    AnalyticsTracker tracker(storage / "taken", "P"); // a folder stands where the file should be
    tracker.trackScreen("MainScene");
    tracker.trackEvent("GameAction", "Quest", "QuestEnd", 3);
    EXPECT_EQ(log.count("cannot write hits"), 1u) << log.text();
}
