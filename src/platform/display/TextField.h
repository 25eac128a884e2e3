// A box of text drawn with a registered bitmap font: text with line breaks, font name, size,
// colour, bold, horizontal and vertical alignment, shrink-to-fit and an optional drop shadow.
// Its width and height are the box (setting them resizes the box, not the glyphs).
#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TextLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class TextField : public DisplayObject
{
public:
    // A copy of the text drawn below it, offset by distance points at angle (radians, 0 to the
    // right, clockwise), in a colour and alpha. blur > 0 softens it over a box blur points wide:
    // a grid of copies spread across the box, each carrying strength / copies of the alpha, so
    // that strength above 1 darkens the soft edge (a stand-in for a true blur, cheap enough for
    // every frame; overlapping copies blend, so the core reads a little lighter than a true one).
    struct DropShadow
    {
        double distance = 1.0;
        double angle = 0.785398;
        std::uint32_t color = 0x000000;
        double alpha = 1.0;
        double blur = 0.0;
        double strength = 1.0;
    };

    TextField(double width, double height, std::string text = "", std::string fontName = "GameFont",
              double fontSize = 12.0, std::uint32_t color = 0xFFFFFF, bool bold = false);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }
    bool bold() const { return _bold; }
    void setBold(bool bold) { _bold = bold; }
    HAlign hAlign() const { return _options.hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _options.vAlign; }
    void setVAlign(VAlign align);
    // Shrink-to-fit: the size drops until the text fits the box.
    bool autoScale() const { return _options.autoScale; }
    void setAutoScale(bool on);
    bool kerning() const { return _options.kerning; }
    void setKerning(bool on);
    const std::optional<DropShadow>& dropShadow() const { return _shadow; }
    void setDropShadow(std::optional<DropShadow> shadow) { _shadow = shadow; }

    void setWidth(double value) override;
    void setHeight(double value) override;
    // The box in the field's own space.
    Rectangle boxBounds() const { return {0, 0, _options.width, _options.height}; }
    // Where the glyphs lie, in the field's own space.
    Rectangle textBounds();
    // The laid-out text (refreshed when anything changed); fontSize tells the shrunken size.
    const TextLayout& layout();

    void render(Painter& painter) override;
    void dispose() override;

protected:
    Rectangle localBounds() const override { return boxBounds(); }

private:
    std::string _text;
    std::string _fontName;
    double _fontSize;
    std::uint32_t _color;
    bool _bold;
    TextLayout::Options _options;
    std::optional<DropShadow> _shadow;
    TextLayout _layout;
    std::shared_ptr<BitmapFont> _layoutFont;
    bool _dirty = true;

    void drawGlyphs(Painter& painter, double dx, double dy, std::uint32_t color, double alpha);
    void drawShadow(Painter& painter, const DropShadow& shadow);
    // Copies per axis of a shadow softened by blur: one without blur, at most MAX_BLUR_TAPS.
    static constexpr int MAX_BLUR_TAPS = 5;
    static int blurTaps(double blur);
};

} // namespace plat
