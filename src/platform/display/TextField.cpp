/*
 * Stores the text settings and turns them into placed glyphs when they are needed. Setters that
 * affect placement mark the layout stale, and layout() rebuilds it on the next use. Colour,
 * boldness and shadow are read at drawing time and need no new layout. render() refreshes the
 * layout first, then draws the shadow copies and the text over them from the same glyph list.
 */
#include "platform/display/TextField.h"

#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>

namespace plat {

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : _text(std::move(text)), _fontName(std::move(fontName)), _fontSize(fontSize), _color(color & 0xFFFFFF),
      _bold(bold)
{
    _options.width = std::max(0.0, width);
    _options.height = std::max(0.0, height);
}

// Setting the same text again keeps the existing layout, so callers can repeat it cheaply.
void TextField::setText(std::string text)
{
    if (text != _text) {
        _text = std::move(text);
        _dirty = true;
    }
}

void TextField::setFontName(std::string name)
{
    if (name != _fontName) {
        _fontName = std::move(name);
        _dirty = true;
    }
}

void TextField::setFontSize(double size)
{
    if (size != _fontSize) {
        _fontSize = size;
        _dirty = true;
    }
}

void TextField::setHAlign(HAlign align)
{
    _options.hAlign = align;
    _dirty = true;
}

void TextField::setVAlign(VAlign align)
{
    _options.vAlign = align;
    _dirty = true;
}

void TextField::setAutoScale(bool on)
{
    _options.autoScale = on;
    _dirty = true;
}

void TextField::setKerning(bool on)
{
    _options.kerning = on;
    _dirty = true;
}

// The value includes the field's own scale, so it is divided out to get the box: at scaleX 2, a
// width of 100 gives a box of 50. A scale of zero counts as 1 to avoid dividing by zero, and a
// mirrored field uses the absolute scale.
void TextField::setWidth(double value)
{
    _options.width = std::max(0.0, value / std::abs(scaleX() == 0.0 ? 1.0 : scaleX()));
    _dirty = true;
}

void TextField::setHeight(double value)
{
    _options.height = std::max(0.0, value / std::abs(scaleY() == 0.0 ? 1.0 : scaleY()));
    _dirty = true;
}

// The font is looked up by name on each call, so a font that appears or changes under that name
// also causes a rebuild. _layoutFont keeps the font alive while _layout points to its glyphs. With
// no such font the layout is empty.
const TextLayout& TextField::layout()
{
    std::shared_ptr<BitmapFont> font = BitmapFont::getFont(_fontName);
    if (_dirty || font != _layoutFont) {
        _layoutFont = font;
        _dirty = false;
        if (font) {
            TextLayout::Options options = _options;
            // Set on a copy from the requested size, so shrinking starts afresh each time and not
            // from an earlier reduced size.
            options.fontSize = _fontSize;
            _layout = TextLayout::arrange(*font, TextLayout::decodeUtf8(_text), options);
        } else {
            _layout = TextLayout{};
        }
    }
    return _layout;
}

Rectangle TextField::textBounds()
{
    return layout().bounds();
}

// Reads _layout as it is, so layout() must have run before. The bold offset follows the size after
// shrinking: 2 at size 40, and the minimum of 1 at size 12.
void TextField::drawGlyphs(Painter& painter, double dx, double dy, std::uint32_t color, double alpha)
{
    // Bitmap fonts have one weight: bold draws every glyph a second time, slightly to the right.
    double boldOffset = _bold ? std::max(1.0, _layout.fontSize / 20.0) : 0.0;
    for (const TextLayout::PlacedGlyph& placed : _layout.glyphs) {
        Rectangle r(placed.rect.x + dx, placed.rect.y + dy, placed.rect.width, placed.rect.height);
        painter.drawQuad(r, color, placed.glyph->texture.get(), alpha);
        if (_bold) {
            r.x += boldOffset;
            painter.drawQuad(r, color, placed.glyph->texture.get(), alpha);
        }
    }
}

int TextField::blurTaps(double blur)
{
    // Written as a negation so that a NaN blur also gives a single copy.
    if (!(blur > 0.0)) {
        return 1;
    }
    // The cap comes before rounding, so a huge blur cannot overflow the integer. A blur of 0.4
    // gives 2 taps, 3.4 gives 3 and 40 gives 5.
    return std::clamp(static_cast<int>(std::lround(std::min(blur, static_cast<double>(MAX_BLUR_TAPS)))), 2,
                      MAX_BLUR_TAPS);
}

void TextField::drawShadow(Painter& painter, const DropShadow& shadow)
{
    const double dx = std::cos(shadow.angle) * shadow.distance;
    const double dy = std::sin(shadow.angle) * shadow.distance;
    const int taps = blurTaps(shadow.blur);
    if (taps == 1) {
        drawGlyphs(painter, dx, dy, shadow.color, shadow.alpha);
        return;
    }
    // Copies at the centres of taps x taps equal cells of the blur box around the offset.
    const double step = shadow.blur / taps;
    // With blur 4 there are 4 taps, step 1, and offsets of -1.5, -0.5, 0.5 and 1.5 on both axes.
    // The 16 copies at strength 1 carry 1/16 of the alpha each.
    const double first = -shadow.blur / 2 + step / 2;
    const double copies = static_cast<double>(taps) * taps;
    const double alpha = shadow.alpha * std::clamp(std::max(shadow.strength, 0.0) / copies, 0.0, 1.0);
    for (int row = 0; row < taps; ++row) {
        for (int column = 0; column < taps; ++column) {
            drawGlyphs(painter, dx + first + column * step, dy + first + row * step, shadow.color, alpha);
        }
    }
}

void TextField::render(Painter& painter)
{
    layout();
    if (_layout.glyphs.empty()) {
        return;
    }
    if (_shadow) {
        drawShadow(painter, *_shadow);
    }
    drawGlyphs(painter, 0.0, 0.0, _color, 1.0);
}

void TextField::dispose()
{
    // The glyph pointers go together with the font that holds them. A later layout() sees a font
    // other than null and builds the layout again.
    _layout = TextLayout{};
    _layoutFont.reset();
    DisplayObject::dispose();
}

} // namespace plat
