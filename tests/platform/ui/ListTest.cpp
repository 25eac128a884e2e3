// Lists: a bounded set of recycled renderers for any number of rows, each showing the right row
// after any scroll and rebuilt only when its row changes; single-row edits; taps and selection;
// tiled placement; and pagers that settle on whole pages.
#include "platform/ui/List.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace plat;
using namespace plat::ui;
using ui_test::CountingRenderer;

namespace {

nlohmann::json rows(int count, const std::string& prefix = "row")
{
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back({{"label", prefix + std::to_string(i)}});
    }
    return out;
}

// A column of 100 x 40 rows, 10 apart, in a view of 300 x 200 at (100, 100): four rows a screen,
// five while one is cut at each edge.
struct ListFixture : ui_test::UiFixture
{
    std::shared_ptr<List> list = std::make_shared<List>(300, 200, Layout::vertical(10));
    std::vector<CountingRenderer*> made;
    std::vector<int> triggered;
    int changes = 0;

    explicit ListFixture(int count = 1000)
    {
        list->setX(100);
        list->setY(100);
        list->setItemRendererFactory([this] {
            auto renderer = std::make_shared<CountingRenderer>();
            made.push_back(renderer.get());
            return renderer;
        });
        list->setDataProvider(rows(count));
        list->addEventListener(List::ITEM_TRIGGERED,
                               [this](Event& e) { triggered.push_back(e.dataAs<int>(-1)); });
        list->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        stage->addChild(list);
    }

    int commits() const
    {
        int total = 0;
        for (auto* r : made) {
            total += r->commits;
        }
        return total;
    }

    // Every row in view has exactly one visible renderer, placed for it and showing it.
    void expectRowsInView()
    {
        double position = list->verticalScrollPosition();
        int first = static_cast<int>(std::floor(std::round(position) / 50));
        int last =
            std::min(list->length() - 1, static_cast<int>(std::ceil((std::round(position) + 200) / 50)) - 1);
        for (int i = first; i <= last; ++i) {
            auto* renderer = dynamic_cast<CountingRenderer*>(list->rendererAt(i));
            ASSERT_NE(renderer, nullptr) << "row " << i << " at " << position;
            EXPECT_EQ(renderer->shown, list->itemAt(i)) << "row " << i;
            EXPECT_EQ(renderer->data(), list->itemAt(i));
            EXPECT_DOUBLE_EQ(renderer->y(), i * 50.0);
            EXPECT_DOUBLE_EQ(renderer->x(), 0.0);
        }
        int visible = 0;
        for (auto* r : made) {
            visible += r->visible() ? 1 : 0;
        }
        EXPECT_EQ(visible, last - first + 1);
    }
};

} // namespace

TEST(ListTest, AThousandRowsScrollOnAScreenfulOfRenderersThatAlwaysShowTheRightRow)
{
    ListFixture f;
    EXPECT_DOUBLE_EQ(f.list->maxVerticalScrollPosition(), 1000 * 50 - 10 - 200);
    f.expectRowsInView();
    EXPECT_EQ(f.list->rendererCount(), 4u); // rows 0 to 3 (the one measured on row 0 among them)

    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(0, f.list->maxVerticalScrollPosition());
    for (int jump = 0; jump < 200; ++jump) {
        f.list->setScrollPosition(jump % 3 == 0 ? anywhere(random) : f.list->verticalScrollPosition() + 17);
        f.expectRowsInView();
    }
    f.list->setScrollPosition(f.list->maxVerticalScrollPosition());
    f.expectRowsInView();
    f.drag(200, 250, 0, 150);
    f.expectRowsInView();
    EXPECT_EQ(f.list->rendererCount(), 5u); // four in view, five with a row cut at each edge
}

