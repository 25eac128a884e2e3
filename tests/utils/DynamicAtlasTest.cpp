/*
 * Bakes vector clips and text into texture atlases and checks both ways out: the atlas returned,
 * and the XML and PNG pair handed to the file saver. The fixture loads symbols from an SVG into
 * its own registry and installs a saver that collects the files in memory, so tests can read
 * region numbers from the XML and pixels from the decoded picture. A bake under the name "atlas"
 * is returned but not saved. The saver and the largest texture size are static in DynamicAtlas, so
 * they outlast a test unless they are reset.
 */
#include "utils/DynamicAtlas.h"

#include "data/Config.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/AssetSet.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieTextField.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

using vk::utils::DynamicAtlas;
namespace fs = std::filesystem;

namespace {

// One call of the file saver, kept in memory. A bake that is stored makes two of them, the XML
// first and the PNG second, and the tests index the list by that order.
struct Saved
{
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string text() const { return {bytes.begin(), bytes.end()}; }
};

// The numbers of one SubTexture element, by attribute name.
using Element = std::map<std::string, std::string>;

// Indexes the SubTexture elements by their name attribute. Two elements of one name would merge
// into a single entry, so comparing the size of the map with the expected number of frames also
// proves that the names differ. Text that does not parse is reported as a failure without ending
// the test.
std::map<std::string, Element> elementsOf(const std::string& xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    std::map<std::string, Element> elements;
    for (pugi::xml_node node : document.child("TextureAtlas").children("SubTexture")) {
        Element& element = elements[node.attribute("name").value()];
        for (pugi::xml_attribute a : node.attributes()) {
            element[a.name()] = a.value();
        }
    }
    return elements;
}

class DynamicAtlasTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    // Symbols of the fixture SVG live here and not in the global registry, so they vanish with the
    // test and cannot meet symbols of the same name elsewhere.
    plat::ClassRegistry registry;
    std::vector<Saved> saved;
    DynamicAtlas atlas;

    void SetUp() override
    {
        plat::MovieLoadResult result = plat::MovieLibrary::load(
            testing_support::TempDir::read(std::string(TESSAROC_TEST_FIXTURES) + "/atlas/bake.svg"),
            "bake.svg", registry);
        ASSERT_TRUE(result.ok());
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
        DynamicAtlas::setFileSaver([this](const std::string& name, std::vector<std::uint8_t> bytes) {
            saved.push_back({name, std::move(bytes)});
        });
    }
    void TearDown() override
    {
        // The saver captured a pointer to this fixture and must be taken out before the fixture is
        // destroyed. A size of 0 brings back the default limit, which matters after a test that
        // lowered it.
        DynamicAtlas::setFileSaver(nullptr);
        DynamicAtlas::setMaxTextureSize(0);
    }

    // The pointer returned shares ownership with the node but points at its container side,
    // through the aliasing constructor of shared_ptr. Holding it therefore keeps the whole node
    // alive, and no second owner is created for the same object.
    std::shared_ptr<plat::MovieContainer> symbol(const std::string& name)
    {
        auto node = registry.create<plat::MovieNode>(name);
        return std::shared_ptr<plat::MovieContainer>(node, node->asContainer());
    }
    // Bakes under a name that is stored and returns the XML text. The saver only appends, so the
    // list is cleared first; otherwise the front entry would belong to an earlier bake. The clip
    // is only borrowed for the call, which lets a caller pass a temporary from symbol().
    std::string bakedXml(plat::MovieContainer& clip, double scale = 1, bool checkBounds = true)
    {
        saved.clear();
        atlas.fromClipContainer(clip, scale, 0, true, checkBounds, "Baked");
        EXPECT_EQ(saved.size(), 2u);
        return saved.empty() ? "" : saved.front().text();
    }
};

} // namespace

