/*
 * Turns UTF-8 text into glyph rectangles inside a box. decodeUtf8 yields the code points; arrange
 * breaks them into lines, retries at smaller sizes if asked, then aligns the lines. Breaking and
 * aligning work in the font's own units, with the box divided by the scale, and the results are
 * multiplied by the scale at the end. The placed glyphs point into the font, which must therefore
 * outlive the layout.
 */
#include "platform/display/TextLayout.h"

#include <algorithm>

namespace plat {

namespace {

// Shrinking goes on while the size is above this, in steps of 1, so a start of 12 can end at 3 and
// a start of 3.5 at 2.5.
constexpr double MIN_AUTO_SCALE_SIZE = 3.0;

// The characters at which a line may wrap and which are dropped from a line's end before
// alignment.
bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A character on a line that is still being built, in unscaled font units and before alignment.
// The code is kept so that trailing blanks can be recognised later.
struct LineChar
{
    const BitmapFont::Glyph* glyph;
    char32_t code;
    double x, y;
};

} // namespace

// Malformed input does not stop the decoding: a bad byte becomes U+FFFD and reading resumes one
// byte later, so a valid character after it is still found. The bytes C0 80, an overlong form,
// thus give two replacement characters.
std::u32string TextLayout::decodeUtf8(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow, and the mask below keeps its payload bits.
        // For C3 A9, one byte follows, C3 leaves 3, and 3 shifted by 6 bits plus 0x29 gives
        // U+00E9.
        std::size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        bool valid = extra > 0 && i + extra < text.size();
        char32_t code = c & (0x3F >> extra);
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            valid = (n & 0xC0) == 0x80;
            code = (code << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are errors too.
        static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < minimum[extra]) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// Tries a size, lays out the whole text, and starts over one point smaller if text is left and
// autoScale is on. Without autoScale, text that does not fit is cut off and complete is false. A
// size of zero or less means the font's own size.
TextLayout TextLayout::arrange(const BitmapFont& font, const std::u32string& text, const Options& options)
{
    double fontSize = options.fontSize > 0 ? options.fontSize : font.size();
    std::vector<std::vector<LineChar>> lines;
    bool finished = false;
    const double lineHeight = font.lineHeight();

    while (true) {
        lines.clear();
        double scale = fontSize / font.size();
        // For a font of size 32 drawn at 16 the scale is 0.5, so a box 200 wide offers 400 font
        // units.
        double boxWidth = options.width / scale;
        double boxHeight = options.height / scale;
        finished = text.empty();
        // If not even one line fits in height, no lines are made and finished stays false unless
        // the text is empty.
        if (lineHeight <= boxHeight) {
            std::vector<LineChar> line;
            double penX = 0.0, penY = 0.0;
            int lastBlank = -1;          // index into line of the last blank
            std::size_t lastBlankAt = 0; // its index in the text
            char32_t previous = 0;       // for kerning
            std::size_t i = 0;
            // Ends the current line; false when the next one would not fit the box.
            auto nextLine = [&]() {
                lines.push_back(std::move(line));
                line.clear();
                // The next line would end at penY + 2 * lineHeight. With a line height of 20 and a
                // box of 50, the second line ends at 40 and fits, but a third would end at 60. The
                // line just completed is kept either way.
                if (penY + 2 * lineHeight > boxHeight) {
                    return false;
                }
                penX = 0.0;
                penY += lineHeight;
                lastBlank = -1;
                previous = 0;
                return true;
            };
            while (i < text.size()) {
                char32_t code = text[i];
                if (code == U'\n' || code == U'\r') {
                    // A carriage return followed by a line feed counts as one break.
                    if (code == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
                        ++i;
                    }
                    ++i;
                    if (i >= text.size()) {
                        break; // a trailing break adds no empty line
                    }
                    if (!nextLine()) {
                        break;
                    }
                    continue;
                }
                const BitmapFont::Glyph* glyph = font.glyph(code);
                if (!glyph) {
                    glyph = font.fallbackGlyph();
                }
                // A character with neither a glyph nor a fallback is skipped, so positions in line
                // and in text can differ; hence the two separate blank indices.
                if (!glyph) {
                    ++i;
                    continue;
                }
                if (isBlank(code)) {
                    lastBlank = static_cast<int>(line.size());
                    lastBlankAt = i;
                }
                // previous is reset at a line start, so no kerning is applied across a break.
                if (options.kerning && previous) {
                    penX += font.kerning(previous, glyph->id);
                }
                line.push_back({glyph, code, penX + glyph->xOffset, penY + glyph->yOffset});
                penX += glyph->xAdvance;
                previous = glyph->id;
                // Measured at the glyph's right edge and not at the pen, so spacing after the last
                // character does not force a wrap.
                if (line.back().x + glyph->width > boxWidth) {
                    if (options.autoScale && lastBlank < 0) {
                        break; // a word wider than the box: only a smaller size helps
                    }
                    // Wrapping goes back to the character after the last blank. If "ab cd"
                    // overflows at d, index 4, the line is cut to "ab" and reading restarts at
                    // index 3, so "cd" is laid out again on the next line.
                    std::size_t restart = i;
                    if (lastBlank < 0) {
                        line.pop_back(); // break the word: this character starts the next line
                    } else {
                        line.resize(static_cast<std::size_t>(lastBlank)); // the blank and the word go
                        restart = lastBlankAt + 1;
                    }
                    if (line.empty()) {
                        break; // not even one character fits across the box
                    }
                    if (!nextLine()) {
                        break;
                    }
                    i = restart;
                    continue;
                }
                ++i;
            }
            // Reaching the end of the text is what counts as finished; the last line has not been
            // stored yet, since nextLine runs only at breaks.
            if (i >= text.size()) {
                if (!line.empty()) {
                    lines.push_back(std::move(line));
                }
                finished = true;
            }
        }
        if (options.autoScale && !finished && fontSize > MIN_AUTO_SCALE_SIZE) {
            fontSize -= 1.0;
            continue;
        }
        break;
    }

    TextLayout layout;
    layout.fontSize = fontSize;
    layout.complete = finished;
    layout.lineCount = static_cast<int>(lines.size());
    double scale = fontSize / font.size();
    double boxWidth = options.width / scale;
    double boxHeight = options.height / scale;
    // Empty lines count towards the height, so blank lines in the text also shift the vertical
    // alignment.
    double textHeight = static_cast<double>(lines.size()) * lineHeight;
    double yOffset = 0.0;
    if (options.vAlign == VAlign::Bottom) {
        yOffset = boxHeight - textHeight;
    } else if (options.vAlign == VAlign::Center) {
        yOffset = (boxHeight - textHeight) / 2.0;
    }
    for (auto& line : lines) {
        // Trailing blanks take no room in the alignment.
        while (!line.empty() && isBlank(line.back().code)) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // The right edge of the last remaining glyph serves as the line's width. In a box of 400
        // units, a line ending at 300 moves by 100 when right-aligned and by 50 when centred.
        double right = line.back().x + line.back().glyph->width;
        double xOffset = 0.0;
        if (options.hAlign == HAlign::Right) {
            xOffset = boxWidth - right;
        } else if (options.hAlign == HAlign::Center) {
            xOffset = (boxWidth - right) / 2.0;
        }
        for (const LineChar& c : line) {
            // A glyph without a texture has already advanced the pen, so it keeps its room but
            // yields nothing to draw.
            if (!c.glyph->texture) {
                continue;
            }
            layout.glyphs.push_back({c.glyph, Rectangle((c.x + xOffset) * scale, (c.y + yOffset) * scale,
                                                        c.glyph->width * scale, c.glyph->height * scale)});
        }
    }
    return layout;
}

Rectangle TextLayout::bounds() const
{
    if (glyphs.empty()) {
        return {};
    }
    // Starts from a real glyph, so the box is not stretched to the origin.
    Rectangle r = glyphs.front().rect;
    for (const PlacedGlyph& g : glyphs) {
        r = r.unionWith(g.rect);
    }
    return r;
}

} // namespace plat
