// The code-side UI builder: every descriptor kind and its attributes, the hand-written table,
// filling by child name, alignment, badges, drawn cards, the logo and the small helpers.
#include "mobile/utils/UICreator.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/character/CharacterCore.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <numbers>

using nlohmann::json;
using vk::controller::AssetCore;
using vk::data::Config;
using vk::mobile::elements::ButtonExtended;
using vk::mobile::elements::ProgressBar;
using vk::mobile::elements::TextFieldExtended;
using vk::mobile::utils::CommonAssets;
using vk::mobile::utils::UICreator;

namespace {

// A solid white, opaque picture with four bytes to the pixel, so 36 by 44 gives 6336 bytes. Each
// call makes a new texture, and the tests tell pictures apart by pointer even where size and
// pixels are equal.
std::shared_ptr<plat::Texture> plain(int width, int height)
{
    return plat::Texture::fromPixels(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0xFF));
}

// Gives the builder a common texture set with known sizes and keeps the textures that are compared
// later by pointer. The set sits in a global holder, so SetUp installs it and TearDown takes it
// out again.
class UICreatorTest : public ::testing::Test
{
protected:
    std::shared_ptr<plat::AssetSet> common = std::make_shared<plat::AssetSet>();
    // The unequal sides make a quarter turn visible in the bounds.
    std::shared_ptr<plat::Texture> arrowTexture = plain(36, 44);
    std::shared_ptr<plat::Texture> blackTexture = plain(16, 16);
    // Later numbers rest on this size: the centred x of (960 - 126) / 2 = 417, the label box and
    // the touch points.
    std::shared_ptr<plat::Texture> btnTexture = plain(126, 48);
    std::shared_ptr<plat::Texture> circleTexture = plain(30, 30);

    void SetUp() override
    {
        common->addTexture("icon_arrow", arrowTexture);
        common->addTexture("blackbg", blackTexture);
        common->addTexture("btn", btnTexture);
        common->addTexture("circlebg", circleTexture);
        common->addTexture("star", plain(20, 10));
        // Both names share the prefix "spark_" that the MovieClip descriptor gives as its texture,
        // so the clip gets two frames.
        common->addTexture("spark_01", plain(8, 8));
        common->addTexture("spark_00", plain(8, 8));
        CommonAssets::set(common);
    }
    void TearDown() override
    {
        // The holder is global and would otherwise carry this test's textures into the next one.
        CommonAssets::set(nullptr);
        AssetCore::destroyInstance();
    }

    // A scene set for the descriptors with src "scene".
    std::shared_ptr<plat::AssetSet> sceneSet()
    {
        // The scene is preloaded first so that there is a set to return. It belongs to AssetCore,
        // which TearDown destroys.
        AssetCore::i().preloadScene("CutScene", nullptr, false);
        return AssetCore::i().sceneAssets();
    }
    // A parent of the given size, for the alignment helpers.
    static std::shared_ptr<plat::Sprite> parentOf(double width, double height)
    {
        // A sprite is as large as its contents, so the box is what gives the parent its size. It
        // takes index 0, and children added later should stay inside it or the parent grows.
        auto parent = std::make_shared<plat::Sprite>();
        parent->addChild(std::make_shared<plat::Quad>(width, height));
        return parent;
    }
    template <class T> static std::shared_ptr<T> childOf(const plat::Sprite& sprite, const std::string& name)
    {
        // Null stands for two cases, no child of that name and a child of another class, so the
        // tests check the result before using it.
        return std::dynamic_pointer_cast<T>(sprite.getChildByName(name));
    }
};

// The arrow picture points up, and the other directions are made by flipping or turning it about
// its top-left corner. The picture then lies on another side of its own position, which is what
// the expected bounds record.
TEST_F(UICreatorTest, ArrowsPointWhereAskedFromTheirPlace)
{
    struct Case
    {
        const char* dir;
        plat::Rectangle bounds; // placed at (100, 200), in the parent's space
    };
    // For a flip at y 200 the 44 high picture covers 156 to 200. For a turn at x 100 the 36 by 44
    // picture becomes 44 by 36 and covers 56 to 100. An unknown word leaves the arrow as it is,
    // the same as "up".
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
        // Bounds in the parent's space include the flip and the turn, while x and y would still
        // read 100 and 200.
        const plat::Rectangle b = arrow->getBounds(&parent);
        // A small tolerance, because a turn goes through sine and cosine and rarely gives whole
        // numbers.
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

// Checks the place, size and options of the mask, then that it takes touches, then what is used
// when no common set is installed.
TEST_F(UICreatorTest, TheMaskCoversTheStageBelowEverythingAndTakesTouches)
{
    plat::Sprite container;
    auto below = std::make_shared<plat::Quad>(100, 50);
    container.addChild(below);
    auto mask = UICreator::addBackgroundMask(container, json{{"y", 10}, {"alpha", 0.3}, {"visible", "no"}});
    ASSERT_EQ(container.getChildAt(0), mask) << "inserted as the first child";
    EXPECT_EQ(mask->name(), "bgmask");
    EXPECT_EQ(dynamic_cast<plat::Image*>(mask.get())->texture(), blackTexture);
    // The 16 by 16 texture is stretched to the full stage.
    EXPECT_DOUBLE_EQ(mask->width(), 960);
    EXPECT_DOUBLE_EQ(mask->height(), 640);
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.3) << "options override the default 0.6";
    EXPECT_DOUBLE_EQ(mask->y(), 10);
    EXPECT_TRUE(mask->visible()) << "an option of the wrong kind is skipped";

    // The mask was inserted below the 100 by 50 box, which also covers the point (20, 30). It is
    // moved to the top so that the hit test meets the mask first; starting at y 10, it covers that
    // point as well.
    UICreator::moveFront(mask.get());
    EXPECT_EQ(container.hitTest({20, 30}), mask.get()) << "what lies under the mask cannot be touched";

    // Takes the common set away for the rest of the test; clearing it once more in TearDown does
    // no harm.
    CommonAssets::set(nullptr);
    plat::Sprite bare;
    auto standIn = UICreator::addBackgroundMask(bare);
    EXPECT_DOUBLE_EQ(standIn->width(), 960) << "a plain box of the same size without the common set";
    EXPECT_DOUBLE_EQ(standIn->alpha(), UICreator::MASK_ALPHA);
}

