// Text layout on a bitmap font: alignment, line breaks, word wrapping, shrink-to-fit, the
// fallback glyph, UTF-8 decoding, and a text field's drop shadow. The test font is monospaced:
// every glyph 10 x 20 with an advance of 10, line height 20, size 20.
#include "platform/display/TextLayout.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/DrawList.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::shared_ptr<BitmapFont> monoFont(const std::string& chars = "abcdefghijklmnopqrstuvwxyz? ")
{
    std::string xml = "<font><info face=\"Mono\" size=\"20\"/><common lineHeight=\"20\" base=\"16\"/>"
                      "<pages><page id=\"0\" file=\"mono.png\"/></pages><chars>";
    int i = 0;
    for (char c : chars) {
        int w = c == ' ' ? 0 : 10;
        xml += "<char id=\"" + std::to_string(static_cast<int>(c)) + "\" x=\"" + std::to_string(i * 10) +
               "\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(w ? 20 : 0) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\"/>";
        ++i;
    }
    xml += "</chars></font>";
    auto page = Texture::fromPixels(400, 20, std::vector<std::uint8_t>(400 * 20 * 4, 255));
    return std::make_shared<BitmapFont>(page, xml);
}

TextLayout arrange(const std::string& text, double w, double h, HAlign ha = HAlign::Left,
                   VAlign va = VAlign::Top, bool autoScale = false, double size = 20)
{
    static auto font = monoFont();
    TextLayout::Options o;
    o.width = w;
    o.height = h;
    o.fontSize = size;
    o.hAlign = ha;
    o.vAlign = va;
    o.autoScale = autoScale;
    return TextLayout::arrange(*font, TextLayout::decodeUtf8(text), o);
}

} // namespace

TEST(TextLayoutTest, AlignsTheTextBlockInTheBox)
{
    struct Case
    {
        HAlign h;
        VAlign v;
        double x, y; // first glyph of "ab" in a 100 x 60 box
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},        {HAlign::Center, VAlign::Top, 40, 0},
        {HAlign::Right, VAlign::Top, 80, 0},      {HAlign::Left, VAlign::Center, 0, 20},
        {HAlign::Center, VAlign::Center, 40, 20}, {HAlign::Right, VAlign::Bottom, 80, 40},
    };
    for (const Case& c : cases) {
        TextLayout layout = arrange("ab", 100, 60, c.h, c.v);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_DOUBLE_EQ(layout.glyphs[0].rect.x, c.x);
        EXPECT_DOUBLE_EQ(layout.glyphs[0].rect.y, c.y);
    }
}

TEST(TextLayoutTest, BreaksLinesAndWrapsAtBlanks)
{
    // "abc de" in a box 40 wide: "de" does not fit after "abc " and moves down; the blank that
    // broke the line takes no room in the right alignment.
    TextLayout wrapped = arrange("abc de", 40, 100, HAlign::Right);
    ASSERT_EQ(wrapped.lineCount, 2);
    ASSERT_EQ(wrapped.glyphs.size(), 5u);
    EXPECT_DOUBLE_EQ(wrapped.glyphs[0].rect.x, 10); // "abc" right-aligned: 40 - 30
    EXPECT_DOUBLE_EQ(wrapped.glyphs[3].rect.x, 20); // "de"
    EXPECT_DOUBLE_EQ(wrapped.glyphs[3].rect.y, 20);

    TextLayout broken = arrange("a\nb\r\nc\n", 100, 100);
    EXPECT_EQ(broken.lineCount, 3); // a trailing break adds no line
    EXPECT_DOUBLE_EQ(broken.glyphs[2].rect.y, 40);

    TextLayout longWord = arrange("abcdefg", 30, 100); // no blank: the word is cut
    EXPECT_EQ(longWord.lineCount, 3);
    EXPECT_TRUE(longWord.complete);

    TextLayout cut = arrange("ab cd ef", 30, 40); // three lines, room for two
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_FALSE(cut.complete);
}

TEST(TextLayoutTest, ShrinksToFit)
{
    TextLayout fits = arrange("abcdefghij", 200, 20, HAlign::Left, VAlign::Top, true);
    EXPECT_DOUBLE_EQ(fits.fontSize, 20); // already fits: untouched

    // 10 glyphs of 10 at size 20 need 100: at size 10 they take 50.
    TextLayout shrunk = arrange("abcdefghij", 50, 20, HAlign::Left, VAlign::Top, true);
    EXPECT_DOUBLE_EQ(shrunk.fontSize, 10);
    EXPECT_EQ(shrunk.lineCount, 1);
    EXPECT_TRUE(shrunk.complete);
    EXPECT_DOUBLE_EQ(shrunk.glyphs.back().rect.right(), 50);

    // Two words in a short, narrow box shrink until both lines fit the height.
    TextLayout twoLines = arrange("abcd efgh", 40, 30, HAlign::Left, VAlign::Top, true);
    EXPECT_TRUE(twoLines.complete);
    EXPECT_LE(twoLines.lineCount * twoLines.fontSize, 30);
    EXPECT_LE(twoLines.bounds().right(), 40);

    TextLayout tooShort = arrange("ab", 100, 5, HAlign::Left, VAlign::Top, true); // down to the minimum
    EXPECT_DOUBLE_EQ(tooShort.fontSize, 5); // the largest size whose line fits 5 high
}