TEST_F(DynamicAtlasTest, WritesTheDescriptionAndPictureExactly)
{
    auto clip = symbol("Bake.Small");
    auto baked = atlas.fromClipContainer(*clip, 1, 0, true, true, "Small");

    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, "Small.xml");
    EXPECT_EQ(saved[1].name, "Small.png");
    // The box is 20 wide, so with a gap of one pixel the first walk frame starts at 21, and after
    // its 8 pixels and another gap the second starts at 30. It ends at 38, the width of the
    // canvas, as no gap follows the last item. The two walk frames share a box 12 wide: the second
    // is drawn 4 further right, hence frameX -4 and 4 + 8 = 12. The box itself is no clip, so it
    // has a frame size of 0 and the negated corner of its bounds.
    EXPECT_EQ(saved[0].text(),
              "<TextureAtlas imagePath=\"Small.png\">\n"
              "  <SubTexture name=\"box_00000\" x=\"0\" y=\"0\" width=\"20\" height=\"10\" frameX=\"-5\" "
              "frameY=\"-6\" frameWidth=\"0\" frameHeight=\"0\"/>\n"
              "  <SubTexture name=\"walk_00000\" x=\"21\" y=\"0\" width=\"8\" height=\"8\" frameX=\"0\" "
              "frameY=\"0\" frameWidth=\"12\" frameHeight=\"8\" frameLabel=\"go\"/>\n"
              "  <SubTexture name=\"walk_00001\" x=\"30\" y=\"0\" width=\"8\" height=\"8\" frameX=\"-4\" "
              "frameY=\"0\" frameWidth=\"12\" frameHeight=\"8\"/>\n"
              "</TextureAtlas>")
        << "the second frame of the same label carries none";

    // The picture is the canvas, with its transparency; the atlas returned is made of the same.
    plat::RgbaImage png = plat::ImageCodec::decodePng(saved[1].bytes);
    ASSERT_EQ(png.width, 38);
    ASSERT_EQ(png.height, 10);
    ASSERT_NE(baked->texture(), nullptr);
    EXPECT_EQ(baked->texture()->data()->pixels(), png.pixels);
    // Pixels are rows of four bytes, red, green, blue and alpha. On this canvas, 38 wide, pixel
    // (25, 4) starts at byte (4 * 38 + 25) * 4 = 708.
    auto pixel = [&](int x, int y) { return &png.pixels[static_cast<std::size_t>((y * png.width + x) * 4)]; };
    EXPECT_EQ(pixel(10, 5)[0], 255) << "the red box";
    EXPECT_EQ(pixel(25, 4)[1], 255) << "the green foot";
    EXPECT_EQ(pixel(20, 5)[3], 0) << "the gap between items";
    EXPECT_EQ(pixel(25, 9)[3], 0) << "below the shorter item";
    EXPECT_EQ(baked->getNames(), (std::vector<std::string>{"box_00000", "walk_00000", "walk_00001"}));
    EXPECT_EQ(baked->getFrameLabel("walk_00000"), "go");
}

TEST_F(DynamicAtlasTest, AnimatedChildGivesOneFramePerFrameInOneBox)
{
    // Every frame is 16 wide and frame m sits m pixels to the right, up to 11, so the box that
    // holds them all is 11 + 16 = 27 wide. The last frame also sits one pixel lower, which shows
    // as frameY -1. All frames carry the same box, so playing them back keeps the picture in
    // place.
    auto clip = symbol("Bake.Action");
    std::map<std::string, Element> checked = elementsOf(bakedXml(*clip));
    ASSERT_EQ(checked.size(), 12u);
    for (int m = 0; m < 12; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "action_%05d", m);
        ASSERT_TRUE(checked.count(name)) << name;
        const Element& e = checked[name];
        EXPECT_EQ(e.at("width"), "16") << name;
        EXPECT_EQ(e.at("frameWidth"), "27") << name;
        EXPECT_EQ(e.at("frameHeight"), "31") << name;
        EXPECT_EQ(e.at("frameX"), std::to_string(m < 11 ? -m : -11)) << name;
        EXPECT_EQ(e.at("frameY"), m < 11 ? "0" : "-1") << name;
        // A label is written only on the frame where it begins: frames 1 to 5 still belong to
        // "start" but have no frameLabel attribute. The comparison below reads a missing attribute
        // as an empty string.
        std::string label = m == 0 ? "start" : m == 6 ? "hit" : "";
        EXPECT_EQ(e.count("frameLabel") ? e.at("frameLabel") : "", label) << name;
    }

    // Without bounds checking there is no frame box; a child that is no clip never has one and
    // its frame lies at the negated corner of its drawn bounds (a shape off the pixel grid is
    // drawn over every pixel it touches).
    std::map<std::string, Element> unchecked = elementsOf(bakedXml(*clip, 1, false));
    // Frame 3 lay at -3, 0 inside the shared box. Without the box its own corner is given instead,
    // -13, -20, so the box had its corner at 10, 20.
    EXPECT_EQ(unchecked["action_00003"]["frameWidth"], "0");
    EXPECT_EQ(unchecked["action_00003"]["frameX"], "-13");
    EXPECT_EQ(unchecked["action_00003"]["frameY"], "-20");
    std::map<std::string, Element> offset = elementsOf(bakedXml(*symbol("Bake.Offset")));
    EXPECT_EQ(offset["chip_00000"], (Element{{"name", "chip_00000"},
                                             {"x", "0"},
                                             {"y", "0"},
                                             {"width", "21"},
                                             {"height", "11"},
                                             {"frameX", "-10"},
                                             {"frameY", "-20"},
                                             {"frameWidth", "0"},
                                             {"frameHeight", "0"}}));
}

