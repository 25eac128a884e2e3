/*
 * Exercises name-path lookup, tapping through hit-testing and text reading on one small display
 * tree. The tree holds two sibling boxes of the same name, each with a button named "Yes", so a
 * path can match twice and drawing order has to decide. Each test gets a fresh tree, built by the
 * fixture's member initialisers and handed to the stage in SetUp before any lookup. Tap results
 * are checked both by the returned assertion result and by counting the events the buttons
 * trigger.
 */
#include "support/HeadlessStage.h"

#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::HeadlessStage;

namespace {

std::shared_ptr<plat::Sprite> box(plat::Sprite& parent, const std::string& name, double x)
{
    auto sprite = std::make_shared<plat::Sprite>();
    sprite->setName(name);
    sprite->setX(x);
    parent.addChild(sprite);
    return sprite;
}

std::shared_ptr<vk::mobile::elements::ButtonExtended> button(plat::Sprite& parent, const std::string& name,
                                                             const std::string& label)
{
    auto b = std::make_shared<vk::mobile::elements::ButtonExtended>(
        vk::mobile::utils::CommonAssets::textureOr("btn", 120, 40, 0x3070D0), label);
    b->setName(name);
    parent.addChild(b);
    return b;
}

// Members are initialised in declaration order, so each parent must stay declared above its
// children. Declaring lower before upper also makes upper the later sibling, which is the one
// drawn on top.
class HeadlessStageTest : public ::testing::Test
{
protected:
    HeadlessStage headless;
    std::shared_ptr<plat::Sprite> root = std::make_shared<plat::Sprite>();
    std::shared_ptr<plat::Sprite> popups = box(*root, "PopupLayer", 0);
    std::shared_ptr<plat::Sprite> lower = box(*popups, "box", 100);
    std::shared_ptr<plat::Sprite> upper = box(*popups, "box", 400);
    std::shared_ptr<vk::mobile::elements::ButtonExtended> lowerYes = button(*lower, "Yes", "Yes");
    // The extra "row" puts this button one level deeper than lowerYes, and the label "Sure"
    // differs from the name, so a test can tell matching by name from reading the label.
    std::shared_ptr<vk::mobile::elements::ButtonExtended> upperYes =
        button(*box(*upper, "row", 0), "Yes", "Sure");

    void SetUp() override { headless.setRoot(root); }
};

TEST_F(HeadlessStageTest, NamePathsFindTheObjectDrawnOnTop)
{
    EXPECT_EQ(headless.find("PopupLayer/**/Yes"), upperYes.get());
    EXPECT_EQ(headless.findAll("PopupLayer/**/Yes"),
              (std::vector<plat::DisplayObject*>{lowerYes.get(), upperYes.get()}));
    // A single star stands for exactly one level: it matches PopupLayer/box/Yes but not
    // PopupLayer/box/row/Yes, while the double star above matches both.
    EXPECT_EQ(headless.findAll("PopupLayer/*/Yes"), (std::vector<plat::DisplayObject*>{lowerYes.get()}));
    EXPECT_EQ(headless.find("**/row/Yes"), upperYes.get());
    EXPECT_EQ(headless.find("PopupLayer/box"), upper.get());
    EXPECT_EQ(headless.find("PopupLayer/No"), nullptr);
    EXPECT_EQ(headless.find(""), nullptr);
    EXPECT_EQ(headless.pathOf(upperYes.get()), "PopupLayer/box/row/Yes");
    EXPECT_EQ(headless.text("PopupLayer/**/Yes"), "Sure");
}

TEST_F(HeadlessStageTest, ATapGoesThroughHitTestingAndFailsWhenSomethingElseIsHit)
{
    int lowerPresses = 0;
    int upperPresses = 0;
    lowerYes->addEventListener(plat::Event::TRIGGERED, [&](plat::Event&) { ++lowerPresses; });
    upperYes->addEventListener(plat::Event::TRIGGERED, [&](plat::Event&) { ++upperPresses; });

    EXPECT_TRUE(headless.answerPopup("Yes"));
    EXPECT_EQ(upperPresses, 1);

    // The cover spans x 400 to 600 and is added last, so it lies over the upper button, which
    // starts at x 400.
    auto cover = std::make_shared<plat::Quad>(200, 100);
    cover->setName("cover");
    cover->setX(400);
    popups->addChild(cover);
    testing::AssertionResult covered = headless.tap("PopupLayer/**/Yes");
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("hit PopupLayer/cover first"), std::string::npos)
        << covered.message();
    EXPECT_EQ(upperPresses, 1) << "a failed tap touches nothing";

    lowerYes->setTouchable(false);
    EXPECT_FALSE(headless.tap(*lowerYes));
    lowerYes->setTouchable(true);
    // Hiding the parent box is enough to make the button's tap fail, though the button itself
    // stays visible.
    lower->setVisible(false);
    EXPECT_FALSE(headless.tap(*lowerYes));
    lower->setVisible(true);
    EXPECT_TRUE(headless.tap(*lowerYes));
    EXPECT_EQ(lowerPresses, 1);

    plat::Sprite offStage;
    EXPECT_FALSE(headless.tap(offStage));
    EXPECT_FALSE(headless.tap("PopupLayer/Nothing"));
}

TEST_F(HeadlessStageTest, TextReadsFieldsAndComplainsAboutAnythingElse)
{
    auto field = std::make_shared<plat::TextField>(100, 20, "hello");
    field->setName("txt");
    upper->addChild(field);
    EXPECT_EQ(headless.text("**/txt"), "hello");
    // A plain sprite has no text to return, so the call reports a non-fatal test failure, which
    // the macro catches and matches.
    EXPECT_NONFATAL_FAILURE(headless.text("PopupLayer/box"), "no text field or button");
    headless.render();
    EXPECT_GT(headless.renderer().quadCount(), 0u);
}

} // namespace
