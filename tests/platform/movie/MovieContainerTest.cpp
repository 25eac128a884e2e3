/*
 * Checks the display tree that is built from SVG files: symbols are created by name, and their
 * children are looked up, moved between parents, scaled and stepped through clip frames. The
 * fixture loads both files first, because the symbols the tests create come from them. Bounds are
 * expected in the parent's coordinates and leave out hidden children, so a change of frame or
 * transform shows up directly in the rectangles. Node identity is compared by pointer, which
 * proves that nodes are kept and not rebuilt.
 */
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieTextField.h"

#include "MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace plat;
using Kind = MovieNode::Kind;

namespace {

class MovieContainerTest : public movie_test::MovieTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so a file that does not load is
        // not followed by null dereferences.
        ASSERT_TRUE(load("interface.svg").ok());
        ASSERT_TRUE(load("parts.svg").ok());
    }

    std::shared_ptr<MovieContainer> panel()
    {
        // Null when the created node is not a container; the first test checks for that before it
        // uses the result.
        return std::dynamic_pointer_cast<MovieContainer>(create("Panel.TestPanel"));
    }
};

// The tolerance absorbs rounding from the transforms, and the text in what tells which rectangle
// failed when this is called in a loop.
void expectRect(const MovieRect& actual, const MovieRect& expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

} // namespace

TEST_F(MovieContainerTest, UiSymbolKeepsItsNamedChildrenInOrderWithKindAndPlace)
{
    auto symbol = panel();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->kind(), Kind::Container);

    struct Expected
    {
        std::string name;
        Kind kind;
        std::string symbolName;
        MovieRect bounds;
    };
    // The position in this list is the child index. An empty symbolName marks a child that is no
    // instance of a named symbol, and the caption's empty bounds are a placeholder, as its glyph
    // box is measured separately below.
    const std::vector<Expected> expected{
        {"bg", Kind::Shape, "", {0, 0, 200, 100}},
        {"posList", Kind::Container, "", {10, 20, 50, 30}},
        {"btnClose", Kind::Container, "", {170, 5, 20, 20}},
        {"txtTitle", Kind::TextField, "", {60, 4, 120, 24}},
        {"anim", Kind::Clip, "", {100, 60, 10, 10}},
        {"badge", Kind::Container, "Badge", {180, 80, 16, 16}},
        {"caption", Kind::StaticText, "", {}},
    };
    // ASSERT, because the loop below dereferences a child for each expected entry and would meet
    // null if there were fewer.
    ASSERT_EQ(symbol->numChildren(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        auto child = symbol->getChildAt(static_cast<int>(i));
        EXPECT_EQ(child->name(), e.name);
        EXPECT_EQ(child->kind(), e.kind) << e.name;
        EXPECT_EQ(child->symbolName(), e.symbolName) << e.name;
        EXPECT_EQ(child->parent(), symbol.get());
        EXPECT_EQ(symbol->getChildByName(e.name), child);
        if (e.name != "caption") {
            expectRect(child->getBounds(), e.bounds, 1e-6, e.name);
        }
    }
    EXPECT_EQ(symbol->getChildByName("nothing"), nullptr);
    // An index outside the range gives null on both sides; 7 is the number of children and so the
    // first one past the end.
    EXPECT_EQ(symbol->getChildAt(-1), nullptr);
    EXPECT_EQ(symbol->getChildAt(7), nullptr);

    // The static text is measured from its glyphs: 8 px type whose baseline is at y = 95.
    MovieRect caption = symbol->getChildByName("caption")->getBounds();
    EXPECT_GT(caption.width, 15);
    // The ranges are loose because the exact box depends on the font's glyphs. With 8 px type on a
    // baseline at 95 the top lies below 95 - 8 = 87.
    EXPECT_NEAR(caption.bottom(), 95, 2.5);
    EXPECT_GT(caption.y, 87);

    // Positions are the transforms, not the drawn corners.
    auto posList = symbol->getChildByName("posList");
    EXPECT_EQ(posList->x(), 10);
    EXPECT_EQ(posList->y(), 20);
    EXPECT_EQ(symbol->getChildByName("bg")->x(), 0);
    // The other children lie inside bg, for example badge, which ends at 180 + 16 = 196 and 80 +
    // 16 = 96, so the union is bg's own rectangle.
    expectRect(symbol->getBounds(), {0, 0, 200, 100}, 1e-6, "symbol");
}