// The object changes its index in the parent and is not removed and added again. A removal would
// send REMOVED and ADDED, and listeners that clean up on removal would run for an object that
// stays.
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
    // The others keep their order: a, b, c becomes b, c, a.
    EXPECT_EQ(parent.children(), (std::vector<std::shared_ptr<plat::DisplayObject>>{b, c, a}));
    EXPECT_EQ(notices, 0) << "it never leaves the parent, so what listens to it stays";

    plat::Sprite orphan;
    // An object without a parent and a null pointer are both accepted and nothing happens, so
    // callers need not check first.
    UICreator::moveFront(&orphan);
    UICreator::moveFront(nullptr);
}

// Fields are applied one by one. An unknown key such as "colour" or a value of the wrong kind such
// as a text for alpha is passed over, and the fields after it still count.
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
    // Setting a width changes the scale: 30 / 10 = 3.
    EXPECT_DOUBLE_EQ(quad.scaleX(), 3) << "width 30 stretches the 10 wide box";
    EXPECT_DOUBLE_EQ(quad.scaleY(), 3) << "a scale comes after the size and overrides it";
    EXPECT_FALSE(quad.touchable());
    EXPECT_DOUBLE_EQ(quad.alpha(), 1) << "a text is no alpha";

    // An array holds no named fields, and a null object has nothing to set. Both calls leave the
    // box where it was.
    UICreator::setOptions(&quad, json::array({1, 2}));
    UICreator::setOptions(nullptr, json{{"x", 1}});
    EXPECT_DOUBLE_EQ(quad.x(), 5);
}

