/*
 * Feeds short strings to the SVG parsing helpers and compares the values they return. Malformed
 * input must give an empty optional, not a partial result, while text cleaning repairs its
 * argument in place.
 */
#include "platform/movie/SvgSyntax.h"

#include <gtest/gtest.h>

using plat::SvgSyntax;

TEST(SvgSyntaxTest, ReadsNumbersColoursAndFrameLists)
{
    // A sign or a second decimal point starts a new number without a separator, so "-2.5.5" reads
    // as -2.5 and 0.5.
    EXPECT_EQ(SvgSyntax::numbers("1-2.5.5 +3e1,4"), (std::vector<double>{1, -2.5, 0.5, 30, 4}));
    EXPECT_FALSE(SvgSyntax::numbers("1 two").has_value());
    // Well formed, but beyond the range of a double.
    EXPECT_FALSE(SvgSyntax::numbers("1e400").has_value());

    struct ColorCase
    {
        const char* text;
        std::optional<std::uint32_t> expected;
    };
    // Short hex doubles each digit, so "#fa0" is FF AA 00. 50 % of 255 is 127.5, which rounds up
    // to 0x80.
    for (const ColorCase& c : std::vector<ColorCase>{{"#fa0", 0xFFAA00},
                                                     {"#12AbEf", 0x12ABEF},
                                                     {"rgb(255, 0, 50%)", 0xFF0080},
                                                     {"white", 0xFFFFFF},
                                                     {"#12345", std::nullopt},
                                                     {"#ggg", std::nullopt},
                                                     {"chartreuse", std::nullopt}}) {
        EXPECT_EQ(SvgSyntax::color(c.text), c.expected) << c.text;
    }

    // A single number is a range of one frame, so 5 becomes {5, 5}.
    EXPECT_EQ(SvgSyntax::frameRanges("1-3 5, 7-7"),
              (std::vector<std::pair<int, int>>{{1, 3}, {5, 5}, {7, 7}}));
    EXPECT_FALSE(SvgSyntax::frameRanges("3-1").has_value());
    EXPECT_FALSE(SvgSyntax::frameRanges("1x").has_value());
    // Spaces around the number and the value are dropped, and the closing semicolon adds no empty
    // entry.
    EXPECT_EQ(SvgSyntax::frameEntries(" 1: walk ; 5:translate(1 2);"),
              (std::vector<std::pair<int, std::string>>{{1, "walk"}, {5, "translate(1 2)"}}));
    EXPECT_FALSE(SvgSyntax::frameEntries("a: walk").has_value());
    EXPECT_FALSE(SvgSyntax::frameEntries("1 walk").has_value());
}

TEST(SvgSyntaxTest, CleansTextThatXmlCannotCarry)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // The literals are split after "\x01" and "\x1F" because a hex escape would swallow the b or c
    // that follows. Broken, overlong and surrogate byte sequences go as a whole, as does U+FFFF,
    // which XML forbids.
    for (const Case& c : std::vector<Case>{{"plain \xC3\xA9 text", "plain \xC3\xA9 text"},
                                           {std::string("a\x01"
                                                        "b\x1F"
                                                        "c\td\n"),
                                            "abc\td\n"},
                                           {"bad \xC3 end", "bad  end"},
                                           {"overlong \xE0\x80\xAF", "overlong "},
                                           {"surrogate \xED\xA0\x80", "surrogate "},
                                           {"\xEF\xBF\xBF", ""}}) {
        std::string text = c.in;
        // The result tells whether anything was removed, so clean text must return false.
        EXPECT_EQ(SvgSyntax::cleanText(text), c.in != c.out);
        EXPECT_EQ(text, c.out);
    }
    EXPECT_EQ(SvgSyntax::escape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&apos;");
}
