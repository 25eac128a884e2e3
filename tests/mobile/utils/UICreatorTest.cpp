#include "mobile/utils/UICreator.h"

#include "mobile/utils/CommonAssets.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <numbers>

using nlohmann::json;
using vk::mobile::utils::CommonAssets;
using vk::mobile::utils::UICreator;

namespace {

std::shared_ptr<plat::Texture> plain(int width, int height)
{
    return plat::Texture::fromPixels(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0xFF));
}

class UICreatorTest : public ::testing::Test
{
protected:
    std::shared_ptr<plat::AssetSet> common = std::make_shared<plat::AssetSet>();
    std::shared_ptr<plat::Texture> arrowTexture = plain(36, 44);
    std::shared_ptr<plat::Texture> blackTexture = plain(16, 16);

    void SetUp() override
    {
        common->addTexture("icon_arrow", arrowTexture);
        common->addTexture("blackbg", blackTexture);
        CommonAssets::set(common);
    }
    void TearDown() override { CommonAssets::set(nullptr); }
};

TEST_F(UICreatorTest, ArrowsPointWhereAskedFromTheirPlace)
{
    struct Case
    {
        const char* dir;
        plat::Rectangle bounds; // placed at (100, 200), in the parent's space
    };
    const Case cases[] = {
        {"down", {100, 156, 36, 44}}, // flipped about its top edge: reaches up from its y
        {"right", {56, 200, 44, 36}}, // turned about its top-left corner: reaches left from its x
        {"up", {100, 200, 36, 44}},
        {"sideways", {100, 200, 36, 44}},
    };
    for (const Case& c : cases) {
        plat::Sprite parent;
        auto arrow = UICreator::createArrow(c.dir);
        arrow->setX(100);
        arrow->setY(200);
        parent.addChild(arrow);
        const plat::Rectangle b = arrow->getBounds(&parent);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-9) << c.dir;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-9) << c.dir;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-9) << c.dir;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-9) << c.dir;
        EXPECT_EQ(arrow->name(), "arrow");
        EXPECT_FALSE(arrow->touchable()) << c.dir;
        auto* image = dynamic_cast<plat::Image*>(arrow.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->texture(), arrowTexture) << "the common set's arrow";
    }
    EXPECT_EQ(UICreator::createArrow()->scaleY(), -1) << "down by default";
}

TEST_F(UICreatorTest, TheMaskCoversTheStageBelowEverythingAndTakesTouches)
{
    plat::Sprite container;
    auto below = std::make_shared<plat::Quad>(100, 50);
    container.addChild(below);
    auto mask = UICreator::addBackgroundMask(container, json{{"y", 10}, {"alpha", 0.3}, {"visible", "no"}});
    ASSERT_EQ(container.getChildAt(0), mask) << "inserted as the first child";
    EXPECT_EQ(mask->name(), "bgmask");
    EXPECT_EQ(dynamic_cast<plat::Image*>(mask.get())->texture(), blackTexture);
    EXPECT_DOUBLE_EQ(mask->width(), 960);
    EXPECT_DOUBLE_EQ(mask->height(), 640);
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.3) << "options override the default 0.6";
    EXPECT_DOUBLE_EQ(mask->y(), 10);
    EXPECT_TRUE(mask->visible()) << "an option of the wrong kind is skipped";

    UICreator::moveFront(mask.get());
    EXPECT_EQ(container.hitTest({20, 30}), mask.get()) << "what lies under the mask cannot be touched";

    CommonAssets::set(nullptr);
    plat::Sprite bare;
    auto standIn = UICreator::addBackgroundMask(bare);
    EXPECT_DOUBLE_EQ(standIn->width(), 960) << "a plain box of the same size without the common set";
    EXPECT_DOUBLE_EQ(standIn->alpha(), UICreator::MASK_ALPHA);
}

TEST_F(UICreatorTest, MoveFrontKeepsTheObjectInItsParent)
{
    plat::Sprite parent;
    auto a = parent.addChild(std::make_shared<plat::Sprite>());
    auto b = parent.addChild(std::make_shared<plat::Sprite>());
    auto c = parent.addChild(std::make_shared<plat::Sprite>());
    int notices = 0;
    a->addEventListener(plat::Event::REMOVED, [&](plat::Event&) { ++notices; });
    a->addEventListener(plat::Event::ADDED, [&](plat::Event&) { ++notices; });

    UICreator::moveFront(a.get());
    EXPECT_EQ(parent.children(), (std::vector<std::shared_ptr<plat::DisplayObject>>{b, c, a}));
    EXPECT_EQ(notices, 0) << "it never leaves the parent, so what listens to it stays";

    plat::Sprite orphan;
    UICreator::moveFront(&orphan);
    UICreator::moveFront(nullptr);
}

TEST_F(UICreatorTest, SetOptionsCopiesTheFieldsAnObjectHas)
{
    plat::Quad quad(10, 20);
    UICreator::setOptions(&quad, json{{"name", "box"},
                                      {"x", 5},
                                      {"width", 30},
                                      {"scaleY", 3},
                                      {"rotation", 0},
                                      {"touchable", false},
                                      {"alpha", "half"},
                                      {"colour", 7}});
    EXPECT_EQ(quad.name(), "box");
    EXPECT_DOUBLE_EQ(quad.x(), 5);
    EXPECT_DOUBLE_EQ(quad.scaleX(), 3) << "width 30 stretches the 10 wide box";
    EXPECT_DOUBLE_EQ(quad.scaleY(), 3) << "a scale comes after the size and overrides it";
    EXPECT_FALSE(quad.touchable());
    EXPECT_DOUBLE_EQ(quad.alpha(), 1) << "a text is no alpha";

    UICreator::setOptions(&quad, json::array({1, 2}));
    UICreator::setOptions(nullptr, json{{"x", 1}});
    EXPECT_DOUBLE_EQ(quad.x(), 5);
}

} // namespace