TEST_F(DynamicAtlasTest, PacksRowsOf640PixelsOnePixelApart)
{
    struct Size
    {
        int width, height;
    };
    // One layout to check. The places are the expected top left corners, matched to the items by
    // index, and the canvas size is the extent of everything placed.
    struct Case
    {
        const char* what;
        std::vector<Size> items;
        std::vector<std::pair<int, int>> places;
        int canvasWidth, canvasHeight;
    };
    // The next item starts one pixel after the last one and moves to a new row if it would end
    // beyond 640. In the first case the third item would run from 602 to 652, so it goes to y = 20
    // + 1 = 21, and the canvas is 21 + 5 = 26 high. In the fourth case the rows start at 0, 4 + 1
    // = 5 and 5 + 3 + 1 = 9, and the canvas ends at 9 + 2 = 11.
    const std::vector<Case> cases = {
        {"300, 300, 50: the second ends at 601, the third starts a row",
         {{300, 20}, {300, 10}, {50, 5}},
         {{0, 0}, {301, 0}, {0, 21}},
         601,
         26},
        {"an item of exactly 640 fits a row", {{640, 4}}, {{0, 0}}, 640, 4},
        {"an item may end exactly at 640", {{319, 4}, {320, 6}}, {{0, 0}, {320, 0}}, 640, 6},
        {"641 fills a row by itself and widens the canvas",
         {{10, 4}, {641, 3}, {5, 2}},
         {{0, 0}, {0, 5}, {0, 9}},
         641,
         11},
        {"a row is as high as its tallest item, plus 1",
         {{100, 10}, {100, 30}, {500, 5}},
         {{0, 0}, {101, 0}, {0, 31}},
         500,
         36},
    };
    for (const Case& c : cases) {
        std::string svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\"><g id=\"Rows\">";
        // Builds one rectangle per item, named i0, i1 and so on; the bake appends the frame
        // number, so the regions are looked up as i0_00000. The rectangles all lie at the origin,
        // because packing goes by their size and order and not by where they are drawn.
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            svg += "<rect tm:name=\"i" + std::to_string(i) + "\" width=\"" +
                   std::to_string(c.items[i].width) + "\" height=\"" + std::to_string(c.items[i].height) +
                   "\"/>";
        }
        // Each case defines a symbol called Rows, so each gets a registry of its own.
        plat::ClassRegistry rows;
        ASSERT_TRUE(plat::MovieLibrary::load(svg + "</g></svg>", "rows.svg", rows).ok());
        auto node = rows.create<plat::MovieNode>("Rows");
        auto baked = atlas.fromClipContainer(*node->asContainer());
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const auto* region = baked->getRegion("i" + std::to_string(i) + "_00000");
            ASSERT_NE(region, nullptr) << c.what;
            EXPECT_EQ(region->region.x, c.places[i].first) << c.what << ", item " << i;
            EXPECT_EQ(region->region.y, c.places[i].second) << c.what << ", item " << i;
            EXPECT_EQ(region->region.width, c.items[i].width) << c.what << ", item " << i;
        }
        EXPECT_EQ(baked->texture()->width(), c.canvasWidth) << c.what;
        EXPECT_EQ(baked->texture()->height(), c.canvasHeight) << c.what;
    }
    EXPECT_TRUE(saved.empty()) << "an atlas named \"atlas\" is not stored";
}

