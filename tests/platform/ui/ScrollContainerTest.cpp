// Scroll containers driven by real touches: drags and their clamping, the tap threshold that keeps
// a scroll's release from tapping a button inside, throws on the frame clock, the wheel, clipping
// of drawing and touches to the view, the scroll bar and the layouts.
#include "platform/ui/ScrollContainer.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/WheelEvent.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/ScrollBar.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace plat::ui;
using ui_test::FRAME;

namespace {

// A container of 300 x 300 at (100, 100) holding ten 200 x 100 rows, 0 to 900 down: up to 700 of
// scrolling.
struct ContainerFixture : ui_test::UiFixture
{
    std::shared_ptr<ScrollContainer> container = std::make_shared<ScrollContainer>(300, 300);
    std::vector<std::shared_ptr<Quad>> rows;
    int scrolls = 0;

    ContainerFixture()
    {
        container->setX(100);
        container->setY(100);
        for (int i = 0; i < 10; ++i) {
            rows.push_back(std::make_shared<Quad>(200, 100, 0x202020 + i));
            container->addItem(rows.back());
        }
        container->addEventListener(Scroller::SCROLL, [this](Event&) { ++scrolls; });
        stage->addChild(container);
    }
};

std::shared_ptr<Texture> solid(int w, int h)
{
    return Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

} // namespace

TEST(ScrollContainerTest, DragsFollowTheFingerAndStopAtTheEdges)
{
    struct Case
    {
        double startPosition, dragY, expected;
    };
    const Case cases[] = {
        {0, -150, 150},   // up by 150: the content follows the finger
        {0, 150, 0},      // down at the top: nothing above
        {600, -250, 700}, // past the end: clamped
        {300, 120, 180},
    };
    for (const Case& c : cases) {
        ContainerFixture f;
        f.container->setScrollPosition(c.startPosition);
        f.drag(250, 250, 0, c.dragY);
        EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), c.expected) << c.dragY;
        EXPECT_DOUBLE_EQ(f.container->content().y(), -c.expected);
        EXPECT_DOUBLE_EQ(f.container->maxVerticalScrollPosition(), 700);
        EXPECT_FALSE(f.container->isScrolling()); // released still: no throw
    }
}

TEST(ScrollContainerTest, OnlyATouchThatMovesPastTheThresholdIsADragNotATap)
{
    struct Case
    {
        double dx, dy;
        bool tap;
        double position;
    };
    const Case cases[] = {
        {0, -4, true, 0},    // a wobble of a finger is still a tap
        {0, -7.9, true, 0},  // just short of the threshold of 8
        {0, -20, false, 20}, // a scroll: its release must not press the button
        {20, 0, true, 0},    // sideways movement does not scroll a vertical container
    };
    for (const Case& c : cases) {
        ContainerFixture f;
        auto button = std::make_shared<Button>(solid(120, 60), "Go");
        f.container->content().addChildAt(button, 0); // the first row: at (0, 0) of the content
        int triggered = 0;
        button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
        f.drag(160, 130, c.dx, c.dy);
        EXPECT_EQ(triggered, c.tap ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_FALSE(button->isDown());
        EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), c.position);
        EXPECT_EQ(f.scrolls > 0, !c.tap);

        f.touches.tap(160, 110); // the next touch is a tap again
        EXPECT_EQ(triggered, c.tap ? 2 : 1);
    }
}