// Builds one descriptor of each kind in a single call and then finds the results by name. The last
// part feeds in data of the wrong shape, which may build less but must not throw.
TEST_F(UICreatorTest, CreateBuildsEveryKindInOrderAndConsumesTheArray)
{
    testing_support::TestClock clock;
    std::shared_ptr<plat::AssetSet> scene = sceneSet();
    // The odd sizes matter below: 40 by 20 gives the anchored place (-20, -10), and the plate is
    // 90 wide so that a width of 180 would mean a scale of 2.
    auto title = plain(40, 20);
    auto plate = plain(90, 30);
    scene->addTexture("title", title);
    scene->addTexture("plate", plate);

    auto container = std::make_shared<plat::Sprite>();
    // Gives the container the stage size, so centring works with 960. It also holds index 0 until
    // the mask is inserted below it.
    container->addChild(std::make_shared<plat::Quad>(960, 640));
    // The descriptors mix sources on purpose: a name without "src" is looked up in the common set,
    // and "src" set to "scene" sends the lookup to the scene's set.
    json elements = json::array({
        {{"type", "Image"},
         {"name", "pic"},
         {"texture", "star"},
         {"x", 10},
         {"alpha", 0},
         {"visible", false}},
        {{"type", "TextField"},
         {"name", "tf"},
         {"width", 200},
         {"height", 40},
         {"text", "Hi"},
         {"hAlign", "left"},
         {"vAlign", "top"},
         {"bold", true},
         {"color", 0xFF0000}},
        {{"type", "TextFieldExtended"}, {"name", "plain"}, {"width", 100}, {"height", 20}},
        {{"type", "ButtonExtended"},
         {"name", "go"},
         {"src", "scene"},
         {"text", "Go"},
         {"fontColor", 0x00FF00},
         {"hAlign", "center"},
         {"enabled", false}},
        {{"type", "Button"},
         {"name", "platebtn"},
         {"src", "scene"},
         {"texture", "plate"},
         {"fontSize", 16},
         {"touchable", false},
         {"width", 180},
         {"scaleX", 1.5}},
        {{"type", "ProgressBar"}, {"name", "bar"}},
        {{"type", "ProgressBar"}, {"name", "task"}, {"color", ProgressBar::DRAWTASK}},
        {{"type", "Sprite"}, {"name", "holder"}, {"texture", "title"}, {"anchor", true}, {"y", 50}},
        {{"type", "MovieClip"}, {"name", "spark"}, {"texture", "spark_"}, {"frameRate", 24}},
        {{"type", "bgmask"}},
        {{"type", "Unknown"}, {"name", "nothing"}},
    });
    // The array is passed by reference and comes back empty, so a caller who wants to build the
    // same layout twice has to keep a copy.
    UICreator::create(*container, elements);
    EXPECT_TRUE(elements.empty()) << "the array is consumed";

    // The mask comes near the end of the array and still lands at index 0, so its place in the
    // data does not matter.
    ASSERT_EQ(container->getChildAt(0)->name(), "bgmask") << "the mask goes below everything";
    EXPECT_EQ(container->getChildByName("nothing"), nullptr);

    auto pic = childOf<plat::Image>(*container, "pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->texture(), CommonAssets::texture("star"));
    // Zero counts as not given here, so a descriptor cannot make a picture fully transparent
    // through alpha. Hiding it takes "visible" set to false, which is checked next.
    EXPECT_DOUBLE_EQ(pic->alpha(), 1) << "an alpha of 0 leaves it opaque";
    EXPECT_FALSE(pic->visible()) << "visible false hides it";
    EXPECT_DOUBLE_EQ(pic->x(), 10);
    EXPECT_FALSE(pic->touchable());

    auto tf = childOf<TextFieldExtended>(*container, "tf");
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->text(), "Hi");
    // The size the field gets when the descriptor names none.
    EXPECT_EQ(tf->fontSize(), 24);
    EXPECT_EQ(tf->color(), 0xFF0000u);
    EXPECT_EQ(tf->hAlign(), plat::HAlign::Left);
    EXPECT_EQ(tf->vAlign(), plat::VAlign::Top);
    EXPECT_TRUE(tf->bold());
    EXPECT_TRUE(tf->autoScale());
    EXPECT_FALSE(tf->touchable());
    auto plainField = childOf<TextFieldExtended>(*container, "plain");
    ASSERT_NE(plainField, nullptr) << "both text field words give a game text field";
    EXPECT_EQ(plainField->color(), 0xFFFFFFu);
    EXPECT_EQ(plainField->hAlign(), plat::HAlign::Center);

    auto go = childOf<ButtonExtended>(*container, "go");
    ASSERT_NE(go, nullptr);
    // "src" decides where a named texture is looked up. Without a name it has no effect, and the
    // button takes the common plate.
    EXPECT_EQ(go->upState(), btnTexture) << "no texture of its own: the common btn, whatever src says";
    EXPECT_EQ(go->text(), "Go");
    EXPECT_TRUE(go->fontBold());
    EXPECT_EQ(go->fontSize(), 20);
    EXPECT_EQ(go->fontColor(), 0x00FF00u);
    EXPECT_DOUBLE_EQ(go->x(), (960 - 126) / 2.0) << "centred in the container";
    // A disabled button keeps touchable at true, so the two states are separate.
    EXPECT_FALSE(go->enabled());
    EXPECT_TRUE(go->touchable());
    auto plateButton = childOf<ButtonExtended>(*container, "platebtn");
    ASSERT_NE(plateButton, nullptr);
    EXPECT_EQ(plateButton->upState(), plate);
    EXPECT_EQ(plateButton->fontSize(), 16);
    EXPECT_FALSE(plateButton->touchable());
    // Width 180 on the 90 wide plate gives a scale of 2, and the scaleX that is applied afterwards
    // sets it to 1.5.
    EXPECT_DOUBLE_EQ(plateButton->scaleX(), 1.5) << "a later scale overrides the width";

    auto bar = childOf<ProgressBar>(*container, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), ProgressBar::RED) << "no colour: kind 0";
    EXPECT_FALSE(bar->touchable());
    // For a progress bar "color" picks the kind and is not a colour value.
    EXPECT_EQ(childOf<ProgressBar>(*container, "task")->kind(), ProgressBar::DRAWTASK);

    auto holder = childOf<plat::Sprite>(*container, "holder");
    ASSERT_NE(holder, nullptr);
    // A Sprite descriptor with a texture builds a container and puts the picture inside it.
    // Position and name go to the container, the anchor offset to the picture.
    auto picture = std::dynamic_pointer_cast<plat::Image>(holder->getChildAt(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), title);
    // Half of the 40 by 20 picture: -20 across and -10 down. The holder's own y of 50 is not
    // touched by this.
    EXPECT_DOUBLE_EQ(picture->x(), -20) << "anchored: centred on the container's origin";
    EXPECT_DOUBLE_EQ(picture->y(), -10);
    EXPECT_DOUBLE_EQ(holder->y(), 50);
    EXPECT_FALSE(holder->touchable());

    auto spark = childOf<plat::MovieClip>(*container, "spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->numFrames(), 2);
    EXPECT_DOUBLE_EQ(spark->fps(), 24);
    // A clip moves on only while a clock steps it, so a clip that was built but not registered
    // would stand still on its first frame.
    EXPECT_TRUE(plat::FrameClock::main().contains(spark.get())) << "it plays on the frame clock";

    // Data of the wrong shape builds what it can and never throws.
    json odd =
        json::array({42, {{"type", 7}}, {{"type", "Image"}, {"x", "far"}, {"texture", json::array()}}});
    // Three broken entries: a number in place of a record, a type that is a number, and an image
    // with a text for x and an array for its texture. They are consumed like good ones.
    EXPECT_NO_THROW(UICreator::create(*container, odd));
    EXPECT_TRUE(odd.empty());
    json notAnArray = {{"type", "Image"}};
    // A single record in place of an array is not a list of descriptors, and the call has to
    // return without throwing.
    EXPECT_NO_THROW(UICreator::create(*container, notAnArray));
}

