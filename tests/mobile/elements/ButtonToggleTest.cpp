/*
 * Checks a toggle box whose tick and label are child objects looked up by name. The tick is added
 * when the toggle goes on and disposed when it goes off, while the label is made at the first
 * setLable and reused after that.
 */
#include "mobile/elements/ButtonToggle.h"

#include "mobile/elements/TextFieldExtended.h"

#include <gtest/gtest.h>

#include <cmath>

using vk::mobile::elements::ButtonToggle;

TEST(ButtonToggleTest, TheTickExistsExactlyWhileOn)
{
    ButtonToggle toggle;
    EXPECT_FALSE(toggle.isToggle());
    EXPECT_EQ(toggle.getChildByName("toggle_tick"), nullptr);

    toggle.setIsToggle(true);
    toggle.setIsToggle(true);
    auto tick = toggle.getChildByName("toggle_tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(toggle.numChildren(), 2) << "one tick however often it is set";
    EXPECT_EQ(tick->x(), 5);
    EXPECT_EQ(tick->y(), 5);
    EXPECT_DOUBLE_EQ(tick->scaleX(), 0.7);
    EXPECT_FALSE(tick->touchable());

    toggle.toggle();
    EXPECT_FALSE(toggle.isToggle());
    EXPECT_EQ(toggle.getChildByName("toggle_tick"), nullptr);
    // The test's own pointer keeps the removed tick alive for this check.
    EXPECT_TRUE(tick->isDisposed());
    EXPECT_TRUE(ButtonToggle(true).isToggle());
}

TEST(ButtonToggleTest, LabelIsMadeOnceBesideTheBox)
{
    ButtonToggle toggle;
    // Measured before the label is added, since a label child would enlarge the toggle's own size.
    const double boxWidth = toggle.width();
    const double boxHeight = toggle.height();
    toggle.setLable("Music");
    toggle.setLable("Sound");
    ASSERT_NE(toggle.lable(), nullptr);
    EXPECT_EQ(toggle.numChildren(), 2);
    EXPECT_EQ(toggle.getChildByName("lable"), toggle.lable());
    EXPECT_EQ(toggle.lable()->text(), "Sound");
    EXPECT_DOUBLE_EQ(toggle.lable()->x(), boxWidth + 5);
    // Centres a height of 40 on the box: a box 60 high would give y = 10.
    EXPECT_DOUBLE_EQ(toggle.lable()->y(), std::round((boxHeight - 40) / 2));
    EXPECT_EQ(toggle.lable()->fontSize(), 30);
    EXPECT_TRUE(toggle.lable()->autoScale());
    EXPECT_EQ(toggle.lable()->hAlign(), plat::HAlign::Left);
}
