/*
 * Holds a text, its format and a box, and keeps the box fitted to the text when auto-size is on.
 * Changing the text, the format or the auto-size mode ends in fit(), which measures the text and
 * may also move the node. Measurements are cached nowhere: lines() splits the text again on each
 * call, and the width and height are worked out from it through TextMetrics. setFieldSize() does
 * not call fit(), so under auto-size its box lasts until one of those other setters runs.
 */
#include "platform/movie/MovieTextField.h"

#include "platform/movie/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace plat {

MovieTextField::MovieTextField() : MovieNode(Kind::TextField) {}

void MovieTextField::setText(std::string text)
{
    // One kind of line break inside.
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalised += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                // Steps over the second half of a "\r\n" pair, so "a\r\nb" becomes "a\nb" with one
                // break, not two.
                ++i;
            }
        } else {
            normalised += text[i];
        }
    }
    _text = std::move(normalised);
    fit();
}

void MovieTextField::setDefaultTextFormat(const MovieTextFormat& format)
{
    _format = format;
    if (!std::isfinite(_format.size) || _format.size < 0) {
        _format.size = 0;
    }
    fit();
}

void MovieTextField::setAutoSize(AutoSize autoSize)
{
    _autoSize = autoSize;
    fit();
}

void MovieTextField::setFieldSize(double width, double height)
{
    _width = std::isfinite(width) ? std::max(0.0, width) : 0;
    _height = std::isfinite(height) ? std::max(0.0, height) : 0;
}

std::vector<std::string> MovieTextField::lines() const
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        std::size_t end = _text.find('\n', start);
        // On the last line end is npos, and npos - start still covers all that is left. An empty
        // text gives one empty line and "a\n" gives two.
        result.push_back(_text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return result;
}

double MovieTextField::textWidth() const
{
    double widest = 0;
    for (const std::string& line : lines()) {
        widest = std::max(widest, TextMetrics::advance(_format, line));
    }
    return widest;
}

double MovieTextField::textHeight() const
{
    return lineHeight() * static_cast<double>(lines().size());
}

double MovieTextField::lineHeight() const
{
    TextMetrics::Line line = TextMetrics::line(_format);
    return line.ascent + line.descent;
}

double MovieTextField::ascent() const
{
    return TextMetrics::line(_format).ascent;
}

MovieRect MovieTextField::computeBounds() const
{
    return {0, 0, _width, _height};
}

void MovieTextField::fit()
{
    if (_autoSize == AutoSize::None) {
        return;
    }
    double width = textWidth() + 2 * GUTTER;
    double height = textHeight() + 2 * GUTTER;
    // Keep the chosen edge or centre where it is, along the field's own x axis.
    double shift = 0;
    // With a box 100 wide and text 40 wide, width is 44: Center shifts by 28, Right by 56, Left by
    // 0. This needs the old _width, so the new size is stored last.
    if (_autoSize == AutoSize::Center) {
        shift = (_width - width) / 2;
    } else if (_autoSize == AutoSize::Right) {
        shift = _width - width;
    }
    if (shift != 0) {
        MovieMatrix moved = transform();
        moved.tx += moved.a * shift;
        moved.ty += moved.b * shift;
        setTransform(moved);
    }
    _width = width;
    _height = height;
}

} // namespace plat