// renderLayout takes its textures from the set passed in and works on the caller's array. It
// writes missing values into the records, and a record can take its place from a sibling that is
// already in the container.
TEST_F(UICreatorTest, TheHandWrittenTableFillsItsDefaultsAndAttachesToSiblings)
{
    testing_support::LogCapture log;
    plat::AssetSet textures;
    auto draw = plain(100, 60);
    textures.addTexture("btn_draw", draw);
    plat::Sprite container;
    json layout = json::array({
        {{"type", "ButtonExtended"}, {"name", "btnDraw"}, {"texture", "btn_draw"}, {"x", 10.6}, {"y", 20.4}},
        {{"type", "TextField"}, {"name", "timer"}, {"width", 90}, {"attach", "btnDraw"}, {"x", 5}, {"y", 62}},
        {{"type", "TextField"},
         {"name", "lost"},
         {"width", 90},
         {"attach", "nowhere"},
         {"x", 5},
         {"y", 5},
         {"textFormat", {{"size", 14}, {"hAlign", "right"}}}},
        {{"type", "Quad"}, {"name", "skipped"}},
    });
    // The array is not consumed here as it is by create. The checks further down read the
    // filled-in defaults back from it.
    UICreator::renderLayout(container, layout, &textures);

    auto button = childOf<ButtonExtended>(container, "btnDraw");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->upState(), draw);
    // Positions are rounded to whole numbers: 10.6 becomes 11 and 20.4 becomes 20.
    EXPECT_DOUBLE_EQ(button->x(), 11);
    EXPECT_DOUBLE_EQ(button->y(), 20);
    EXPECT_TRUE(button->useHandCursor());
    EXPECT_TRUE(button->fontBold());
    EXPECT_EQ(button->fontSize(), 20);

    auto timer = childOf<TextFieldExtended>(container, "timer");
    ASSERT_NE(timer, nullptr);
    // The record's x and y are an offset from the sibling: 11 + 5 = 16 across and 20 + 62 = 82
    // down.
    EXPECT_DOUBLE_EQ(timer->x(), 16) << "placed from its sibling";
    EXPECT_DOUBLE_EQ(timer->y(), 82);
    // The record gives no height, so this is the default, the same 30 that is then found in the
    // record.
    EXPECT_EQ(timer->boxBounds().height, 30);
    EXPECT_EQ(timer->fontSize(), 20);
    EXPECT_EQ(timer->color(), 0x0FFFFFu);
    EXPECT_FALSE(timer->touchable());
    EXPECT_EQ(layout[1]["height"], 30) << "defaults are written into the record";
    EXPECT_EQ(layout[1]["text"], "");
    // The whole format object is compared, so a further default written into it would fail here.
    EXPECT_EQ(layout[1]["textFormat"], json({{"size", 20}, {"color", 0x0FFFFF}}));

    auto lost = childOf<TextFieldExtended>(container, "lost");
    ASSERT_NE(lost, nullptr);
    // The offset of 5 and 5 is dropped together with the missing sibling, not used as a position
    // of its own. The field is still built and the miss is logged.
    EXPECT_DOUBLE_EQ(lost->x(), 0) << "a missing sibling leaves it at the origin";
    EXPECT_DOUBLE_EQ(lost->y(), 0);
    EXPECT_EQ(lost->fontSize(), 14);
    EXPECT_EQ(lost->hAlign(), plat::HAlign::Right);
    EXPECT_TRUE(log.contains("UICreator :: renderLayout :: display object is null"));
    // A kind this table does not handle is skipped, and the records before it are not affected.
    EXPECT_EQ(container.getChildByName("skipped"), nullptr);
}