TEST(ScrollContainerTest, AThrowGlidesOnTheClockAndATouchCatchesItWithoutATap)
{
    ContainerFixture f;
    f.drag(250, 350, 0, -200, 5, false); // 200 points in 5 frames: a fast release
    double released = f.container->verticalScrollPosition();
    EXPECT_DOUBLE_EQ(released, 200);
    EXPECT_TRUE(f.container->isScrolling());
    f.clock.frames(6);
    double gliding = f.container->verticalScrollPosition();
    EXPECT_GT(gliding, released);

    // A tap on the moving content only stops it: a button under the finger stays untouched. The
    // button goes below the rows, at content y 1000.
    auto button = std::make_shared<Button>(solid(300, 300));
    int triggered = 0;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    f.container->addItem(button);
    f.container->setScrollPosition(700);
    f.drag(250, 350, 0, -200, 5, false);
    ASSERT_TRUE(f.container->isScrolling());
    f.touches.tap(250, 250);
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(f.container->isScrolling());
    double caught = f.container->verticalScrollPosition();
    f.clock.frames(30);
    EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), caught);

    // Unstopped, a throw slows down and ends at the edge at the latest.
    f.container->setScrollPosition(0);
    f.drag(250, 390, 0, -280, 4, false);
    ASSERT_TRUE(f.clock.until([&] { return !f.container->isScrolling(); }, 600));
    EXPECT_LE(f.container->verticalScrollPosition(), f.container->maxVerticalScrollPosition());
    EXPECT_GT(f.container->verticalScrollPosition(), 280);
}

TEST(ScrollContainerTest, TheWheelScrollsInStepsAndLeavesTheEndsToOuterScrollers)
{
    ContainerFixture f;
    int outerWheels = 0;
    f.stage->addEventListener(WheelEvent::WHEEL, [&](Event&) { ++outerWheels; });
    f.touches.wheel(250, 250, 0, 2);
    f.clock.run(0.5);
    EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), 2 * Scroller::WHEEL_STEP);
    EXPECT_EQ(outerWheels, 0);
    f.touches.wheel(250, 250, 0, -5); // back up and stopped at the top
    f.clock.run(0.5);
    EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), 0);
    f.touches.wheel(250, 250, 0, -1); // nothing left to scroll: the wheel goes on up
    EXPECT_EQ(outerWheels, 1);
    f.touches.wheel(50, 50, 0, 1); // outside the view
    f.clock.run(0.5);
    EXPECT_DOUBLE_EQ(f.container->verticalScrollPosition(), 0);
}

TEST(ScrollContainerTest, ContentOutsideTheViewIsNeitherDrawnNorTouched)
{
    ContainerFixture f;
    f.container->setScrollBarMode(Scroller::ScrollBarMode::Hidden);
    NullRenderer renderer;
    renderer.render(*f.stage);
    EXPECT_EQ(renderer.quadCount(), 3u); // rows 0 to 2 of ten
    for (const DrawBatch& batch : renderer.lastFrame().batches()) {
        EXPECT_EQ(batch.clip, (ClipRect{true, 100, 100, 300, 300}));
    }

    // Row 4 lies at content y 400: below the view until scrolled up into it.
    EXPECT_EQ(f.stage->hitTest({150, 450}), f.stage.get());
    EXPECT_EQ(f.stage->hitTest({150, 150}), f.rows[0].get());
    EXPECT_EQ(f.stage->hitTest({350, 150}), f.container.get()); // beside the rows: still the view
    f.container->setScrollPosition(350);
    EXPECT_EQ(f.stage->hitTest({150, 160}), f.rows[4].get());
    renderer.render(*f.stage);
    EXPECT_EQ(renderer.quadCount(), 4u); // rows 3 to 6, the first and last cut by the clip
}

TEST(ScrollContainerTest, TheScrollBarShowsAlwaysOrWhileScrolling)
{
    ContainerFixture f;
    const ScrollBar& bar = f.container->scrollBar();
    EXPECT_FALSE(bar.visible()); // while scrolling only, by default
    f.touches.began(1, 250, 350);
    f.touches.moved(1, 250, 300);
    EXPECT_TRUE(bar.visible());
    // 300 of 1000 in view, scrolled 50 of 700: the thumb is 30 % of the track, 1/14 down it.
    Rectangle thumb = bar.thumbRect();
    double track = 300 - 2 * Theme::root().scrollBarInset;
    EXPECT_NEAR(thumb.height, track * 0.3, 1e-9);
    EXPECT_NEAR(thumb.y, Theme::root().scrollBarInset + (track - thumb.height) * 50 / 700, 1e-9);
    EXPECT_NEAR(thumb.right(), 300 - Theme::root().scrollBarInset, 1e-9);
    f.clock.advance(0.2);
    f.touches.ended(1, 250, 300);
    f.clock.run(Scroller::BAR_FADE_DURATION + FRAME);
    EXPECT_FALSE(bar.visible());
    f.touches.wheel(250, 250, 0, 1); // a glide shows it too, and it fades out after
    f.clock.run(Scroller::WHEEL_DURATION + 2 * FRAME);
    EXPECT_FALSE(f.container->isScrolling());
    EXPECT_TRUE(bar.visible());
    EXPECT_LT(bar.alpha(), 1.0);
    f.clock.run(Scroller::BAR_FADE_DURATION);
    EXPECT_FALSE(bar.visible());

    f.container->setScrollBarMode(Scroller::ScrollBarMode::Always);
    EXPECT_TRUE(bar.visible());
    f.container->removeItems();
    f.container->addItem(std::make_shared<Quad>(100, 100));
    f.container->maxVerticalScrollPosition();
    EXPECT_FALSE(bar.visible()); // nothing to scroll: no bar
}

