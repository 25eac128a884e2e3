// Turning the tree into batches: quads that share texture data, blend mode and clip go out
// together; alpha, tint, visibility, inherited blend modes and clipping reach the vertices.
#include "platform/display/Painter.h"
#include "platform/display/DrawList.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::shared_ptr<Texture> solid(int w, int h)
{
    // Four bytes a pixel, all 255: opaque white, so that a quad's tint comes through unchanged.
    // The cast comes first so that the whole product is computed as size_t.
    return Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// Each call fills a new list, so painting the same stage again does not add to the earlier counts.
DrawList paint(Stage& stage, const Matrix& base = Matrix::identity())
{
    DrawList list;
    Painter painter(list, base);
    stage.render(painter);
    return list;
}

} // namespace

TEST(PainterTest, ConsecutiveQuadsOfOneTextureShareABatch)
{
    Stage stage;
    auto atlasTexture = solid(64, 64);
    TextureAtlas atlas(atlasTexture);
    atlas.addRegion("a", {0, 0, 32, 32});
    atlas.addRegion("b", {32, 0, 32, 32});
    auto other = solid(8, 8);
    for (int i = 0; i < 10; ++i) {
        // The images alternate between two regions, but both lie on one page, and batches go by
        // the page's data and not by the region.
        stage.addChild(std::make_shared<Image>(atlas.getTexture(i % 2 ? "a" : "b")));
    }
    DrawList list = paint(stage);
    EXPECT_EQ(list.quadCount(), 10u);
    ASSERT_EQ(list.batches().size(), 1u);

    stage.addChild(std::make_shared<Image>(other));
    stage.addChild(std::make_shared<Image>(atlas.getTexture("a")));
    stage.addChild(std::make_shared<Quad>(5, 5)); // untextured
    auto added = std::make_shared<Image>(atlas.getTexture("a"));
    added->setBlendMode(BlendMode::Add);
    stage.addChild(added);
    list = paint(stage);
    // The batches are the ten atlas images, the other texture, the atlas again, the untextured
    // quad and the added image. The third cannot join the first although they share a texture,
    // because that would change what is painted over what.
    ASSERT_EQ(list.batches().size(), 5u);
    EXPECT_EQ(list.batches()[0].quadCount, 10u);
    EXPECT_EQ(list.batches()[1].texture, other.get()->drawableData());
    EXPECT_EQ(list.batches()[3].texture, nullptr);
    EXPECT_EQ(list.batches()[4].blend, BlendMode::Add);
}

TEST(PainterTest, AlphaTintAndTransformReachTheVertices)
{
    Stage stage;
    auto holder = std::make_shared<Sprite>();
    holder->setAlpha(0.5);
    holder->setX(10);
    stage.addChild(holder);
    auto quad = std::make_shared<Quad>(20, 10, 0xFF8000);
    quad->setAlpha(0.5);
    quad->setScale(2);
    holder->addChild(quad);
    // The viewport fit: stage points to output pixels at half size, moved 100 right.
    DrawList list = paint(stage, Matrix{0.5, 0, 0, 0.5, 100, 0});
    ASSERT_EQ(list.quadCount(), 1u);
    // A quad has four vertices, with the top left corner at 0 and the bottom right at 3. Scaled by
    // 2, the 20 x 10 quad is 40 x 20 and spans x 10..50 on the stage; halved and moved by 100 that
    // is 105..125, and the bottom edge falls at 10.
    const Vertex& topLeft = list.vertices()[0];
    const Vertex& bottomRight = list.vertices()[3];
    EXPECT_FLOAT_EQ(topLeft.x, 105);
    EXPECT_FLOAT_EQ(bottomRight.x, 125);
    EXPECT_FLOAT_EQ(bottomRight.y, 10);
    // The colour bytes stay at full strength: alpha is carried separately and not multiplied into
    // them.
    EXPECT_EQ(topLeft.r, 0xFF);
    EXPECT_EQ(topLeft.g, 0x80);
    EXPECT_EQ(topLeft.b, 0x00);
    EXPECT_EQ(topLeft.a, 64); // 0.25 of 255, rounded
}

TEST(PainterTest, HiddenAndDisposedContentDrawsNothing)
{
    Stage stage;
    auto hidden = std::make_shared<Quad>(5, 5);
    hidden->setVisible(false);
    auto transparent = std::make_shared<Quad>(5, 5);
    transparent->setAlpha(0);
    auto flat = std::make_shared<Quad>(5, 5);
    flat->setScaleX(0);
    auto texture = solid(4, 4);
    auto disposed = std::make_shared<Image>(texture);
    // The image was made while the texture was still good, so the painter has to notice the
    // disposal at drawing time.
    texture->dispose();
    auto empty = std::make_shared<Image>(nullptr);
    for (auto object :
         std::initializer_list<std::shared_ptr<DisplayObject>>{hidden, transparent, flat, disposed, empty}) {
        // Each object has a different reason to be left out: not visible, alpha 0, no area, a
        // disposed texture, no texture.
        stage.addChild(object);
    }
    EXPECT_EQ(paint(stage).quadCount(), 0u);
}

