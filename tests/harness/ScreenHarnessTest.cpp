// The screen harness plays a screen the way a player does: its taps must land through hit-testing
// (a covering mask, an untouchable control and a typo in a path each fail, saying why), drags
// move over several frames, popups are answered once they came in, states are read through the
// parents, the sounds the game plays are heard, and names the asset lists lack are caught.
#include "support/ScreenHarness.h"

#include "controller/GameManager.h"
#include "controller/Popup.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/GameStage.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "support/LogCapture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::ScreenHarness;
using vk::mobile::elements::ButtonExtended;
using vk::mobile::utils::CommonAssets;

namespace {

// A panel the way screens are made: a layout of buttons on "PanelLayer"; a tap that ends on a
// disabled button is refused with "forbid", an enabled one's press plays "select".
struct FakePanel
{
    std::shared_ptr<plat::Sprite> panel = std::make_shared<plat::Sprite>();
    std::shared_ptr<plat::Sprite> ui = std::make_shared<plat::Sprite>();
    std::vector<std::string> pressed;

    // Both listeners capture this, so the panel object must stay at one address while events can
    // still reach them. They sit on the panel, not on the buttons, and so serve buttons added
    // later too.
    explicit FakePanel(vk::mobile::view::GameStage& root)
    {
        panel->setName("GearPanel");
        ui->setName("ui");
        panel->addChild(ui);
        root.addToLayer("PanelLayer", panel);
        panel->addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) {
            const plat::TouchEvent* touch = plat::TouchEvent::from(e);
            for (const plat::Touch& t : touch->getTouches(panel.get(), plat::TouchPhase::Ended)) {
                plat::Button* button = nullptr;
                // The touch may land on a child of the button, so the walk climbs from the target
                // to the nearest Button. If the target is gone or no ancestor is a button, nothing
                // plays.
                for (auto* o = t.target.lock().get(); o && !button; o = o->parent()) {
                    button = dynamic_cast<plat::Button*>(o);
                }
                if (button && !button->enabled()) {
                    play("forbid");
                }
            }
        });
        panel->addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) {
            // The event's target is the button that triggered it, even though the listener is on
            // the panel, so names are collected in press order.
            pressed.push_back(dynamic_cast<plat::DisplayObject*>(e.target())->name());
            play("select");
        });
    }

    // The name doubles as the label, which is why reading the text of btnHelp later gives
    // "btnHelp".
    std::shared_ptr<ButtonExtended> button(const std::string& name, double x, double y)
    {
        auto b = std::make_shared<ButtonExtended>(CommonAssets::textureOr("btn", 120, 40, 0x3070D0), name);
        b->setName(name);
        b->setX(x);
        b->setY(y);
        ui->addChild(b);
        return b;
    }

    // Playing through the GameManager, as the game does, is what lets the harness hear the sound
    // and the sound setting silence it.
    static void play(const std::string& sound)
    {
        vk::controller::GameManager::i()->playSoundEffect(*CommonAssets::get(), sound);
    }
};

class ScreenHarnessTest : public ::testing::Test
{
protected:
    // Must stay declared before gear, whose constructor attaches its panel to this harness's game
    // stage.
    ScreenHarness screen{{.checkAssets = false}};
    FakePanel gear{screen.gameStage()};
};

TEST_F(ScreenHarnessTest, ATapUnderAPopupMaskFailsNamingTheMask)
{
    auto close = gear.button("btnClose", 800, 20);
    // The same path is tapped once without a popup, so the later failure can only come from the
    // mask and not from a wrong path.
    ASSERT_TRUE(screen.tap("PanelLayer/GearPanel/**/btnClose"));
    EXPECT_EQ(gear.pressed, (std::vector<std::string>{"btnClose"}));

    vk::controller::Popup::getInstance().confirm("Leave?", nullptr, nullptr);
    testing::AssertionResult covered = screen.tap("PanelLayer/GearPanel/**/btnClose");
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("hit PopupLayer/PopupView/bgmask first"), std::string::npos)
        << covered.message();
    EXPECT_EQ(gear.pressed.size(), 1u) << "a failed tap touches nothing";
}