TEST(ScrollContainerTest, LaysItemsOutInAColumnARowOrTiledRows)
{
    struct Case
    {
        const char* what;
        Layout layout;
        std::vector<Point> sizes;
        std::vector<Point> expected;
        double length;
    };
    const Case cases[] = {
        {"column, left", Layout::vertical(10), {{100, 50}, {200, 30}}, {{0, 0}, {0, 60}}, 90},
        {"column, centred",
         Layout::vertical(22, LayoutAlign::Center),
         {{100, 50}, {201, 30}},
         {{100, 0}, {49, 72}},
         102},
        {"column, right", Layout::vertical(0, LayoutAlign::End), {{100, 50}}, {{200, 0}}, 50},
        {"row, middle",
         Layout::horizontal(5, LayoutAlign::Center),
         {{100, 50}, {40, 300}},
         {{0, 125}, {105, 0}},
         145},
        // Tiles of the largest item, 83 + 12 apart: three fit across 300.
        {"tiles, left",
         Layout::tiled(12),
         {{83, 83}, {83, 83}, {60, 83}, {83, 83}, {83, 40}},
         {{0, 0}, {95, 0}, {190, 0}, {0, 95}, {95, 95}},
         178},
        // Each row centred on its own: full rows 273 wide, the last one of two 178 wide.
        {"tiles, centred",
         Layout::tiled(12, LayoutAlign::Center),
         {{83, 83}, {83, 83}, {83, 83}, {83, 83}, {83, 83}},
         {{13, 0}, {108, 0}, {203, 0}, {61, 95}, {156, 95}},
         178},
    };
    for (const Case& c : cases) {
        ui_test::UiFixture f;
        auto container = std::make_shared<ScrollContainer>(300, 300, c.layout);
        f.stage->addChild(container);
        for (const Point& size : c.sizes) {
            container->addItem(std::make_shared<Quad>(size.x, size.y));
        }
        EXPECT_EQ(container->isHorizontal(), c.layout.kind == LayoutKind::Horizontal);
        double max = container->maxScrollPosition();
        EXPECT_DOUBLE_EQ(max, std::max(0.0, c.length - 300)) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            auto item = container->content().getChildAt(static_cast<int>(i));
            EXPECT_EQ(Point(item->x(), item->y()), c.expected[i]) << c.what << " item " << i;
        }
    }
}

TEST(ScrollContainerTest, AScrollerInsideTakesTheTouchFromTheOneAround)
{
    // A sideways pager holding a vertical container: each drag moves only the scroller of its
    // direction, whichever is crossed first.
    ui_test::UiFixture f;
    auto pager = std::make_shared<ScrollContainer>(300, 300, Layout::horizontal());
    auto inner = std::make_shared<ScrollContainer>(300, 300);
    inner->addItem(std::make_shared<Quad>(300, 1000));
    pager->addItem(inner);
    pager->addItem(std::make_shared<Quad>(300, 300));
    f.stage->addChild(pager);

    f.drag(150, 250, 0, -100);
    EXPECT_DOUBLE_EQ(inner->verticalScrollPosition(), 100);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 0);
    f.drag(250, 150, -100, 0);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 100);
    EXPECT_DOUBLE_EQ(inner->verticalScrollPosition(), 100);
}
