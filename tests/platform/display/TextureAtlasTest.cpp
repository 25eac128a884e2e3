// Atlas and font XML: regions and frame boxes, name order, and clear errors for broken files.
#include "platform/display/TextureAtlas.h"
#include "platform/display/BitmapFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace plat;

namespace {

// Makes a fully opaque white page of the given size, with four bytes per pixel. The cast comes
// first so that the whole product is computed in size_t, not int.
std::shared_ptr<Texture> solid(int w, int h)
{
    return Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// The walk entries stand out of name order, so a lookup that kept document order would fail the
// checks below. Each region fits a 64 x 64 page: btnOk ends at x 64 and y 32 + 32 = 64, exactly on
// the edge, which must still be accepted.
const char* ATLAS = R"(<TextureAtlas imagePath="menubtn.png">
  <SubTexture name="walk_00002" x="20" y="0" width="10" height="10"/>
  <SubTexture name="walk_00000" x="0" y="0" width="10" height="12" frameX="-2" frameY="-3" frameWidth="16" frameHeight="16" frameLabel="go"/>
  <SubTexture name="walk_00001" x="10" y="0" width="10" height="10" frameX="0" frameY="0" frameWidth="0" frameHeight="0"/>
  <SubTexture name="btnOk" x="0" y="32" width="64" height="32"/>
</TextureAtlas>)";

} // namespace

TEST(TextureAtlasTest, ReadsRegionsFrameBoxesAndLabels)
{
    // The page size matters here, since texture coordinates are fractions of it and regions are
    // checked against it.
    TextureAtlas atlas(solid(64, 64), ATLAS);
    EXPECT_EQ(atlas.imagePath(), "menubtn.png");
    auto first = atlas.getTexture("walk_00000");
    ASSERT_NE(first, nullptr);
    // The region is the part cut from the page, 10 x 12, and stays separate from the 16 x 16 frame
    // box checked below.
    EXPECT_EQ(first->region(), Rectangle(0, 0, 10, 12));
    ASSERT_TRUE(first->frame().has_value());
    EXPECT_EQ(*first->frame(), Rectangle(-2, -3, 16, 16));
    // The reported width comes from the frame box, 16, not from the 10 pixels of the region.
    EXPECT_DOUBLE_EQ(first->width(), 16);
    EXPECT_EQ(atlas.getFrameLabel("walk_00000"), "go");
    EXPECT_FALSE(atlas.getTexture("walk_00001")->frame().has_value()); // zero frame size: no box
    // btnOk starts at y 32 on a page 64 high, so its top coordinate is 32 / 64 = 0.5, which a
    // float holds exactly.
    EXPECT_EQ(atlas.getTexture("btnOk")->v0(), 0.5f);
    // An unknown name gives null and no exception, so callers have to check the result.
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);

    auto walk = atlas.getTextures("walk_");
    ASSERT_EQ(walk.size(), 3u);
    // Compares the handles, not the contents: asking twice for one name must give the same texture
    // object.
    EXPECT_EQ(walk[0], first);
    EXPECT_EQ(walk[2], atlas.getTexture("walk_00002"));
    EXPECT_EQ(atlas.getNames(),
              (std::vector<std::string>{"btnOk", "walk_00000", "walk_00001", "walk_00002"}));
}

TEST(TextureAtlasTest, DisposingTheAtlasFreesItsTextureButASubTextureDoesNot)
{
    // The test keeps its own handle on the page so that it can still ask for the disposed state
    // after the atlas is gone.
    auto page = solid(64, 64);
    TextureAtlas atlas(page, ATLAS);
    // Regions share one page, so disposing one of them must leave the page usable for the others.
    atlas.getTexture("btnOk")->dispose();
    EXPECT_FALSE(page->disposed());
    atlas.dispose();
    EXPECT_TRUE(page->disposed());
}