// Covers the three helpers that place an object by its parent's size: centring on one axis,
// anchoring on the parent's origin, and spreading a row of buttons.
TEST_F(UICreatorTest, AlignmentCentresInTheParentAndRowsOfButtonsSitEvenly)
{
    auto wide = parentOf(1200, 640);
    auto box = std::make_shared<plat::Quad>(100, 40);
    wide->addChild(box);
    UICreator::setHorizontalAlignment(*box);
    // (960 - 100) / 2 = 430. Using the full 1200 would give 550 and push the box off the middle of
    // the visible stage.
    EXPECT_DOUBLE_EQ(box->x(), 430) << "a parent wider than the stage centres within 960";
    UICreator::setVerticalAlignment(*box);
    // (640 - 40) / 2 = 300.
    EXPECT_DOUBLE_EQ(box->y(), 300);
    UICreator::setHorizontalAlignment(*box, "left");
    EXPECT_DOUBLE_EQ(box->x(), 430) << "other types do nothing";

    auto holder = std::make_shared<plat::Sprite>();
    auto only = std::make_shared<plat::Quad>(100, 50);
    holder->addChild(only);
    UICreator::setAnchor(*only);
    // Half the size taken off on both axes: -50 and -25 for a 100 by 50 box.
    EXPECT_DOUBLE_EQ(only->x(), -50) << "the parent's origin at the object's centre";
    EXPECT_DOUBLE_EQ(only->y(), -25);
    plat::Quad orphan(10, 10);
    // Without a parent there is nothing to align to, so both calls return with the position
    // unchanged.
    UICreator::setAnchor(orphan);
    UICreator::setHorizontalAlignment(orphan);
    EXPECT_DOUBLE_EQ(orphan.x(), 0);

    // Three buttons of 100 with 20 between them take 340. That leaves (960 - 340) / 2 = 310 on
    // either side, and the places follow in steps of 120.
    auto row = parentOf(960, 100);
    std::vector<std::shared_ptr<plat::DisplayObject>> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(row->addChild(std::make_shared<plat::Quad>(100, 40)));
    }
    UICreator::alignButtons(buttons);
    EXPECT_DOUBLE_EQ(buttons[0]->x(), 310);
    EXPECT_DOUBLE_EQ(buttons[1]->x(), 430);
    EXPECT_DOUBLE_EQ(buttons[2]->x(), 550);
    auto single = parentOf(960, 100);
    std::vector<std::shared_ptr<plat::DisplayObject>> one{
        single->addChild(std::make_shared<plat::Quad>(101, 40))};
    UICreator::alignButtons(one);
    // (960 - 101) / 2 is 429.5, which becomes 429. The odd width is there to tell cutting from
    // rounding, which would give 430.
    EXPECT_DOUBLE_EQ(one[0]->x(), 429) << "one button is centred, its place cut to a whole number";
    // An empty row is accepted and nothing is placed.
    UICreator::alignButtons({});
}

// The three helpers take a JSON object whose keys are child names. A key without a matching child
// is logged and skipped, so one wrong name does not stop the others from being filled.
TEST_F(UICreatorTest, FieldsAndLabelsAreFilledByChildName)
{
    testing_support::LogCapture log;
    plat::Sprite screen;
    // The screen's name appears at the start of the log line of updateButtonText, which is why it
    // is set here.
    screen.setName("ShopPanel");
    auto total = std::make_shared<TextFieldExtended>(100, 30, "old");
    total->setName("txtTotal");
    screen.addChild(total);
    auto buy = std::make_shared<ButtonExtended>(btnTexture);
    buy->setName("btnBuy");
    screen.addChild(buy);

    // The value is a number and the field shows it as "1250", so callers need not convert it
    // first.
    UICreator::updateTextField(screen, json{{"txtTotal", 1250}, {"txtGone", "x"}});
    EXPECT_EQ(total->text(), "1250");
    // Filling a field also takes it out of touch handling.
    EXPECT_FALSE(total->touchable());
    EXPECT_TRUE(log.contains("UICreator :: updateTextField :: TextField not found >> txtGone"));

    // The values are language keys and go through a lookup. setupNavigation below takes its labels
    // as they are.
    UICreator::updateButtonText(screen, json{{"btnBuy", "btn18"}, {"btnGone", "btn1"}});
    EXPECT_EQ(buy->text(), "btn18") << "the language text of the key (the key without a table)";
    EXPECT_TRUE(log.contains("ShopPanel :: updateButtonText :: btn not found >> btnGone"));

    UICreator::setupNavigation(json{{"btnBuy", "Buy"}, {"btnNone", "x"}}, screen);
    EXPECT_EQ(buy->text(), "Buy");
    EXPECT_EQ(buy->textVAlign(), plat::VAlign::Bottom);
    const plat::Rectangle label = buy->textBounds();
    // The label box starts at 3 and is 40 high, so it ends at 43, 5 above the lower edge of the 48
    // high plate. Aligned to the bottom, the text sits low on the button and leaves the upper part
    // free.
    EXPECT_DOUBLE_EQ(label.y, 48 - 45);
    EXPECT_DOUBLE_EQ(label.width, 126);
    EXPECT_DOUBLE_EQ(label.height, 40);
    EXPECT_TRUE(log.contains("UICreator :: setupNavigation :: button not found >> btnNone"));
    // The label "Buy" from the call before has to survive, so an empty value does not clear a
    // button.
    UICreator::setupNavigation(json{{"btnBuy", ""}}, screen);
    EXPECT_EQ(buy->text(), "Buy") << "an empty label changes nothing";
}