TEST_F(DynamicAtlasTest, ScalingDrawsAScaledCopyAndLeavesTheClipAsFound)
{
    auto clip = symbol("Bake.Shadow");
    auto plate = clip->getChildByName("plate");
    // Copies taken before the bake, to compare with what the child holds afterwards.
    const std::vector<plat::MovieFilter> filters = plate->filters();
    const plat::MovieMatrix transform = plate->transform();

    auto baked = atlas.fromClipContainer(*clip, 0.5, 0, true, true, "Shadow");
    // 10 x 5 after scaling; the shadow, moved 4 and blurred 4 (both halved), reaches 4 above and
    // 8 to the right.
    Element plateFrame = elementsOf(saved.at(0).text())["plate_00000"];
    // The width is the plate's 10 plus 8 to the right. The height is 4 above, the plate's 5 and 4
    // below. The drawn area begins above the origin, at -4, and its negated corner makes frameY
    // positive.
    EXPECT_EQ(plateFrame["width"], "18");
    EXPECT_EQ(plateFrame["height"], "13");
    EXPECT_EQ(plateFrame["frameY"], "4");
    plat::RgbaImage png = plat::ImageCodec::decodePng(saved.at(1).bytes);
    auto alpha = [&](int x, int y) {
        return png.pixels[static_cast<std::size_t>((y * png.width + x) * 4 + 3)];
    };
    // The plate covers columns 0 to 9 and, under the four rows of blur, rows 4 to 8 of the bitmap.
    // Column 12 can therefore show only the shadow, and (17, 0) is the outermost corner, where a
    // blur cut off too early would leave some alpha.
    EXPECT_EQ(alpha(5, 6), 255) << "the plate";
    EXPECT_GT(alpha(12, 6), 100) << "the shadow beyond the plate's right edge";
    EXPECT_EQ(alpha(17, 0), 0) << "the blur fades out inside the bitmap";

    EXPECT_EQ(plate->filters(), filters) << "the caller's filters are not scaled";
    EXPECT_EQ(plate->transform(), transform) << "nor is the caller's child";

    auto action = symbol("Bake.Action");
    auto walker = action->getChildByName("action")->asContainer();
    // The bake has to step this child through all its frames, so it is parked on a frame in the
    // middle to show that the position is put back.
    walker->gotoAndStop(5);
    const plat::MovieMatrix walkerTransform = walker->transform();
    // Without this, entry 0 would still be the XML of the Shadow bake.
    saved.clear();
    atlas.fromClipContainer(*action, 0.5, 0, true, true, "Half");
    EXPECT_EQ(walker->currentFrame(), 5) << "the bake leaves the child at its frame";
    EXPECT_EQ(walker->transform(), walkerTransform);
    EXPECT_EQ(elementsOf(saved.at(0).text())["action_00000"]["height"], "15");
}

