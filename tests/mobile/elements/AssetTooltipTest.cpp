// The asset tooltip seen from the icons: a touch that begins on an AssetIcon or IconFactory shows
// the tooltip of that icon once, at its stage position, with its record, unless its tooltip is off.
#include "IconFixture.h"

#include "controller/EventManager.h"
#include "controller/Popup.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "view/IPopupView.h"

using icon_test::IconFixture;
using nlohmann::json;
using vk::controller::EventManager;
using vk::mobile::elements::AssetIcon;
using vk::mobile::elements::IconFactory;

namespace {

// Records popup calls instead of drawing them. showTooltip appends its arguments in call order and
// hideTooltip only counts, so a test can check both how often and with what a tooltip was asked
// for. The remaining overrides are empty, so their answer and choice callbacks are never run.
struct TooltipView : vk::view::IPopupView
{
    struct Shown
    {
        int id;
        double x, y;
        const vk::controller::character::CharacterCore* stats;
        // A copy of the record taken at the call, so later changes to the icon's data cannot alter
        // what was noted.
        json src;
    };
    std::vector<Shown> shown;
    int hidden = 0;

    void showTooltip(int id, double x, double y, const vk::controller::character::CharacterCore* stats,
                     const json& src) override
    {
        shown.push_back({id, x, y, stats, src});
    }
    void hideTooltip() override { ++hidden; }
    void showMessage(const std::vector<std::string>&, Answer, const json&) override {}
    void showLockMessage(const std::string&) override {}
    void closeLockMessage() override {}
    void showConfirm(const std::string&, Choice) override {}
    void showJadeConfirm(const std::string&, unsigned, Choice) override {}
    void showInfo(const std::string&) override {}
    void showConnecting() override {}
    void closeConnecting() override {}
    void showReward(const json&, Answer) override {}
    void showMergeAccount(const json&, const json&, Choice) override {}
    void showHelp(const json&, Answer) override {}
    void playStoryEvent(std::function<void()>) override {}
};

class AssetTooltipTest : public IconFixture
{
protected:
    std::shared_ptr<TooltipView> view = std::make_shared<TooltipView>();
    std::shared_ptr<plat::Sprite> screen = std::make_shared<plat::Sprite>();

    void SetUp() override
    {
        IconFixture::SetUp();
        vk::controller::Popup::getInstance().setView(view);
        // The offset makes stage and local positions differ: an icon at (100, 50) on this screen
        // stands at (300, 150) on the stage, so a tooltip given local coordinates would fail the
        // checks.
        screen->setX(200);
        screen->setY(100);
        // Covers stage x 200 to 800 and y 100 to 500, which gives touches beside an icon something
        // of the screen to land on.
        screen->addChild(std::make_shared<plat::Quad>(600, 400, 0x202020));
        // The screen's own handler hands every touch to the tooltip first, as screens do.
        screen->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) {
            EventManager::getInstance().assetTooltip(e, screen.get());
        });
        root->addChild(screen);
    }
    void TearDown() override
    {
        // The game type is static and outlives the test; without this the web mode set by the
        // hover test would carry over to later tests.
        vk::data::Config::GAME_TYPE = vk::data::Config::GAME_MOBILE;
        IconFixture::TearDown();
    }
};

TEST_F(AssetTooltipTest, ATouchOnAnIconShowsItsTooltipOnceAtItsStagePosition)
{
    auto gold = AssetIcon::create(1100250);
    gold->setX(100);
    gold->setY(50);
    gold->setData({{"note", "mine"}});
    screen->addChild(gold);
    ASSERT_TRUE(headless.tap(*gold));
    // An ASSERT, because the lines below index shown[0].
    ASSERT_EQ(view->shown.size(), 1u) << "the icon's handler and the screen's show one tooltip";
    EXPECT_EQ(view->shown[0].id, 1100250);
    EXPECT_DOUBLE_EQ(view->shown[0].x, 300);
    EXPECT_DOUBLE_EQ(view->shown[0].y, 150);
    EXPECT_EQ(view->shown[0].stats, nullptr) << "outside a battle: the main character's numbers";
    EXPECT_EQ(view->shown[0].src, (json{{"note", "mine"}}));

    // A frame passes between the taps, so the second is a touch of its own.
    clock.frames(1);
    ASSERT_TRUE(headless.tap(*gold));
    EXPECT_EQ(view->shown.size(), 2u) << "the next touch shows it again";

    // The tap must still reach the icon, as its result is asserted, but the count stays at 2.
    gold->setEnableTooltip(false);
    clock.frames(1);
    ASSERT_TRUE(headless.tap(*gold));
    EXPECT_EQ(view->shown.size(), 2u);
    headless.touches().tap(700, 400);
    EXPECT_EQ(view->shown.size(), 2u) << "a touch beside the icons shows nothing";
}

TEST_F(AssetTooltipTest, AnAttributeIconGivesItsRecord)
{
    // No data is set here, so the name and icon expected below come from createAttributeIcon
    // itself.
    auto emblem = IconFactory::createAttributeIcon(2);
    emblem->setX(10);
    screen->addChild(emblem);
    ASSERT_TRUE(headless.tap(*emblem));
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0].id, 2);
    EXPECT_DOUBLE_EQ(view->shown[0].x, 210);
    EXPECT_EQ(view->shown[0].src, (json{{"name", "attribute2"}, {"icon", "icon_attribute2"}}));
}

TEST_F(AssetTooltipTest, OnTheWebAHoverShowsItAndAHoverElsewhereHidesIt)
{
    vk::data::Config::GAME_TYPE = vk::data::Config::GAME_WEB;
    auto icon = AssetIcon::create(3);
    screen->addChild(icon);
    headless.touches().hover(240, 140);
    EXPECT_EQ(view->shown.size(), 1u);
    // Local (500, 350): still on the screen's quad but off the icon at its origin. The number of
    // hides is left open; what counts is that no second tooltip is shown.
    headless.touches().hover(700, 450);
    EXPECT_GE(view->hidden, 1);
    EXPECT_EQ(view->shown.size(), 1u);
}

} // namespace
