// The floating texts of one unit: alternating sides, the path's ends, the late start of a delayed
// text, the fade in the second second and the end at two seconds.
#include "mobile/elements/CombatText.h"

#include "platform/display/TextField.h"
#include "support/TestClock.h"
#include "utils/NumberUtil.h"

#include <gtest/gtest.h>

using testing_support::TestClock;
using vk::mobile::elements::CombatText;
using vk::utils::NumberUtil;

namespace {

// The cast to a reference throws when the child is not a sprite, so a wrong child fails the test
// at once. The result owns nothing and holds only while the text is still on the display list.
plat::Sprite& textAt(const CombatText& texts, int index)
{
    return dynamic_cast<plat::Sprite&>(*texts.getChildAt(index));
}

plat::TextField& fieldOf(const plat::Sprite& text)
{
    return dynamic_cast<plat::TextField&>(*text.getChildAt(0));
}

} // namespace

TEST(CombatTextTest, TextsGoRightThenLeftRiseAndFallBackAndFadeInTheirSecondSecond)
{
    TestClock clock;
    // The source of random numbers returns 0 for as long as this named guard lives, which pins
    // both random amounts to their lowest values for the whole test.
    NumberUtil::LockGuard lowest([] { return 0.0; }); // drift 10, rise 40
    CombatText texts;
    texts.show("-25");
    texts.show("Poison", 0x9933FF);
    ASSERT_EQ(texts.numChildren(), 2);
    plat::Sprite& right = textAt(texts, 0);
    plat::Sprite& left = textAt(texts, 1);
    EXPECT_EQ(fieldOf(right).hAlign(), plat::HAlign::Left);
    EXPECT_EQ(fieldOf(right).x(), 0);
    EXPECT_EQ(fieldOf(right).color(), CombatText::RED);
    EXPECT_EQ(fieldOf(left).hAlign(), plat::HAlign::Right);
    EXPECT_EQ(fieldOf(left).x(), -CombatText::FIELD_WIDTH);
    EXPECT_EQ(fieldOf(left).color(), 0x9933FFu);
    // Two texts have flipped the side twice, so it now stands at the left one's sign.
    EXPECT_EQ(texts.tweenSide(), -1);

    clock.run(0.2);
    EXPECT_GT(right.x(), 0);
    EXPECT_LT(left.x(), 0);
    EXPECT_LT(right.y(), -20) << "on its way up";
    EXPECT_EQ(right.alpha(), 1);
    clock.run(1.3);
    EXPECT_NEAR(right.alpha(), 0.5, 0.05) << "half faded at 1.5 s";
    clock.run(0.48);
    EXPECT_NEAR(right.y(), CombatText::END_Y, 1.5) << "back below its start";
    // The runs add up to 0.2 + 1.3 + 0.48 + 0.05 = 2.03 s. The two text references may dangle from
    // here on, so only the count is read.
    clock.run(0.05);
    EXPECT_EQ(texts.numChildren(), 0) << "both gone at two seconds";
}

TEST(CombatTextTest, ADelayedTextWaitsInvisibleThenLivesTwoSeconds)
{
    TestClock clock;
    CombatText texts;
    texts.show("Stun", CombatText::RED, 0.4);
    clock.run(0.38);
    EXPECT_EQ(texts.numChildren(), 0) << "nothing shows during the delay";
    clock.run(0.05);
    EXPECT_EQ(texts.numChildren(), 1);
    // The clock stands at 0.38 + 0.05 + 1.95 = 2.38 s, just short of the 0.4 s delay plus two
    // seconds of life.
    clock.run(1.95);
    EXPECT_EQ(texts.numChildren(), 1);
    clock.run(0.05);
    EXPECT_EQ(texts.numChildren(), 0) << "gone at 2.4 s";

    // Disposed while a text floats and another waits: nothing is left running.
    texts.show("a");
    texts.show("b", CombatText::RED, 1);
    texts.dispose();
    // Three seconds cover the longer case, one second of delay and two of life, so a surviving
    // tween would have had time to act.
    clock.run(3);
    EXPECT_EQ(texts.numChildren(), 0);
}