// With animation on, numbers count up from the value on show while texts change at once. The field
// names pick the values: gold comes from the account, the others from the character.
TEST_F(UICreatorTest, GenericFieldsCountNumbersAndSetTextsAtOnce)
{
    testing_support::TestClock clock;
    vk::controller::Account& account = vk::controller::Account::getInstance();
    // The account is one object for the whole process. Its gold is remembered here and put back on
    // the last line, or later tests would start from another amount.
    const int gold = account.gold();
    account.setGold(500);
    auto record = std::make_shared<json>(json{{"name", "Kaito"}, {"level", 7}});
    vk::controller::character::CharacterCore hero(1, record);

    plat::Sprite status;
    for (const char* name : {"gold", "charname", "level", "critical", "armor"}) {
        // The starting text "100" is what the count begins from. An empty field would not show
        // that the shown value is read.
        auto field = std::make_shared<TextFieldExtended>(100, 30, "100");
        field->setName(name);
        status.addChild(field);
    }
    auto text = [&](const char* name) { return childOf<plat::TextField>(status, name)->text(); };

    UICreator::updateGenericFields(status, &hero, true);
    EXPECT_EQ(text("charname"), "Kaito") << "texts are set at once";
    // Shown with a percent sign, so it is treated as a text and set in the first frame.
    EXPECT_EQ(text("critical"), plat::Json::numberText(hero.critical()) + "%");
    EXPECT_EQ(text("gold"), "100") << "numbers count from what is shown";
    clock.run(0.5);
    // The count runs evenly over one second: 100 + 400 * 0.5 = 300.
    EXPECT_EQ(text("gold"), "300") << "half way from 100 to 500";
    // Brings the total to 1.1 seconds, past the end, to show that the count stops at 500 and does
    // not run on to 540.
    clock.run(0.6);
    EXPECT_EQ(text("gold"), "500");
    EXPECT_EQ(text("level"), "7");
    EXPECT_FALSE(childOf<plat::TextField>(status, "gold")->touchable());

    account.setGold(42);
    // Animation is off by default, so the field jumps from 500 to 42 without a frame passing.
    UICreator::updateGenericFields(status, &hero);
    EXPECT_EQ(text("gold"), "42") << "without animate, at once";
    EXPECT_EQ(text("armor"), std::to_string(hero.armor()));
    account.setGold(gold);
}

// Several small builders with fixed looks. The card is checked pixel by pixel, since it is drawn
// at run time and has no texture to compare with.
TEST_F(UICreatorTest, BadgesCardsButtonsAndMarkers)
{
    auto notice = UICreator::createNotice("badge", "3");
    EXPECT_EQ(notice->name(), "badge");
    auto circle = std::dynamic_pointer_cast<plat::Image>(notice->getChildAt(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->texture(), circleTexture);
    auto count = childOf<TextFieldExtended>(*notice, "tf");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(count->fontSize(), 16);
    EXPECT_TRUE(count->bold());
    // The same width as the circle, so the centred count stands in the middle of the badge.
    EXPECT_EQ(count->boxBounds().width, 30);
    EXPECT_EQ(count->hAlign(), plat::HAlign::Center);
    EXPECT_EQ(count->vAlign(), plat::VAlign::Center);
    EXPECT_FALSE(count->touchable());

    // The card: white, rounded, 5 beyond the content, a soft shadow to the lower right.
    plat::Sprite detail;
    auto content = std::make_shared<plat::Quad>(100, 60);
    detail.addChild(content);
    // Measures the contents as they are at this moment, so it has to come after they were added.
    UICreator::createBackground(detail);
    auto card = std::dynamic_pointer_cast<plat::Image>(detail.getChildAt(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "bg");
    EXPECT_DOUBLE_EQ(card->x(), -5);
    EXPECT_DOUBLE_EQ(card->y(), -5);
    // The white card is 100 + 2 * 5 = 110 wide and 60 + 2 * 5 = 70 high. The picture is 13 larger
    // both ways to make room for the shadow, which gives 123 by 83.
    EXPECT_DOUBLE_EQ(card->width(), 110 + 3 + 10);
    EXPECT_DOUBLE_EQ(card->height(), 70 + 3 + 10);
    const auto& pixels = card->texture()->data()->pixels();
    // 123 is the picture's width in pixels and so the length of a row. If the card's size changes,
    // this number has to change with it, or the samples come from other places.
    auto alpha = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 123 + x) * 4 + 3)]; };
    auto red = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * 123 + x) * 4)]; };
    EXPECT_EQ(alpha(55, 35), 255);
    EXPECT_EQ(red(55, 35), 255) << "white inside";
    EXPECT_EQ(alpha(0, 0), 0) << "the corner is rounded off";
    // x 111 lies just outside the 110 wide card and still inside the shadow: 0.4 * 255 = 102.
    EXPECT_EQ(alpha(111, 40), 102) << "the shadow beyond the right edge, black at 0.4";
    EXPECT_EQ(red(111, 40), 0);
    EXPECT_EQ(alpha(118, 40), 0) << "room left beyond the shadow";
    // The card was put in below the contents, so what it frames stays visible on top of it.
    EXPECT_EQ(detail.getChildAt(1), content);

    // Asks for centring without having a parent; the option must not fail, and the caller adds the
    // button later.
    auto button = UICreator::createButton(json{{"text", "OK"}, {"enabled", false}, {"hAlign", "center"}});
    EXPECT_EQ(button->parent(), nullptr) << "not added anywhere";
    EXPECT_EQ(button->upState(), btnTexture);
    EXPECT_EQ(button->text(), "OK");
    EXPECT_FALSE(button->enabled());

    plat::Sprite marked;
    UICreator::showRegistrationPoint(marked);
    ASSERT_EQ(marked.numChildren(), 1);
    const plat::Rectangle mark = marked.getChildAt(0)->getBounds(&marked);
    // The mark runs from -5 to 5, so its middle is on the sprite's origin.
    EXPECT_DOUBLE_EQ(mark.x, -5);
    EXPECT_DOUBLE_EQ(mark.width, 10);
}