TEST_F(DynamicAtlasTest, ColourTransformIsKeptOnlyWhenAsked)
{
    auto clip = symbol("Bake.Offset");
    auto tinted = [&](bool preserveColor) {
        auto baked = atlas.fromClipContainer(*clip, 1, 0, preserveColor);
        const plat::TextureAtlas::Region* region = baked->getRegion("tinted_00000");
        EXPECT_NE(region, nullptr);
        const auto& pixels = baked->texture()->data()->pixels();
        // Samples one pixel in from the region's corner in both directions, away from the edge.
        // The region's position counts in pixels of the whole canvas, so the canvas width is the
        // row length here.
        std::size_t at = static_cast<std::size_t>(
            ((region->region.y + 1) * baked->texture()->data()->width() + region->region.x + 1) * 4);
        return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    };
    // The shape is plain blue. Its colour transform adds full red, which gives magenta when kept
    // and leaves the blue when not.
    EXPECT_EQ(tinted(true), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(tinted(false), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(DynamicAtlasTest, TooLargeForTheLargestTextureIsAClearErrorAndWritesNothing)
{
    DynamicAtlas::setMaxTextureSize(100);
    struct Case
    {
        const char* symbol;
        double scale;
        const char* names;
    };
    // The two cases meet the limit of 100 at different steps. The box of 20 pixels scaled by 8 is
    // 160 wide, so the single frame is already too large. The action frames are 16 wide and fit
    // one by one, but twelve of them with eleven gaps need 12 * 16 + 11 = 203 pixels in a row, so
    // the canvas is refused.
    for (const Case& c :
         {Case{"Bake.Small", 8, "frame box_00000"}, Case{"Bake.Action", 1, "the canvas of atlas Big"}}) {
        auto clip = symbol(c.symbol);
        try {
            atlas.fromClipContainer(*clip, c.scale, 0, true, true, "Big");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the other case still runs.
            ADD_FAILURE() << c.symbol << ": no error";
        } catch (const std::runtime_error& error) {
            std::string what = error.what();
            EXPECT_NE(what.find(c.names), std::string::npos) << what;
            EXPECT_NE(what.find("larger than the largest texture"), std::string::npos) << what;
            EXPECT_NE(what.find("largest side 100"), std::string::npos) << what;
        }
    }
    EXPECT_TRUE(saved.empty());
    DynamicAtlas::setMaxTextureSize(0);
    EXPECT_EQ(DynamicAtlas::maxTextureSize(), DynamicAtlas::DEFAULT_MAX_TEXTURE_SIZE);
    EXPECT_NO_THROW(atlas.fromClipContainer(*symbol("Bake.Action")));
}

TEST_F(DynamicAtlasTest, StoredPairIsReadBackAndNeverOverwritten)
{
    testing_support::TempDir cache;
    // The storage path is global to the program, so the old value is kept and put back at the end.
    const std::string previous = vk::data::Config::APP_STORAGE;
    vk::data::Config::APP_STORAGE = cache.path().string() + "/";
    // Removes the collecting saver of the fixture, so that the bake goes to its usual saver and
    // writes real files under APP_STORAGE.
    DynamicAtlas::setFileSaver(nullptr);
    testing_support::LogCapture log;

    auto clip = symbol("Bake.Action");
    auto baked = atlas.fromClipContainer(*clip, 1, 0, true, true, "ActionBaseBake_0_0_0_1");
    // Writes may still be pending when the bake returns; the flush makes the checks on disk valid.
    plat::Files::instance().flush();
    const fs::path png = cache / "ActionBaseBake_0_0_0_1.png";
    const fs::path xml = cache / "ActionBaseBake_0_0_0_1.xml";
    ASSERT_TRUE(fs::exists(png));
    ASSERT_TRUE(fs::exists(xml));

    // The next run asks the asset set for the pair and finds the atlas under its name.
    plat::AssetSet set;
    set.enqueue(png.string());
    set.enqueue(xml.string());
    bool loaded = false;
    // The callback reports progress as well as the end, and only a ratio of 1 means that the queue
    // is done.
    set.loadQueue([&](double ratio) { loaded = ratio == 1; });
    ASSERT_TRUE(clock.until([&] { return loaded; }));
    auto stored = set.getTextureAtlas("ActionBaseBake_0_0_0_1");
    ASSERT_NE(stored, nullptr) << "failed: " << (set.failedUrls().empty() ? "" : set.failedUrls().front());
    EXPECT_EQ(stored->getNames("action"), baked->getNames("action"));
    EXPECT_EQ(stored->texture()->data()->pixels(), baked->texture()->data()->pixels());
    // The last frame is the one with an offset in both directions, so it tests the frame
    // rectangle's way through the XML best.
    EXPECT_EQ(stored->getRegion("action_00011")->frame, baked->getRegion("action_00011")->frame);

    // A damaged file stays; a missing one is written again.
    fs::remove(png);
    cache.write("ActionBaseBake_0_0_0_1.xml", "damaged");
    // Each file of the pair is judged by itself: the PNG is gone and is written, while the XML
    // exists and is kept without a look at its content.
    atlas.fromClipContainer(*clip, 1, 0, true, true, "ActionBaseBake_0_0_0_1");
    plat::Files::instance().flush();
    EXPECT_TRUE(fs::exists(png));
    EXPECT_EQ(testing_support::TempDir::read(xml), "damaged");

    // "atlas" is not stored, and a name that is no plain file name is refused.
    atlas.fromClipContainer(*clip, 1, 0, true, true, "atlas");
    atlas.fromClipContainer(*clip, 1, 0, true, true, "../escaped");
    plat::Files::instance().flush();
    // Just the pair from above is in the directory, so neither of the two bakes added to it. The
    // refused name would have led one level up, which is why the parent directory is checked too.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.path()), fs::directory_iterator()), 2);
    EXPECT_FALSE(fs::exists(cache.path().parent_path() / "escaped.xml"));
    EXPECT_TRUE(log.contains("saveFile :: file name refused >> ../escaped.xml")) << log.text();

    vk::data::Config::APP_STORAGE = previous;
}

TEST_F(DynamicAtlasTest, BitmapFontBakesEveryCharacterAndABlankBackToFront)
{
    plat::MovieTextField field;
    plat::MovieTextFormat format;
    format.size = 20;
    format.color = 0xFFFFFF;
    field.setDefaultTextFormat(format);
    field.setText("ab");
    field.setFieldSize(300, 40);

    auto font = atlas.bitmapFontFromTextField(field, 3, "BakeTestFont");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(plat::BitmapFont::getFont("BakeTestFont"), font);
    // Two characters of the text and the blank that the bake adds.
    EXPECT_EQ(font->glyphCount(), 3u);
    const auto* blank = font->glyph(U' ');
    const auto* a = font->glyph(U'a');
    const auto* b = font->glyph(U'b');
    ASSERT_TRUE(blank && a && b);
    ASSERT_TRUE(blank->texture && a->texture && b->texture);
    // Items are packed from left to right, so while all three fit one row their x positions tell
    // the order in which they were drawn.
    EXPECT_LT(blank->texture->region().x, b->texture->region().x) << "drawn and packed: blank, b, a";
    EXPECT_LT(b->texture->region().x, a->texture->region().x);
    // The advance exceeds the glyph's width by 6, twice the 3 passed to the bake.
    EXPECT_EQ(a->xAdvance, a->width + 6);
    EXPECT_EQ(font->size(), 20);

    // The bake works on the caller's own field, so its text, auto size mode and width must all be
    // as they were before.
    EXPECT_EQ(field.text(), "ab") << "the field gets its text back";
    EXPECT_EQ(field.autoSize(), plat::MovieTextField::AutoSize::None);
    EXPECT_EQ(field.fieldWidth(), 300);
    // Fonts are registered by name for the whole process, so each one made here is taken out
    // again.
    plat::BitmapFont::unregisterFont("BakeTestFont");

    // A text with a blank gets no second one; the string form names the font after its family.
    auto fromString = atlas.bitmapFontFromString("x y", "sans-serif", 16);
    EXPECT_EQ(fromString->glyphCount(), 3u);
    EXPECT_EQ(plat::BitmapFont::getFont("sans-serif"), fromString);
    plat::BitmapFont::unregisterFont("sans-serif");
}

TEST_F(DynamicAtlasTest, ClassVectorNamesEachInstanceByItsClass)
{
    // No registry is passed, so the symbols go into the global one, where fromClassVector can find
    // them by name alone. The loop at the end removes them again.
    plat::MovieLoadResult result =
        plat::MovieLibrary::load("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"BakeTest.Dot\"><rect "
                                 "width=\"3\" height=\"3\"/></g>"
                                 "<g id=\"BakeTest.DotLarge\"><rect width=\"6\" height=\"6\"/></g></svg>",
                                 "dots.svg");
    ASSERT_TRUE(result.ok());
    auto baked = atlas.fromClassVector({"BakeTest.Dot", "BakeTest.DotLarge"});
    // The names come in byte order: at the first difference "L" (76) precedes "_" (95), so
    // DotLarge comes first although it was passed second.
    EXPECT_EQ(baked->getNames(), (std::vector<std::string>{"BakeTest.DotLarge_00000", "BakeTest.Dot_00000"}));
    EXPECT_EQ(DynamicAtlas::getTexturesByClass(*baked, "BakeTest.DotLarge").size(), 1u);
    for (const std::string& name : result.symbols) {
        plat::ClassRegistry::instance().remove(name);
    }
    EXPECT_TRUE(saved.empty());
}