TEST(ListTest, ARendererIsRebuiltOnlyWhenItsRowChanges)
{
    ListFixture f;
    f.list->maxVerticalScrollPosition();
    const int before = f.commits(); // rows 0 to 3
    struct Step
    {
        double position;
        int newCommits;
    };
    const Step steps[] = {
        {20, 1}, // row 4 comes in at the bottom
        {45, 0}, // the same five rows, further up
        {0, 0},  // row 4 goes out of view; its renderer keeps the row aside
        {20, 0}, // and shows it again untouched
        {60, 1}, // row 0 goes, row 5 comes
        {40, 1}, // row 5 goes, row 0 comes back
    };
    int expected = before;
    for (const Step& step : steps) {
        f.list->setScrollPosition(step.position);
        expected += step.newCommits;
        EXPECT_EQ(f.commits(), expected) << step.position;
        f.expectRowsInView();
    }

    // A row that changes while its renderer is put aside is shown as it is now when it returns.
    f.list->setScrollPosition(0);
    f.list->updateItemAt(4, {{"label", "changed"}});
    f.list->setScrollPosition(20);
    f.expectRowsInView();
    EXPECT_EQ(dynamic_cast<CountingRenderer*>(f.list->rendererAt(4))->shown["label"], "changed");
    // So is a row changed far out of view.
    f.list->setScrollPosition(1000);
    f.list->updateItemAt(0, {{"label", "far"}});
    f.list->setScrollPosition(0);
    f.expectRowsInView();
}

TEST(ListTest, SingleRowEditsRebuildOnlyTheRowThatChanged)
{
    ListFixture f(20);
    f.list->setSelectedIndex(2);
    f.list->maxVerticalScrollPosition();
    int before = f.commits();
    auto* third = f.list->rendererAt(2);

    f.list->updateItemAt(2, {{"label", "two"}});
    EXPECT_EQ(f.commits(), before + 1);
    EXPECT_EQ(f.list->rendererAt(2), third);

    f.list->addItemAt(1, {{"label", "new"}}); // rows from 1 on move down one place
    f.expectRowsInView();
    EXPECT_EQ(f.list->rendererAt(3), third); // the row moved with its renderer
    EXPECT_EQ(f.commits(), before + 2);      // only the new row was built
    EXPECT_EQ(f.list->selectedIndex(), 3);   // the selection stays on its row
    EXPECT_TRUE(third->isSelected());

    f.list->removeItemAt(0);
    f.expectRowsInView();
    EXPECT_EQ(f.list->rendererAt(2), third);
    EXPECT_EQ(f.list->selectedIndex(), 2);
    EXPECT_EQ(f.list->itemAt(0)["label"], "new");
    EXPECT_EQ(f.commits(), before + 3); // row 3 came into view at the bottom

    int changes = f.changes;
    f.list->removeItemAt(2); // the selected row
    EXPECT_EQ(f.list->selectedIndex(), -1);
    EXPECT_EQ(f.changes, changes + 1);
    f.list->updateItemAt(99, {{"label", "nowhere"}});
    f.list->removeItemAt(-1);
    EXPECT_EQ(f.list->length(), 19);

    f.list->setDataProvider("not rows");
    EXPECT_EQ(f.list->length(), 0);
    EXPECT_EQ(f.list->rendererAt(0), nullptr);
    for (auto* r : f.made) {
        EXPECT_TRUE(r->data().is_null()); // nothing of the old rows kept
    }
}

TEST(ListTest, ATapOnARowTriggersItAndSelectsItButAScrollsReleaseNeverDoes)
{
    ListFixture f;
    f.touches.tap(150, 170); // row 1: y 50 to 90
    EXPECT_EQ(f.triggered, std::vector<int>{1});
    EXPECT_EQ(f.list->selectedIndex(), 1);
    EXPECT_TRUE(f.list->rendererAt(1)->isSelected());
    EXPECT_EQ(f.changes, 1);

    f.triggered.clear();
    f.drag(150, 170, 0, -4);  // a small wobble: still a tap
    f.drag(150, 250, 0, -20); // a scroll released over a row
    f.touches.tap(150, 175);  // content y 95: in the gap between rows 1 and 2
    EXPECT_EQ(f.triggered, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(f.list->verticalScrollPosition(), 20);

    f.list->setSelectable(false);
    EXPECT_EQ(f.list->selectedIndex(), -1);
    f.touches.tap(150, 230); // content y 150: row 3
    EXPECT_EQ(f.triggered, (std::vector<int>{1, 3}));
    EXPECT_EQ(f.list->selectedIndex(), -1);
}

TEST(ListTest, TiledRowsFillTheWidthAndRecycleByRow)
{
    // The bag grid: icons of 83 x 83, 12 apart, in a list 760 x 470: eight to a row.
    ui_test::UiFixture f;
    auto list = std::make_shared<List>(760, 470, Layout::tiled(12));
    list->setItemSize(83, 83);
    list->setItemRendererFactory([] { return std::make_shared<CountingRenderer>(); });
    list->setDataProvider(rows(203));
    f.stage->addChild(list);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 26 * 95 - 12 - 470);
    EXPECT_EQ(Point(list->rendererAt(9)->x(), list->rendererAt(9)->y()), Point(95, 95));
    list->setScrollPosition(list->maxVerticalScrollPosition());
    EXPECT_EQ(Point(list->rendererAt(202)->x(), list->rendererAt(202)->y()), Point(190, 25 * 95));
    EXPECT_LE(list->rendererCount(), 6u * 8); // five rows in view, six when cut at both edges

    list->setLayout(Layout::tiled(12, LayoutAlign::Center));
    list->setScrollPosition(0);
    // Full rows of 8 span 748: they start at 6. The last row of three spans 273.
    EXPECT_DOUBLE_EQ(list->rendererAt(0)->x(), 6);
    list->setScrollPosition(list->maxVerticalScrollPosition());
    EXPECT_DOUBLE_EQ(list->rendererAt(200)->x(), std::floor((760 - 273) / 2.0));
}