// A touch reports the innermost object it hit. Inside a button that is the picture, then the
// contents sprite, then the button, so the search goes up two levels and checks what it finds
// there.
TEST_F(UICreatorTest, AButtonTouchIsFoundTwoLevelsAboveThePicture)
{
    auto button = std::make_shared<ButtonExtended>(btnTexture);
    auto stage = std::make_shared<plat::Sprite>();
    stage->addChild(button);
    plat::Touch touch;
    // The button's picture lies in its contents sprite.
    auto contents = std::dynamic_pointer_cast<plat::Sprite>(button->getChildAt(0));
    ASSERT_NE(contents, nullptr);
    touch.target = contents->getChildAt(0);
    EXPECT_EQ(UICreator::isButtonTouch(&touch), button.get());

    // Built to the same depth as the button, picture in sprite in sprite. The second level up is
    // then a plain sprite, which shows that the class is checked and not just the depth.
    auto picture = std::make_shared<plat::Quad>(10, 10);
    auto holder = std::make_shared<plat::Sprite>();
    holder->addChild(picture);
    stage->addChild(holder);
    touch.target = picture;
    EXPECT_EQ(UICreator::isButtonTouch(&touch), nullptr);
    // A touch without a target and a null touch both give no button.
    touch.target.reset();
    EXPECT_EQ(UICreator::isButtonTouch(&touch), nullptr);
    EXPECT_EQ(UICreator::isButtonTouch(nullptr), nullptr);
}

// A press needs two things: the touch began on the button, told by its target, and it ended inside
// the button's bounds, told by its position. pressedButton can also ask for a certain parent,
// while liftedOn checks one given button.
TEST_F(UICreatorTest, APressCountsOnlyWhereTheFingerLiftsOverTheButtonItBeganOn)
{
    auto stage = std::make_shared<plat::Sprite>();
    auto row = std::make_shared<plat::Sprite>();
    auto button = std::make_shared<ButtonExtended>(btnTexture);
    // At (100, 50) the 126 by 48 button covers 100 to 226 across and 50 to 98 down. The points
    // (150, 70) and (160, 80) lie inside it and (300, 70) does not.
    button->setX(100);
    button->setY(50);
    row->addChild(button);
    stage->addChild(row);
    auto contents = std::dynamic_pointer_cast<plat::Sprite>(button->getChildAt(0));
    ASSERT_NE(contents, nullptr);
    const std::shared_ptr<plat::DisplayObject> picture = contents->getChildAt(0);
    auto elsewhere = std::make_shared<plat::Quad>(10, 10);
    stage->addChild(elsewhere);

    // Ended is the default phase, so the table below describes finished touches and only the event
    // checks at the end name another phase.
    const auto touch = [](const std::shared_ptr<plat::DisplayObject>& on, double x, double y,
                          plat::TouchPhase phase = plat::TouchPhase::Ended) {
        plat::Touch made;
        made.phase = phase;
        made.globalX = x;
        made.globalY = y;
        made.target = on;
        return made;
    };
    struct Case
    {
        const char* what;
        plat::Touch touch;
        // Null accepts a button in any parent. Otherwise the button must be a direct child of this
        // one.
        const plat::DisplayObject* parent;
        bool pressed;
        // Whatever the parent: lifted over the button the touch began on.
        bool lifted;
    };
    // The fourth case passes the stage, which holds the row and not the button itself: no press
    // for that parent, though the finger was lifted over the button. In the fifth the position
    // fits but the target is another object, so both answers are no.
    const std::vector<Case> cases = {
        {"lifted over the button", touch(picture, 150, 70), nullptr, true, true},
        {"lifted over it, among its parent's children", touch(picture, 150, 70), row.get(), true, true},
        {"slid off before the lift", touch(picture, 300, 70), nullptr, false, false},
        {"a button of another parent", touch(picture, 150, 70), stage.get(), false, true},
        {"begun on something else, lifted over the button", touch(elsewhere, 150, 70), nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UICreator::pressedButton(c.touch, c.parent) != nullptr, c.pressed);
        EXPECT_EQ(UICreator::liftedOn(c.touch, button.get()), c.lifted);
    }
    // With no button to compare there is nothing the finger could have been lifted over.
    EXPECT_FALSE(UICreator::liftedOn(touch(picture, 150, 70), nullptr));

    // In an event only an ended touch presses: a finger still down on the button does not.
    const plat::TouchEvent down({touch(picture, 150, 70, plat::TouchPhase::Began)});
    EXPECT_EQ(UICreator::pressedButton(down, row.get()), nullptr);
    // Two touches in one event: the moving one comes first and is passed over, and the ended one
    // at (160, 80) gives the button.
    const plat::TouchEvent lifted(
        {touch(picture, 150, 70, plat::TouchPhase::Moved), touch(picture, 160, 80)});
    EXPECT_EQ(UICreator::pressedButton(lifted, row.get()), button.get());
}