TEST_F(ScreenHarnessTest, ADisabledButtonIsTappedForTheScreenToRefuseButAnUntouchableOneIsNot)
{
    auto train = gear.button("btnTrain", 100, 100);
    auto sell = gear.button("btnSell", 300, 100);
    train->setEnabled(false);
    EXPECT_FALSE(screen.isEnabled("**/btnTrain"));
    EXPECT_TRUE(screen.isEnabled("**/btnSell"));

    // Disabled is not untouchable: the touch still lands on the button, so the tap succeeds. The
    // button triggers nothing, and the panel's touch listener answers with "forbid".
    EXPECT_TRUE(screen.tap("**/btnTrain"));
    EXPECT_TRUE(gear.pressed.empty()) << "a disabled button triggers nothing";
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"forbid"})) << "the screen heard the touch";

    // An untouchable button drops out of hit-testing. The panel and ui are bare sprites with
    // nothing drawn at that spot, so the touch falls through to the stage itself.
    sell->setTouchable(false);
    EXPECT_FALSE(screen.isTouchable("**/btnSell"));
    testing::AssertionResult through = screen.tap("**/btnSell");
    EXPECT_FALSE(through);
    EXPECT_NE(std::string(through.message()).find("hit (stage) first"), std::string::npos)
        << through.message();

    // The button is touchable again but its parent is not, so the answer is still no, and the
    // message names the ancestor that blocks it.
    sell->setTouchable(true);
    gear.ui->setTouchable(false);
    testing::AssertionResult parent = screen.isTouchable("**/btnSell");
    EXPECT_FALSE(parent);
    EXPECT_NE(std::string(parent.message()).find("through PanelLayer/GearPanel/ui"), std::string::npos)
        << parent.message();
}

TEST_F(ScreenHarnessTest, ATapIsOneTouchWithAFrameBetweenItsBeganAndItsEnd)
{
    auto pad = std::make_shared<plat::Quad>(100, 100);
    pad->setName("pad");
    gear.ui->addChild(pad);
    std::vector<std::pair<plat::TouchPhase, double>> seen;
    pad->addEventListener(plat::TouchEvent::TOUCH, [&](plat::Event& e) {
        if (auto t = plat::TouchEvent::from(e)->getTouch(pad.get())) {
            // The clock reading is kept with each phase so that the gap between the two events can
            // be measured below.
            seen.emplace_back(t->phase, plat::FrameClock::main().elapsed());
        }
    });
    ASSERT_TRUE(screen.tap("**/pad"));
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, plat::TouchPhase::Began);
    EXPECT_EQ(seen[1].first, plat::TouchPhase::Ended);
    EXPECT_NEAR(seen[1].second - seen[0].second, 1.0 / 60.0, 1e-9);
}

TEST_F(ScreenHarnessTest, ADragMovesOverSeveralFramesAndEndsWhereAsked)
{
    // A knob that follows the finger, like a slider's.
    auto knob = std::make_shared<plat::Quad>(40, 40);
    knob->setName("knob");
    knob->setX(200);
    knob->setY(300);
    gear.ui->addChild(knob);
    std::vector<plat::TouchPhase> phases;
    plat::Point last;
    knob->addEventListener(plat::TouchEvent::TOUCH, [&](plat::Event& e) {
        auto t = plat::TouchEvent::from(e)->getTouch(knob.get());
        if (!t) {
            return;
        }
        phases.push_back(t->phase);
        // Movement is taken in the parent's coordinates, the same space as the knob's x and y, so
        // adding it keeps the knob under the finger and each later step still hits it.
        const plat::Point move = t->getMovement(knob->parent());
        knob->setX(knob->x() + move.x);
        knob->setY(knob->y() + move.y);
        last = {t->globalX, t->globalY};
    });
    const double start = plat::FrameClock::main().elapsed();
    // The grab point is the knob's centre, (200 + 20, 300 + 20) = (220, 320). Four steps split the
    // distance (120, -60), and the finger ends at (340, 260).
    ASSERT_TRUE(screen.drag("**/knob", 120, -60, 4));

    using P = plat::TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
    EXPECT_DOUBLE_EQ(last.x, 220 + 120);
    EXPECT_DOUBLE_EQ(last.y, 320 - 60);
    // The knob moved by the whole distance: 200 + 120 = 320 and 300 - 60 = 240.
    EXPECT_DOUBLE_EQ(knob->x(), 320);
    EXPECT_DOUBLE_EQ(knob->y(), 240);
    // Six events with five frames among them make 5/60 of a second.
    EXPECT_NEAR(plat::FrameClock::main().elapsed() - start, 5.0 / 60.0, 1e-9) << "a frame after each step";
}

