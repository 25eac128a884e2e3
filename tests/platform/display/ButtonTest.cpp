// Buttons: pressed look, "triggered" only for a touch that ends on the button, and a disabled
// button that still takes touches but triggers nothing.
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Four bytes of 255 per pixel give opaque white.
std::shared_ptr<Texture> solid(int w, int h)
{
    return Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// Puts a 100 by 40 button at (100, 100), so it covers x from 100 to 200 and y from 100 to 140. The
// counters listen on the stage, not on the button, and so see only what bubbles up. The stage is
// declared before the touch processor because the processor is built from it.
struct Fixture
{
    testing_support::TestClock clock;
    Stage stage;
    TouchProcessor touches{stage};
    std::shared_ptr<Button> button = std::make_shared<Button>(solid(100, 40), "OK");
    int triggered = 0;
    int stageTouches = 0;

    Fixture()
    {
        button->setX(100);
        button->setY(100);
        stage.addChild(button);
        stage.addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
        stage.addEventListener(TouchEvent::TOUCH, [this](Event&) { ++stageTouches; });
    }
};

} // namespace

TEST(ButtonTest, ShrinksAboutItsCentreWhilePressedAndTriggersOnRelease)
{
    Fixture f;
    f.touches.began(1, 150, 120);
    EXPECT_TRUE(f.button->isDown());
    // The touch at (150, 120) is the button's centre. At nine tenths of its size the button
    // measures 90 by 36, and half of the lost 10 and 4 goes to each side: x is 100 + 5 and y is
    // 100 + 2.
    Rectangle pressed = f.button->getBounds(&f.stage);
    EXPECT_NEAR(pressed.width, 90, 1e-9);
    EXPECT_NEAR(pressed.x, 105, 1e-9);
    EXPECT_NEAR(pressed.y, 102, 1e-9);
    f.touches.ended(1, 150, 120);
    EXPECT_FALSE(f.button->isDown());
    EXPECT_EQ(f.button->getBounds(&f.stage), Rectangle(100, 100, 100, 40));
    EXPECT_EQ(f.triggered, 1); // bubbled up to the stage
}

TEST(ButtonTest, UsesTheDownTextureWhenItHasOne)
{
    Fixture f;
    f.button->setDownState(solid(80, 30));
    f.touches.began(1, 150, 120);
    // The first child of the button is a sprite with the contents, and the first child of that
    // sprite is the background image.
    auto contents = std::dynamic_pointer_cast<Sprite>(f.button->getChildAt(0));
    ASSERT_NE(contents, nullptr);
    auto body = std::dynamic_pointer_cast<Image>(contents->getChildAt(0));
    EXPECT_EQ(body->texture(), f.button->downState());
    // The image takes the size of the down texture, 80, and is not stretched to the 100 of the
    // normal one.
    EXPECT_DOUBLE_EQ(body->width(), 80);
    EXPECT_DOUBLE_EQ(contents->scaleX(), 1.0); // no shrinking with a down texture
    f.touches.ended(1, 150, 120);
    EXPECT_EQ(f.triggered, 1);
}

TEST(ButtonTest, DraggingFarAwayCancelsTheTap)
{
    Fixture f;
    f.touches.began(1, 150, 120);
    // This point lies 300 to the right of the button and 360 below it, so the press is given up
    // during the move. The release out there then triggers nothing.
    f.touches.moved(1, 500, 500);
    EXPECT_FALSE(f.button->isDown());
    f.touches.ended(1, 500, 500);
    EXPECT_EQ(f.triggered, 0);

    f.touches.began(1, 150, 120); // off and back on again still counts
    f.touches.moved(1, 500, 500);
    f.touches.moved(1, 160, 120);
    f.touches.ended(1, 160, 120);
    EXPECT_EQ(f.triggered, 1);
}

TEST(ButtonTest, DisabledButtonIsDimmedAndSilentButStillTouched)
{
    Fixture f;
    f.button->setEnabled(false);
    ASSERT_NE(f.button->label(), nullptr);
    // The contents are dimmed, not the button object, so the alpha is read from the first child.
    EXPECT_DOUBLE_EQ(f.button->getChildAt(0)->alpha(), Button::DISABLED_ALPHA);
    f.touches.tap(150, 120);
    EXPECT_EQ(f.triggered, 0);
    EXPECT_EQ(f.stageTouches, 2); // began and ended reached the screen, which can say "forbidden"
    f.button->setEnabled(true);
    f.touches.tap(150, 120);
    // Enabling the button again is enough to make the same tap count.
    EXPECT_EQ(f.triggered, 1);
}

TEST(ButtonTest, TouchedObjectsGrandparentIsTheButtonEvenOnTheLabel)
{
    Fixture f;
    // The label lies on top here but takes no touches, so the hit falls through to the image below
    // it. Code that looks for the button two levels above a touched object depends on this
    // nesting.
    DisplayObject* hit = f.stage.hitTest({150, 120}); // the label's middle
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(hit->parent(), nullptr);
    EXPECT_EQ(hit->parent()->parent(), f.button.get());
}

TEST(ButtonTest, LabelTakesItsBoxAndStyle)
{
    Fixture f;
    // The corner of the box becomes the label's own position, hence y = 10. The label's box
    // therefore starts at 0, 0 and keeps only the size of 100 by 25.
    f.button->setTextBounds(Rectangle(0, 10, 100, 25));
    f.button->setFontSize(20);
    f.button->setFontBold(true);
    f.button->setTextVAlign(VAlign::Bottom);
    const auto& label = f.button->label();
    EXPECT_EQ(label->text(), "OK");
    EXPECT_EQ(label->boxBounds(), Rectangle(0, 0, 100, 25));
    EXPECT_DOUBLE_EQ(label->y(), 10);
    EXPECT_TRUE(label->bold());
    EXPECT_EQ(label->vAlign(), VAlign::Bottom);
    EXPECT_FALSE(label->touchable());
}