// A background is placed at once, in the child named "posBackground" if there is one and otherwise
// in the panel itself. The logo is loaded and added some frames later, so its container may be
// gone by then.
TEST_F(UICreatorTest, BackgroundsGoIntoTheirSlotAndTheLogoArrivesLater)
{
    testing_support::TestClock clock;
    common->addTexture("panelbg", plain(932, 560));
    plat::Sprite panel;
    auto slot = std::make_shared<plat::Sprite>();
    slot->setName("posBackground");
    panel.addChild(slot);
    auto bg = UICreator::addBackground(panel, "panelbg", json{{"alpha", 0.5}});
    EXPECT_EQ(bg->parent(), slot.get());
    EXPECT_EQ(bg->name(), "panelbg");
    EXPECT_DOUBLE_EQ(bg->alpha(), 0.5);
    // The slot is taken out of touch handling together with its picture, so a background does not
    // catch touches.
    EXPECT_FALSE(slot->touchable());
    plat::Sprite bare;
    EXPECT_EQ(UICreator::addBackground(bare, "panelbg")->parent(), &bare);

    const std::string server = Config::STATIC_SERVER;
    // Points the server address at the source folder, so the logo is read from the local disk. The
    // closing slash is part of the address.
    Config::STATIC_SERVER = std::string(TESSAROC_SOURCE_DIR) + "/";
    auto screen = std::make_shared<plat::Sprite>();
    screen->addChild(std::make_shared<plat::Quad>(960, 640));
    std::shared_ptr<plat::Image> arrived;
    UICreator::addLogo(*screen, json{{"alignCenter", true}, {"name", "brand"}},
                       [&](const std::shared_ptr<plat::Image>& image) { arrived = image; });
    // A second container is released right after its logo was asked for. The load still runs, but
    // its callback must not be called for a container that no longer exists.
    auto gone = std::make_shared<plat::Sprite>();
    int late = 0;
    UICreator::addLogo(*gone, json::object(), [&](const std::shared_ptr<plat::Image>&) { ++late; });
    gone.reset();
    ASSERT_TRUE(clock.until([&] { return arrived != nullptr; }));
    // Put back only after the logo has arrived, so both loads were started with the local address.
    Config::STATIC_SERVER = server;

    EXPECT_EQ(arrived->parent(), screen.get());
    EXPECT_EQ(arrived->name(), "brand") << "the plain attributes come last";
    EXPECT_FALSE(arrived->touchable());
    ASSERT_NE(arrived->texture(), nullptr);
    // Centred by the size of the loaded picture, which is not known before it arrives.
    EXPECT_DOUBLE_EQ(arrived->x(), (960 - arrived->width()) / 2);
    EXPECT_DOUBLE_EQ(arrived->y(), (640 - arrived->height()) / 2);
    EXPECT_EQ(late, 0) << "a container gone before the logo gets nothing";
}

} // namespace

// A plain test without the fixture, since lists and containers take nothing from the common
// textures.
TEST(UICreatorListsTest, ListsAndContainersTakeTheSizesGapsAndLayoutsTheScreensAskFor)
{
    using plat::ui::LayoutAlign;
    using plat::ui::LayoutKind;
    using Bar = plat::ui::Scroller::ScrollBarMode;
    auto container = UICreator::createScrollContainer();
    EXPECT_EQ(container->name(), "list");
    EXPECT_EQ(container->viewWidth(), 740);
    EXPECT_EQ(container->viewHeight(), 455);
    EXPECT_EQ(container->layout().kind, LayoutKind::Tiled);
    EXPECT_EQ(container->layout().gap, 12);
    EXPECT_EQ(container->scrollBarMode(), Bar::Always);

    // An unknown word gives the same tiled layout as "tile". The rows and columns are centred
    // across, while tiles begin at the start edge.
    const std::vector<std::tuple<std::string, LayoutKind, LayoutAlign>> layouts = {
        {"vertical", LayoutKind::Vertical, LayoutAlign::Center},
        {"horizontal", LayoutKind::Horizontal, LayoutAlign::Center},
        {"tile", LayoutKind::Tiled, LayoutAlign::Start},
        {"anything", LayoutKind::Tiled, LayoutAlign::Start}};
    for (const auto& [word, kind, align] : layouts) {
        auto list = UICreator::createList("rows", 300, 200, word);
        EXPECT_EQ(list->name(), "rows");
        EXPECT_EQ(list->viewWidth(), 300);
        EXPECT_EQ(list->viewHeight(), 200);
        EXPECT_EQ(list->layout().kind, kind) << word;
        EXPECT_EQ(list->layout().align, align) << word;
        EXPECT_EQ(list->layout().gap, 12);
        EXPECT_EQ(list->scrollBarMode(), Bar::Always);
    }
    // The defaults differ between the two: 760 by 470 for a list, 740 by 455 for the scroll
    // container above.
    auto byDefault = UICreator::createList();
    EXPECT_EQ(byDefault->viewWidth(), 760);
    EXPECT_EQ(byDefault->viewHeight(), 470);
}