TEST(ListTest, PagersSettleOnWholePages)
{
    // The profile pager: pages of 754 wide, 12 apart, in a view of 766; five pages.
    struct Case
    {
        const char* what;
        int startPage;
        double dragX;
        int steps;
        bool hold;
        int expected;
    };
    const Case cases[] = {
        {"slow, past half a page", 0, -460, 20, true, 1},
        {"slow, short of half a page", 0, -300, 20, true, 0},
        {"a flick of a fifth of a page", 0, -150, 3, false, 1},
        {"a flick back", 2, 150, 3, false, 1},
        {"a flick past the last page", 4, -150, 3, false, 4},
        {"slow, over one and a half pages", 0, -1200, 30, true, 2},
    };
    for (const Case& c : cases) {
        ui_test::UiFixture f;
        auto pager = std::make_shared<List>(766, 600, Layout::horizontal(12));
        pager->setSnapToPages(true);
        pager->setScrollBarMode(Scroller::ScrollBarMode::Hidden);
        pager->setItemSize(754, 489);
        pager->setItemRendererFactory([] { return std::make_shared<CountingRenderer>(); });
        pager->setDataProvider(rows(5));
        f.stage->addChild(pager);
        std::vector<int> pages;
        pager->addEventListener(Scroller::PAGE_CHANGE, [&](Event& e) { pages.push_back(e.dataAs<int>(-1)); });
        pager->scrollToPage(c.startPage);
        ASSERT_EQ(pager->selectedPage(), c.startPage);
        pages.clear();

        f.drag(700, 300, c.dragX, 0, c.steps, c.hold);
        f.clock.run(Scroller::PAGE_DURATION + 0.1);
        EXPECT_EQ(pager->selectedPage(), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), c.expected * 766.0) << c.what;
        EXPECT_FALSE(pager->isScrolling());
        if (c.expected != c.startPage) {
            EXPECT_EQ(pages.back(), c.expected) << c.what;
        }
        EXPECT_LE(pager->rendererCount(), 2u); // a page in view, two while between pages
    }
}

TEST(ListTest, APagerReachesItsLastPageAndJumpsToAnyPage)
{
    ui_test::UiFixture f;
    auto pager = std::make_shared<List>(766, 600, Layout::horizontal(12));
    pager->setSnapToPages(true);
    pager->setItemSize(754, 489);
    pager->setItemRendererFactory([] { return std::make_shared<CountingRenderer>(); });
    pager->setDataProvider(rows(5));
    f.stage->addChild(pager);
    EXPECT_EQ(pager->pageCount(), 5);
    EXPECT_DOUBLE_EQ(pager->maxHorizontalScrollPosition(), 4 * 766.0); // past the content's end by a gap
    pager->scrollToPage(9);
    EXPECT_EQ(pager->selectedPage(), 4);
    EXPECT_DOUBLE_EQ(pager->rendererAt(4)->x() - pager->horizontalScrollPosition(), 0);
    pager->scrollToPage(2, Scroller::PAGE_DURATION);
    EXPECT_EQ(pager->selectedPage(), 2); // the page it is heading for
    f.clock.run(Scroller::PAGE_DURATION);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 2 * 766.0);
    f.touches.wheel(400, 300, 0, 1); // one notch: one page on
    f.clock.run(Scroller::PAGE_DURATION);
    EXPECT_EQ(pager->selectedPage(), 3);
}