TEST_F(MovieContainerTest, TextFieldCarriesItsTextAndFormat)
{
    auto symbol = panel();
    auto field = symbol->getChildByName("txtTitle");
    ASSERT_NE(field->asTextField(), nullptr);
    const MovieTextField& text = *field->asTextField();
    EXPECT_EQ(text.text(), "Quests");
    EXPECT_EQ(text.defaultTextFormat().size, 16);
    EXPECT_EQ(text.defaultTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(text.defaultTextFormat().align, MovieTextFormat::Align::Center);
    EXPECT_EQ(text.defaultTextFormat().font, "sans-serif");
    EXPECT_FALSE(text.defaultTextFormat().bold);
    // The field's position is the top left corner of its box, the same 60 and 4 as in the bounds
    // expected in the panel test.
    EXPECT_EQ(text.x(), 60);
    EXPECT_EQ(text.y(), 4);
}

TEST_F(MovieContainerTest, ClipFramesMoveAndShowTheirChildren)
{
    auto symbol = panel();
    auto anim = symbol->getChildByName("anim")->asContainer();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->totalFrames(), 2);
    // Frames count from 1, not from 0.
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_EQ(anim->currentFrameLabel(), "off");
    EXPECT_EQ(anim->frameLabels(), (std::vector<std::pair<int, std::string>>{{1, "off"}, {2, "on"}}));
    auto light = anim->getChildByName("light");
    auto glow = anim->getChildByName("glow");
    EXPECT_FALSE(glow->visible());
    // glow is hidden in this frame and must not widen the box.
    expectRect(anim->getBounds(), {100, 60, 10, 10}, 1e-6, "frame 1");

    anim->gotoAndStop("on");
    EXPECT_EQ(anim->currentFrame(), 2);
    EXPECT_EQ(anim->getChildByName("light"), light) << "the same child in every frame";
    EXPECT_EQ(light->x(), 20);
    EXPECT_TRUE(glow->visible());
    // The width grows from 10 to 30, which matches the 20 px that light has moved to the right.
    expectRect(anim->getBounds(), {100, 60, 30, 10}, 1e-6, "frame 2");

    anim->gotoAndStop(1);
    EXPECT_EQ(light->x(), 0);
    EXPECT_FALSE(glow->visible());

    // Frame numbers out of range are clamped, 99 to the last frame and 0 to the first, but an
    // unknown label throws, since there is no nearest label to fall back on.
    anim->gotoAndStop(99);
    EXPECT_EQ(anim->currentFrame(), 2);
    anim->gotoAndStop(0);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_THROW(anim->gotoAndStop("missing"), std::invalid_argument);

    // Moved by code, a child leaves the timeline's transforms but keeps its visibility per frame.
    light->setX(5);
    anim->gotoAndStop(2);
    // The timeline puts light at 20 in this frame, as seen above; it stays at 5 because code has
    // taken over its position. glow was not touched and still follows the frame.
    EXPECT_EQ(light->x(), 5);
    EXPECT_TRUE(glow->visible());
}

