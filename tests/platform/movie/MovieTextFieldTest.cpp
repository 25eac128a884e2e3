/*
 * Builds text fields in code, with no movie around them, and checks their measured size, the edge
 * that stays put under auto-size, and the pixels MovieRenderer draws for them. Each test gives the
 * field its format, size and text first, then reads its bounds or renders it into a bitmap and
 * counts the pixels that are not fully transparent. Expected sizes are worked out from the field's
 * own textWidth, lineHeight and GUTTER, so little beyond a few loose lower limits depends on the
 * font.
 */
#include "platform/movie/MovieTextField.h"
#include "platform/movie/MovieRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace plat;

namespace {

// A pixel counts as soon as its alpha is nonzero, so a faint smoothed edge counts as much as a
// solid stroke and the colour plays no part.
int coverage(const RgbaBitmap& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            count += (bitmap.pixel(x, y) >> 24) != 0;
        }
    }
    return count;
}

MovieTextFormat format(double size)
{
    MovieTextFormat f;
    f.size = size;
    f.color = 0xFFFFFF;
    return f;
}

} // namespace

TEST(MovieTextFieldTest, AutoSizeFitsTheTextAndKeepsTheChosenEdge)
{
    struct Case
    {
        MovieTextField::AutoSize autoSize;
        // Where the field's left edge goes, given the width it gained.
        double expectedX(double gained) const
        {
            // A field that grows from 10 to 110 wide gained 100: Left stays at x 50, Center moves
            // to 0 and Right to -50.
            switch (autoSize) {
            case MovieTextField::AutoSize::Center:
                return 50 - gained / 2;
            case MovieTextField::AutoSize::Right:
                return 50 - gained;
            default:
                return 50;
            }
        }
    };
    for (Case c : {Case{MovieTextField::AutoSize::Left}, Case{MovieTextField::AutoSize::Center},
                   Case{MovieTextField::AutoSize::Right}}) {
        MovieTextField field;
        field.setX(50);
        field.setFieldSize(10, 10);
        field.setDefaultTextFormat(format(20));
        // Both "\r\n" and a lone "\r" break a line, and the pair must count once or an empty line
        // would appear between the first two.
        field.setText("Wide text\r\nline two\rthree");
        EXPECT_EQ(field.lines(), (std::vector<std::string>{"Wide text", "line two", "three"}));
        field.setAutoSize(c.autoSize);
        // One gutter on each side of the text. The field was 10 wide before auto-size, hence the
        // gain of width - 10 below.
        double width = field.textWidth() + 2 * MovieTextField::GUTTER;
        EXPECT_GT(field.textWidth(), 80);
        EXPECT_DOUBLE_EQ(field.fieldWidth(), width);
        EXPECT_DOUBLE_EQ(field.fieldHeight(), 3 * field.lineHeight() + 2 * MovieTextField::GUTTER);
        EXPECT_NEAR(field.x(), c.expectedX(width - 10), 1e-9);
        EXPECT_EQ(field.getBounds(), (MovieRect{field.x(), 0, field.fieldWidth(), field.fieldHeight()}));
    }
}

TEST(MovieTextFieldTest, DrawsOneCharacterAtATimeForABitmapFont)
{
    MovieTextField field;
    field.setDefaultTextFormat(format(24));
    field.setAutoSize(MovieTextField::AutoSize::Left);

    std::map<std::string, double> widths;
    std::map<std::string, int> drawn;
    // The last entry is one accented letter in two UTF-8 bytes, which must be drawn as a single
    // character.
    for (std::string character : {"W", "i", " ", "\xC3\xA9"}) {
        field.setText(character);
        MovieRect bounds = field.getBounds();
        widths[character] = bounds.width;
        EXPECT_NEAR(bounds.height, field.lineHeight() + 2 * MovieTextField::GUTTER, 1e-9);
        RgbaBitmap bitmap(static_cast<int>(std::ceil(bounds.width)),
                          static_cast<int>(std::ceil(bounds.height)));
        MovieRenderer::draw(field, bitmap);
        drawn[character] = coverage(bitmap);
    }
    EXPECT_GT(widths["W"], widths["i"] + 8);
    EXPECT_GT(widths[" "], 2 * MovieTextField::GUTTER) << "a blank still advances";
    EXPECT_EQ(drawn[" "], 0);
    EXPECT_GT(drawn["W"], drawn["i"]);
    EXPECT_GT(drawn["\xC3\xA9"], 0);
}

TEST(MovieTextFieldTest, TextIsClippedToTheFieldAndFollowsItsAlignment)
{
    // Text far wider than a 30 px box draws only inside it.
    MovieTextField field;
    field.setDefaultTextFormat(format(20));
    field.setFieldSize(30, 30);
    field.setText("MMMMMMMMMM");
    // Larger than the field on purpose, so that text spilling past 30 px has pixels to land on.
    RgbaBitmap bitmap(120, 40);
    MovieRenderer::draw(field, bitmap);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            ((x < 30 && y < 30) ? inside : outside) += (bitmap.pixel(x, y) >> 24) != 0;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    // Right-aligned text ends near the right edge.
    MovieTextField right;
    MovieTextFormat f = format(20);
    f.align = MovieTextFormat::Align::Right;
    right.setDefaultTextFormat(f);
    right.setFieldSize(100, 30);
    right.setText("ab");
    RgbaBitmap aligned(100, 30);
    MovieRenderer::draw(right, aligned);
    // The field is 100 wide, so "ab" must fit in the last 40 columns.
    int left = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            left += (aligned.pixel(x, y) >> 24) != 0;
        }
    }
    EXPECT_EQ(left, 0);
    EXPECT_GT(coverage(aligned), 30);
}