TEST(TextureAtlasTest, BrokenDescriptionsFailWithAClearError)
{
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // Each input has one defect and a fragment of the message it must cause. In the last one the
    // region starts at x 60 and is 10 wide, so it ends at 70 on a page of 64.
    const Case cases[] = {
        {"<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"x\"", "malformed XML"},
        {"", "malformed XML"},
        {"<font/>", "root element is not TextureAtlas"},
        {"<TextureAtlas><SubTexture x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>",
         "without a name"},
        {"<TextureAtlas><SubTexture name=\"x\" x=\"60\" y=\"0\" width=\"10\" height=\"1\"/></TextureAtlas>",
         "outside the texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            TextureAtlas atlas(solid(64, 64), std::string(c.xml));
            // A non-fatal failure, so the remaining cases still run when one of them is wrongly
            // accepted.
            ADD_FAILURE() << "no error";
        } catch (const AtlasFormatError& e) {
            // Looks for the fragment anywhere in the message, so the text around it may change
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(BitmapFontTest, ReadsTheFormatTheAtlasBakerWrites)
{
    // Characters at x, y on the page, no offsets, advance = width.
    const char* xml = R"(<font><info face="Baked" size="24"/><common lineHeight="24"/>
      <pages><page id="0" file="texture.png"/></pages>
      <chars count="3"><char page="0" xoffset="0" yoffset="0" id="32" x="0" y="0" width="6" height="24" xadvance="6"/>
      <char page="0" xoffset="0" yoffset="0" id="98" x="7" y="0" width="12" height="24" xadvance="12"/>
      <char page="0" xoffset="0" yoffset="0" id="97" x="20" y="0" width="11" height="24" xadvance="11"/></chars></font>)";
    BitmapFont font(solid(64, 32), xml);
    EXPECT_EQ(font.name(), "Baked");
    EXPECT_DOUBLE_EQ(font.size(), 24);
    EXPECT_DOUBLE_EQ(font.lineHeight(), 24);
    EXPECT_EQ(font.glyphCount(), 3u);
    ASSERT_NE(font.glyph(U'a'), nullptr);
    // U'a' is id 97, which the XML lists after 98: glyphs are found by their code, not by their
    // position in the list.
    EXPECT_EQ(font.glyph(U'a')->texture->region(), Rectangle(20, 0, 11, 24));
    EXPECT_EQ(font.fallbackGlyph(), nullptr); // neither U+FFFD nor "?"
    // Needs only the XML and no font object, so the page's file name can be learned before its
    // texture is loaded.
    EXPECT_EQ(BitmapFont::pageFileOf(xml), "texture.png");
}

TEST(BitmapFontTest, PackagedGameFontLoads)
{
    std::string dir = TESSAROC_SOURCE_DIR "/assets/fonts/";
    std::ifstream file(dir + "GameFont.xml");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. A file that can't be opened leaves the string empty.
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    BitmapFont font(Texture::fromFile(dir + "GameFont.png"), xml);
    EXPECT_EQ(font.name(), "GameFont");
    EXPECT_GT(font.glyphCount(), 190u);
    // Codes 32 to 126 are the 95 printable ASCII characters, the space included. A missing one is
    // reported by its number and the loop goes on.
    for (char32_t c = 32; c < 127; ++c) {
        EXPECT_NE(font.glyph(c), nullptr) << static_cast<int>(c);
    }
    ASSERT_NE(font.fallbackGlyph(), nullptr);
    EXPECT_EQ(font.fallbackGlyph()->id, 0xFFFDu);
    // Only proves that the pair has a kerning entry that was read; the sign and size are left to
    // the font.
    EXPECT_NE(font.kerning(U'A', U'V'), 0.0);
}

TEST(BitmapFontTest, BrokenFontsFailWithAClearError)
{
    // In order: cut-off XML, a wrong root element, no size, no chars element, and a glyph that
    // ends at x 60 + 10 = 70 on a page of 64.
    const char* cases[] = {
        "<font><info size=\"12\"",
        "<TextureAtlas/>",
        "<font><info face=\"x\"/><chars/></font>",
        "<font><info face=\"x\" size=\"12\"/></font>",
        "<font><info face=\"x\" size=\"12\"/><chars><char id=\"65\" x=\"60\" y=\"0\" width=\"10\" "
        "height=\"10\"/></chars></font>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        // Only the exception type is checked here, not the message.
        EXPECT_THROW(BitmapFont(solid(64, 64), std::string(xml)), FontFormatError);
    }
}
