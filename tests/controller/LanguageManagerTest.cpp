/*
 * Feeds language lines to the LanguageManager singleton and checks where each text ends up, in the
 * manager's own lookup or in a row of a data table, and what is logged for skipped lines. Manager
 * and tables are shared by the whole process and keep what a parse wrote, so the fixture resets
 * them around a test. The tests call parse directly, except the last, which goes through init and
 * needs a test clock.
 */
#include "controller/LanguageManager.h"
#include "data/ArenaData.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/EffectData.h"
#include "data/EnemyData.h"
#include "data/PaymentData.h"
#include "data/TaskData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "utils/Logger.h"

#include <gtest/gtest.h>

using vk::controller::LanguageManager;
namespace data = vk::data;

class LanguageManagerTest : public ::testing::Test
{
protected:
    LanguageManager& lang = LanguageManager::getInstance();
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        // Parse writes into these tables too, so resetting the manager alone would leave names
        // such as Bandit in place for the next test.
        LanguageManager::getInstance().reset();
        data::EffectData::reset();
        data::EnemyData::reset();
        data::PaymentData::reset();
        data::TaskData::reset();
        data::ArenaData::reset();
        data::AssetData::resetAttributeData();
    }
};

TEST_F(LanguageManagerTest, LinesCommentsBreaksAndMalformedLines)
{
    testing_support::LogCapture log;
    lang.parse("## comment\r\n"
               "hello|Hello\r\n"
               "empty|\n"
               "two|lines\\nhere\n"
               "bad|one|two\n"
               "nobar\n"
               "hello|Again\n");
    EXPECT_EQ(lang.get("hello"), "Again") << "a later line replaces an earlier one";
    EXPECT_EQ(lang.get("empty"), "") << "an empty text is a text, not a missing key";
    EXPECT_EQ(lang.get("two"), "lines\nhere");
    EXPECT_EQ(lang.get("missing"), "missing");
    EXPECT_TRUE(log.contains("init :: skipping line number 5 >> bad|one|two"));
    EXPECT_TRUE(log.contains("init :: skipping line number 6 >> nobar"));
    EXPECT_TRUE(log.contains("init :: skipping line number 8 >> "))
        << "the empty last line after the final line feed";
}

TEST_F(LanguageManagerTest, PlaceholdersTakeArgumentsInOrder)
{
    lang.parse("two|a {0} b {0}\none|x {0}\n");
    EXPECT_EQ(lang.get("two", 5, 9), "a 5 b 9");
    EXPECT_EQ(lang.get("two", 5), "a 5 b {0}");
    lang.parse("hello|{0} meets {0}\n");
    // Names and server texts are shown as they stand: a "{0}" they bring takes no argument.
    EXPECT_EQ(lang.get("one", "{0}!", "y"), "x {0}!");
    // Replacing placeholders by repeated search would put Ren into the {0} just inserted and give
    // "Ren meets {0}"; the search has to go on behind an inserted text.
    EXPECT_EQ(lang.get("hello", "{0}", "Ren"), "{0} meets Ren");
    EXPECT_EQ(lang.get("hello", "<b>land1</b>", "land1"), "<b>land1</b> meets land1");
    EXPECT_EQ(lang.get("absent", 1), "absent");
}

TEST_F(LanguageManagerTest, PrefixedLinesWriteTableTexts)
{
    testing_support::LogCapture log;
    const int firstEffect = data::EffectData::DATA().begin()->first;
    lang.parse("effect" + std::to_string(firstEffect) +
               "|Mighty\n"
               "effect999|Nothing\n"
               "enemy10001|Bandit\n"
               "cname1|Kaito\n"
               "cname2|Rin\n"
               "attr3|Fire\n"
               "treasure-0-name|Golden Box\n"
               "task-0-0-desc|Win a battle\n"
               "arena-0-name|Bronze League\n");
    EXPECT_EQ(data::EffectData::getRow(firstEffect)->name, "Mighty");
    EXPECT_TRUE(log.contains("init :: skipping effect data >> effect999|Nothing"));
    EXPECT_EQ(data::EnemyData::get(10001)->name, "Bandit");
    // ASSERT, since the next line dereferences the list.
    ASSERT_TRUE(lang.DATA().DEFAULT_NAMES);
    EXPECT_EQ(*lang.DATA().DEFAULT_NAMES, (std::vector<std::string>{"Kaito", "Rin"}));
    EXPECT_EQ(data::AssetData::getAttributeData(3).name, "Fire");
    EXPECT_EQ(data::PaymentData::TREASURE_DATA()[0].name, "Golden Box");
    EXPECT_EQ(data::TaskData::DATA()[0][0].desc, "Win a battle");
    EXPECT_EQ(data::ArenaData::get(0)->name, "Bronze League");
    // A cname line goes to the name list and leaves no text under its key.
    EXPECT_FALSE(lang.has("cname1"));
}

TEST_F(LanguageManagerTest, PrefixWordsAloneArePlainTextsAndNumbersStayFixed)
{
    testing_support::LogCapture log;
    const int jadeBefore = data::PaymentData::TREASURE_DATA()[0].jade;
    // The first four keys start like table keys but lack the full shape: attribute has no number
    // after attr, task1 has no dashes. The treasure line has the right shape but names a number
    // field, which is refused and logged.
    lang.parse("attribute|Attribute\n"
               "enemyX|Foe\n"
               "task1|Completed\n"
               "arena3|Arena\n"
               "treasure-0-jade|0\n");
    EXPECT_EQ(lang.get("attribute"), "Attribute");
    EXPECT_EQ(lang.get("enemyX"), "Foe");
    EXPECT_EQ(lang.get("task1"), "Completed");
    EXPECT_EQ(lang.get("arena3"), "Arena");
    EXPECT_EQ(data::PaymentData::TREASURE_DATA()[0].jade, jadeBefore)
        << "a language line never changes a price";
    EXPECT_TRUE(log.contains("treasure data error >> "));
    // Had attribute been read as attr with a number of 0, its text would have replaced this name.
    EXPECT_EQ(data::AssetData::getAttributeData(0).name, "attribute0");
}

TEST_F(LanguageManagerTest, InitReadsTheFileThroughTheLoaderOnALaterFrame)
{
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    const std::string previous = data::Config::STATIC_SERVER;
    data::Config::STATIC_SERVER = dir.path().string() + "/";
    const auto file = dir.write("assets/lang/" + data::Config::LANGUAGE + ".txt", "hello|Hello\n");

    int called = 0;
    lang.init([&] {
        ++called;
        EXPECT_EQ(lang.get("hello"), "Hello") << "parsed before the callback";
    });
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(clock.until([&] { return called == 1; }));

    // A missing file is logged and completes with nothing to read.
    std::filesystem::remove(file);
    // Drops the Hello of the first run; otherwise the fallback to the key below could not show
    // that nothing was read.
    lang.reset();
    lang.init([&] { ++called; });
    ASSERT_TRUE(clock.until([&] { return called == 2; }));
    EXPECT_TRUE(log.contains("init :: cannot read the language file >> ")) << log.text();
    EXPECT_EQ(lang.get("hello"), "hello");
    // Three more frames would reveal a callback that runs twice.
    clock.frames(3);
    EXPECT_EQ(called, 2);
    data::Config::STATIC_SERVER = previous;
}