TEST_F(ScreenHarnessTest, VisibilityAndAlphaAreReadThroughTheParents)
{
    auto icon = std::make_shared<plat::Sprite>();
    icon->setName("AssetIcon_1300001");
    // The picture's name carries the same number as the icon around it, to show that the id search
    // counts the outer widget only.
    auto picture = std::make_shared<plat::Quad>(83, 83);
    picture->setName("icon1300001");
    icon->addChild(picture);
    auto slot = std::make_shared<plat::Sprite>();
    slot->setName("posItem");
    slot->addChild(icon);
    gear.ui->addChild(slot);

    // Alpha multiplies down the tree: 0.5 on ui times 0.4 on the icon gives 0.2, while ownAlpha
    // ignores the parents and stays 0.4.
    gear.ui->setAlpha(0.5);
    icon->setAlpha(0.4);
    EXPECT_TRUE(screen.isVisible("**/posItem/AssetIcon_1300001"));
    EXPECT_DOUBLE_EQ(screen.ownAlpha("**/AssetIcon_1300001"), 0.4);
    EXPECT_DOUBLE_EQ(screen.alpha("**/AssetIcon_1300001"), 0.2);
    EXPECT_EQ(screen.iconId("**/posItem"), 1300001) << "the icon widget inside a placeholder";
    EXPECT_EQ(screen.iconIds("**/posItem"), (std::vector<int>{1300001}))
        << "its picture is not a second icon";

    // The icon's own visible flag is untouched; the panel, three levels up, hides it, and the
    // message must name that ancestor.
    gear.panel->setVisible(false);
    testing::AssertionResult hidden = screen.isVisible("**/AssetIcon_1300001");
    EXPECT_FALSE(hidden);
    EXPECT_NE(std::string(hidden.message()).find("hidden by PanelLayer/GearPanel"), std::string::npos)
        << hidden.message();
    EXPECT_FALSE(screen.tap("**/AssetIcon_1300001"));
}

TEST_F(ScreenHarnessTest, AMissingPathNamesTheNearestOnes)
{
    gear.button("btnClose", 800, 20);
    gear.button("btnHelp", 700, 20);
    // The last name lacks its final letter, so the hint should be the full path of the closest
    // object, with the double star resolved to ui.
    testing::AssertionResult typo = screen.tap("PanelLayer/GearPanel/**/btnClos");
    EXPECT_FALSE(typo);
    EXPECT_NE(std::string(typo.message()).find("nearest: PanelLayer/GearPanel/ui/btnClose"),
              std::string::npos)
        << typo.message();
    // Here the mistake is in the middle of the path. A call that returns a string has no assertion
    // result to carry the reason, so it reports a non-fatal failure instead.
    EXPECT_NONFATAL_FAILURE(screen.text("PanelLayer/GearPnl/**/btnHelp"), "nearest: PanelLayer/GearPanel");
    EXPECT_EQ(screen.text("**/btnHelp"), "btnHelp");
}

TEST(ScreenHarnessSounds, APopupAnswerIsHeardAsSelect)
{
    testing_support::LogCapture log; // the hub has no storage to keep the setting in
    ScreenHarness screen;
    bool yes = false;
    vk::controller::Popup::getInstance().confirm(
        "Sure?", [&] { yes = true; }, nullptr);
    // Opening the popup makes no sound; only the answer does.
    EXPECT_TRUE(screen.sounds().empty());
    ASSERT_TRUE(screen.answer("Yes"));
    EXPECT_TRUE(yes);
    EXPECT_EQ(screen.sounds(), (std::vector<std::string>{"select"}));

    // With sound effects off the player hears nothing, and neither does the log.
    vk::controller::GameManager::i()->changeSetting("SettingSound", 0);
    // The heard sounds pile up, so the earlier "select" must be dropped or the final check for
    // silence would fail.
    screen.clearSounds();
    vk::controller::Popup::getInstance().message("Done.");
    ASSERT_TRUE(screen.answer("OK"));
    EXPECT_TRUE(screen.sounds().empty());
}

TEST(ScreenHarnessAssets, ALookupNoListNamesFailsTheCheck)
{
    ScreenHarness screen;
    CommonAssets::texture("confirm_box"); // the popups' list names it
    EXPECT_TRUE(screen.allAssetsListed());
    CommonAssets::texture("no_such_texture");
    // The failing check also empties the list of noted lookups, so the next check passes although
    // the unlisted name was asked for.
    EXPECT_NONFATAL_FAILURE(screen.expectAllAssetsListed(), "texture no_such_texture");
    EXPECT_TRUE(screen.allAssetsListed()) << "a check starts the noting afresh";
}

TEST(ScreenHarnessTime, StepsAreFramesOfASixtiethOfASecond)
{
    ScreenHarness screen;
    plat::FrameClock& clock = plat::FrameClock::main();
    const double start = clock.elapsed();
    screen.step(3);
    EXPECT_NEAR(clock.elapsed() - start, 3.0 / 60.0, 1e-9);
    // Half a second is 30 frames, which with the first 3 makes 33.
    screen.stepSeconds(0.5);
    EXPECT_NEAR(clock.elapsed() - start, 33.0 / 60.0, 1e-9);
    int calls = 0;
    // The condition is tried before the first step, so five calls cost only four frames.
    EXPECT_TRUE(screen.until([&] { return ++calls == 5; }));
    // A condition that never holds gives up after the limit of 10 frames, bringing the total to 33
    // + 4 + 10 = 47.
    EXPECT_FALSE(screen.until([] { return false; }, 10));
    EXPECT_NEAR(clock.elapsed() - start, (33.0 + 4 + 10) / 60.0, 1e-9);
}

} // namespace