TEST(PainterTest, BlendModeIsInheritedUnlessAChildSetsItsOwn)
{
    Stage stage;
    auto layer = std::make_shared<Sprite>();
    layer->setBlendMode(BlendMode::Add);
    stage.addChild(layer);
    layer->addChild(std::make_shared<Quad>(1, 1));
    auto own = std::make_shared<Quad>(1, 1);
    // Setting Normal is not the same as setting nothing: an object without a mode of its own would
    // take Add from the layer.
    own->setBlendMode(BlendMode::Normal);
    layer->addChild(own);
    stage.addChild(std::make_shared<Quad>(1, 1));
    DrawList list = paint(stage);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].blend, BlendMode::Add);
    EXPECT_EQ(list.batches()[1].blend, BlendMode::Normal);
    EXPECT_EQ(list.batches()[1].quadCount, 2u); // the child's own mode, then the stage's normal
}

TEST(PainterTest, ClipRectsNestAndSkipWhatLiesOutside)
{
    Stage stage;
    auto list = std::make_shared<Sprite>();
    list->setX(100);
    list->setY(50);
    list->setClipRect(Rectangle(0, 0, 200, 100));
    stage.addChild(list);
    list->addChild(std::make_shared<Quad>(300, 300));
    auto inner = std::make_shared<Sprite>();
    inner->setClipRect(Rectangle(150, 50, 200, 200)); // reaches past the outer clip
    list->addChild(inner);
    // This quad sits at (100, 50) on the stage, outside inner's clip, and still gets its batch.
    // What gets skipped in this test is content whose clip has nothing left after intersection.
    inner->addChild(std::make_shared<Quad>(10, 10));
    auto gone = std::make_shared<Sprite>();
    gone->setClipRect(Rectangle(500, 500, 10, 10)); // entirely outside: nothing drawn
    list->addChild(gone);
    gone->addChild(std::make_shared<Quad>(600, 600));

    DrawList drawn = paint(stage);
    ASSERT_EQ(drawn.batches().size(), 2u);
    EXPECT_EQ(drawn.batches()[0].clip, (ClipRect{true, 100, 50, 200, 100}));
    // The inner clip starts at (250, 100) on the stage and would reach to (450, 300), but the
    // outer one ends at (300, 150), which leaves 50 x 50.
    EXPECT_EQ(drawn.batches()[1].clip, (ClipRect{true, 250, 100, 50, 50}));
}

TEST(PainterTest, DeeplyNestedClipsAreRestoredOnTheWayOut)
{
    // Twelve nested clips, each 10 smaller on every side, with a quad after each child: every
    // quad is clipped by its own container's clip again after the deeper ones have ended.
    Stage stage;
    Sprite* parent = &stage;
    std::vector<Sprite*> levels;
    for (int depth = 0; depth < 12; ++depth) {
        auto level = std::make_shared<Sprite>();
        // The levels all stay at position 0, so each rectangle is already in stage coordinates.
        // Level 11 starts at 110 and is 400 - 220 = 180 wide.
        level->setClipRect(Rectangle(10.0 * depth, 10.0 * depth, 400 - 20.0 * depth, 400 - 20.0 * depth));
        parent->addChild(level);
        // Plain pointers are enough here, as each level is owned by its parent up to the stage.
        levels.push_back(level.get());
        parent = level.get();
    }
    for (Sprite* level : levels) {
        // Adding the quads in a second pass puts each one behind the nested level in its parent's
        // list, so it is drawn only after that level's clip has ended.
        level->addChild(std::make_shared<Quad>(500, 500, 0x0000FF)); // after the deeper level
    }
    DrawList drawn = paint(stage);
    ASSERT_EQ(drawn.batches().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        int depth = 11 - i; // the deepest level's quad is drawn first
        EXPECT_EQ(drawn.batches()[static_cast<std::size_t>(i)].clip,
                  (ClipRect{true, 10 * depth, 10 * depth, 400 - 20 * depth, 400 - 20 * depth}))
            << depth;
    }
}

TEST(PainterTest, TrimmedFramesKeepTheirPlaceInTheFrameBox)
{
    Stage stage;
    auto page = solid(64, 64);
    TextureAtlas atlas(page);
    // A 10 x 20 picture that sits 5 right and 8 down in a 40 x 40 frame.
    atlas.addRegion("walk_00000", {0, 0, 10, 20}, Rectangle(-5, -8, 40, 40));
    auto image = std::make_shared<Image>(atlas.getTexture("walk_00000"));
    stage.addChild(image);
    // Layout sees the full 40 x 40 frame, although only the 10 x 20 picture is drawn.
    EXPECT_DOUBLE_EQ(image->width(), 40);
    EXPECT_DOUBLE_EQ(image->height(), 40);
    DrawList drawn = paint(stage);
    ASSERT_EQ(drawn.quadCount(), 1u);
    // The frame's origin of (-5, -8) relative to the picture puts the picture at (5, 8), so its
    // right edge is at 5 + 10 = 15. The texture coordinates cover only the picture's part of the
    // page, 10 of 64 pixels.
    EXPECT_FLOAT_EQ(drawn.vertices()[0].x, 5);
    EXPECT_FLOAT_EQ(drawn.vertices()[0].y, 8);
    EXPECT_FLOAT_EQ(drawn.vertices()[3].x, 15);
    EXPECT_FLOAT_EQ(drawn.vertices()[3].u, 10.0f / 64.0f);
}
