// Lays text out in a box with a bitmap font: line breaks, word wrapping at blanks, alignment,
// shrink-to-fit, kerning and a fallback glyph for characters the font lacks.
#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextAlign.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

struct TextLayout
{
    struct PlacedGlyph
    {
        const BitmapFont::Glyph* glyph;
        Rectangle rect; // in points of the text box
    };

    struct Options
    {
        double width = 0;
        double height = 0;
        double fontSize = 12;
        HAlign hAlign = HAlign::Center;
        VAlign vAlign = VAlign::Center;
        bool autoScale = false; // shrink the size until the text fits the box
        bool kerning = true;
    };

    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    // The size actually used (smaller than asked for after shrinking).
    double fontSize = 0;
    // False when the text did not fit and was cut (it always fits after shrinking, down to
    // the smallest size).
    bool complete = false;

    static TextLayout arrange(const BitmapFont& font, const std::u32string& text, const Options& options);
    // UTF-8 to code points; a byte that is no valid UTF-8 becomes U+FFFD.
    static std::u32string decodeUtf8(const std::string& text);
    // The union of the glyph rectangles (an empty rectangle for no glyphs).
    Rectangle bounds() const;
};

} // namespace plat
