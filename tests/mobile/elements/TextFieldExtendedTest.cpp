/*
 * Checks how the extended text field is built and how it counts a number. The look is fixed in the
 * constructor from its arguments and the global language setting, so the tests set the language
 * before they build a field. A count reads its start from the text shown and then moves on the
 * test clock, which each counting test creates before its field.
 */
#include "mobile/elements/TextFieldExtended.h"

#include "data/Config.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using testing_support::TestClock;
using vk::data::Config;
using vk::mobile::elements::TextFieldExtended;

TEST(TextFieldExtendedTest, GameFontCentredAndAShadowOnlyForChinese)
{
    Config::LANGUAGE = Config::LANG_EN;
    TextFieldExtended field(200, 40, "x");
    EXPECT_EQ(field.fontName(), "GameFont");
    EXPECT_EQ(field.fontSize(), 12);
    EXPECT_EQ(field.color(), 0xFFFFFFu);
    EXPECT_EQ(field.hAlign(), plat::HAlign::Center);
    EXPECT_EQ(field.vAlign(), plat::VAlign::Center);
    EXPECT_FALSE(field.dropShadow());

    Config::LANGUAGE = Config::LANG_CN;
    TextFieldExtended chinese(200, 40, "x", "Other", 20, 0xFF0000, true);
    // Set back before the first check, since a failing ASSERT would leave the test with Chinese
    // still set for later ones. The shadow is still there afterwards, so it depends on the
    // language at construction.
    Config::LANGUAGE = Config::LANG_EN;
    EXPECT_EQ(chinese.fontName(), "Other");
    EXPECT_TRUE(chinese.bold());
    ASSERT_TRUE(chinese.dropShadow());
    EXPECT_EQ(chinese.dropShadow()->distance, 1);
    EXPECT_EQ(chinese.dropShadow()->color, 0x000000u);
    EXPECT_EQ(chinese.dropShadow()->blur, 4) << "a soft shadow, not a hard copy";
    EXPECT_EQ(chinese.dropShadow()->strength, 5);
}

TEST(TextFieldExtendedTest, CountRunsTheShownNumberToTheNewValueInOneSecond)
{
    struct Case
    {
        const char* shown;
        int target;
        int start;
        double frame;
    };
    const Case cases[] = {
        {"120", 100, 120, TestClock::FRAME}, // down
        {"", 50, 0, TestClock::FRAME},       // no number counts from 0
        {"abc", 10, 0, TestClock::FRAME},
        {"12.7", 20, 12, TestClock::FRAME}, // cut to an integer
        {"0", 7, 0, 0.3},                   // a last frame past the end still ends exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from '") + c.shown + "' to " + std::to_string(c.target));
        TestClock clock;
        auto field = std::make_shared<TextFieldExtended>(100, 30, c.shown);
        int completions = 0;
        std::string shownAtCompletion;
        field->tweenValue(c.target, [&] {
            ++completions;
            shownAtCompletion = field->text();
        });
        EXPECT_EQ(field->countStart(), c.start);
        clock.run(0.6, c.frame);
        const int midway = std::stoi(field->text());
        EXPECT_GE(midway, std::min(c.start, c.target));
        EXPECT_LE(midway, std::max(c.start, c.target));
        // At the usual frame length the count is linear: from 120 to 100 it shows about 108 after
        // 0.6 s. Frames of 0.3 s are too coarse for this check.
        if (c.frame == TestClock::FRAME) {
            EXPECT_NEAR(midway, c.start + (c.target - c.start) * 0.6, 1.0);
        }
        clock.run(0.6, c.frame);
        EXPECT_EQ(field->text(), std::to_string(c.target));
        // The callback already sees the final text, so a caller may read the field from inside it.
        EXPECT_EQ(shownAtCompletion, std::to_string(c.target));
        EXPECT_EQ(completions, 1);
    }
}

TEST(TextFieldExtendedTest, DisposeStopsACount)
{
    TestClock clock;
    auto field = std::make_shared<TextFieldExtended>(100, 30, "0");
    bool completed = false;
    field->tweenValue(100, [&] { completed = true; });
    clock.run(0.5);
    field->dispose();
    // By now 1.5 s have passed, beyond the second at which the count would have completed.
    clock.run(1.0);
    EXPECT_FALSE(completed);
}