TEST_F(MovieContainerTest, DressedSlotShowsItsPartInEveryFrame)
{
    auto symbol = create("ActionBase.Attack_1");
    auto action = symbol->asContainer()->getChildByName("action")->asContainer();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->totalFrames(), 3);

    auto body = action->getChildByName("body")->asContainer();
    // Clears the slot's own content, so that the part added next is its single child and sits at
    // index 0.
    body->removeChildren();
    EXPECT_EQ(body->numChildren(), 0);
    auto part = body->addChild(create("12_body"));
    EXPECT_EQ(part->parent(), body);
    auto weapon = action->getChildByName("r_weapon")->asContainer();
    weapon->addChild(create("12_r_weapon"));

    // body moves 10 px a frame; the weapon slot shows from frame 2 on.
    const std::vector<MovieRect> expected{{0, -10, 10, 30}, {0, -10, 20, 30}, {10, -12, 20, 32}};
    // Frames start at 1 and the vector at 0, hence frame - 1 in the lookups.
    for (int frame = 1; frame <= 3; ++frame) {
        action->gotoAndStop(frame);
        // Looked up afresh in each frame: changing frames must neither replace the slot nor drop
        // the part that code put into it.
        EXPECT_EQ(action->getChildByName("body")->asContainer()->getChildAt(0), part) << frame;
        EXPECT_EQ(body->x(), 10.0 * (frame - 1));
        EXPECT_EQ(weapon->visible(), frame >= 2);
        // In frame 1 the hidden weapon slot adds nothing and the box is 10 wide. In frame 2 body
        // has moved to 10 and the weapon shows, which makes it 20 wide.
        expectRect(action->getBounds(), expected[frame - 1], 1e-6, "frame " + std::to_string(frame));
    }
}

TEST_F(MovieContainerTest, ChildrenMoveBetweenParentsAndCannotHoldTheirAncestors)
{
    auto symbol = panel();
    auto holder = std::make_shared<MovieContainer>();
    auto posList = symbol->getChildByName("posList");

    // Adding a child that already has a parent takes it out of the old one first, so the panel
    // drops from 7 children to 6 and no node has two parents.
    holder->addChild(posList);
    EXPECT_EQ(posList->parent(), holder.get());
    EXPECT_EQ(symbol->getChildByName("posList"), nullptr);
    EXPECT_EQ(symbol->numChildren(), 6);

    auto bg = symbol->getChildByName("bg");
    holder->addChildAt(bg, 0);
    EXPECT_EQ(holder->getChildIndex(*bg), 0);
    EXPECT_EQ(holder->removeChild(*bg), bg);
    EXPECT_EQ(bg->parent(), nullptr);
    // Removing a node that is not a child is no error and gives null.
    EXPECT_EQ(holder->removeChild(*bg), nullptr);

    auto inner = posList->asContainer();
    // inner is posList, which sits inside holder. Accepting holder here would close a cycle, and a
    // walk up the parents or down the children would not end.
    EXPECT_THROW(inner->addChild(holder), std::invalid_argument);
    EXPECT_THROW(holder->addChild(holder), std::invalid_argument);
    EXPECT_THROW(holder->addChild(nullptr), std::invalid_argument);
    // posList is the one child left: bg was removed, and the refused calls changed nothing.
    EXPECT_EQ(holder->numChildren(), 1);
}

TEST_F(MovieContainerTest, TransformSettersKeepTheOtherAxisAndMirroring)
{
    auto symbol = panel();
    auto posList = symbol->getChildByName("posList");
    posList->setScaleX(2);
    posList->setScaleY(-0.5);
    EXPECT_DOUBLE_EQ(posList->scaleX(), 2);
    // The scale has to be read back with its sign; a length taken from the matrix alone would give
    // 0.5 and lose the mirroring.
    EXPECT_DOUBLE_EQ(posList->scaleY(), -0.5);
    // 50 x 30 scaled by 2 and mirrored at half height about y = 20.
    expectRect(posList->getBounds(), {10, 5, 100, 15}, 1e-9, "scaled");
    // Reads one axis and writes it back, 2 * 0.5 = 1. The other axis must keep both its size and
    // its sign through this.
    posList->setScaleX(posList->scaleX() * 0.5);
    EXPECT_DOUBLE_EQ(posList->scaleX(), 1);
    EXPECT_DOUBLE_EQ(posList->scaleY(), -0.5);
}