TEST(TextLayoutTest, MissingCharactersShowTheFallbackGlyph)
{
    auto font = monoFont();
    TextLayout::Options o;
    o.width = 200;
    o.height = 40;
    o.hAlign = HAlign::Left;
    TextLayout layout = TextLayout::arrange(*font, TextLayout::decodeUtf8("a\xC3\xA9Z"), o); // "aéZ"
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[1].glyph->id, U'?');
    EXPECT_EQ(layout.glyphs[2].glyph->id, U'?');

    auto bare = monoFont("ab"); // no fallback glyph at all: unknown characters are skipped
    EXPECT_EQ(TextLayout::arrange(*bare, U"aZb", o).glyphs.size(), 2u);
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes)
{
    EXPECT_EQ(TextLayout::decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::decodeUtf8("\xC3"), std::u32string{0xFFFD});               // cut short
    EXPECT_EQ(TextLayout::decodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})); // overlong
    EXPECT_EQ(TextLayout::decodeUtf8("\xFF"
                                     "a"),
              (std::u32string{0xFFFD, U'a'}));
}

TEST(TextLayoutTest, TextFieldRelaysOutWhenItsFontOrBoxChanges)
{
    TextField field(100, 20, "ab", "Mono", 20);
    EXPECT_TRUE(field.layout().glyphs.empty()); // font not registered yet
    BitmapFont::registerFont("Mono", monoFont());
    field.setHAlign(HAlign::Left);
    EXPECT_EQ(field.layout().glyphs.size(), 2u);
    field.setWidth(10); // narrower box: "b" wraps, and the box is 20 high, so it is cut
    EXPECT_EQ(field.layout().glyphs.size(), 1u);
    EXPECT_EQ(field.boxBounds(), Rectangle(0, 0, 10, 20));
    EXPECT_DOUBLE_EQ(field.scaleX(), 1.0);
    BitmapFont::unregisterFont("Mono");
    EXPECT_TRUE(field.layout().glyphs.empty());
}

TEST(TextLayoutTest, ABlurredShadowIsAGridOfFaintCopiesAcrossTheBlurBoxAroundItsOffset)
{
    struct Case
    {
        double blur;
        double strength;
        double alpha;
        int copies;
        double spread; // from the first copy's offset to the last's, on each axis
        int copyAlpha; // of each copy's vertices, 0 to 255
    };
    const Case cases[] = {
        {0, 1, 1.0, 1, 0, 255},   // a hard copy
        {4, 5, 1.0, 16, 3, 80},   // 4 x 4 copies a point apart, 5/16 of the alpha each
        {6, 1, 0.85, 25, 4.8, 9}, // at most 5 x 5
        {1, 1, 1.0, 4, 0.5, 64},  // at least 2 x 2
    };
    BitmapFont::registerFont("Mono", monoFont());
    for (const Case& c : cases) {
        Stage stage;
        auto field = std::make_shared<TextField>(100, 20, "a", "Mono", 20);
        field->setHAlign(HAlign::Left);
        field->setVAlign(VAlign::Top);
        field->setDropShadow(TextField::DropShadow{2.0, 0.0, 0x000000, c.alpha, c.blur, c.strength});
        stage.addChild(field);
        DrawList list;
        Painter painter(list);
        stage.render(painter);
        ASSERT_EQ(list.quadCount(), static_cast<std::size_t>(c.copies + 1)) << c.blur;
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, sumX = 0, sumY = 0;
        for (std::size_t q = 0; q + 1 < list.quadCount(); ++q) {
            const Vertex& corner = list.vertices()[q * 4];
            left = std::min<double>(left, corner.x);
            right = std::max<double>(right, corner.x);
            top = std::min<double>(top, corner.y);
            bottom = std::max<double>(bottom, corner.y);
            sumX += corner.x;
            sumY += corner.y;
            EXPECT_NEAR(corner.a, c.copyAlpha, 1) << c.blur;
        }
        EXPECT_NEAR(right - left, c.spread, 1e-4) << c.blur;
        EXPECT_NEAR(bottom - top, c.spread, 1e-4) << c.blur;
        EXPECT_NEAR(sumX / c.copies, 2.0, 1e-4) << "centred on the offset, blur " << c.blur;
        EXPECT_NEAR(sumY / c.copies, 0.0, 1e-4) << c.blur;
        const Vertex& text = list.vertices()[c.copies * 4];
        EXPECT_EQ(text.a, 255) << "the text itself comes last, over its shadow";
        EXPECT_FLOAT_EQ(text.x, 0);
    }
    BitmapFont::unregisterFont("Mono");
}
