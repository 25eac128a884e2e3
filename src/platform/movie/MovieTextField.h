// A text field of a movie: typed text in one format inside a box whose top-left corner is the
// field's origin. Lines break only at line breaks in the text. A field can be resized to its
// text (auto-size), which also lets a caller draw it one character at a time.
#pragma once

#include "platform/movie/MovieNode.h"
#include "platform/movie/MovieTextFormat.h"

#include <string>
#include <vector>

namespace plat {

class MovieTextField : public MovieNode
{
public:
    // Space between the box and the text on every side.
    static constexpr double GUTTER = 2;

    enum class AutoSize
    {
        // The box keeps its size.
        None,
        // The box fits the text and keeps its left edge (and top).
        Left,
        // ... keeps its horizontal centre.
        Center,
        // ... keeps its right edge.
        Right
    };

    // An empty field of 100 x 100.
    MovieTextField();

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const MovieTextFormat& defaultTextFormat() const { return _format; }
    void setDefaultTextFormat(const MovieTextFormat& format);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize autoSize);

    double fieldWidth() const { return _width; }
    double fieldHeight() const { return _height; }
    void setFieldSize(double width, double height);

    // The text split at its line breaks.
    std::vector<std::string> lines() const;
    // Width of the widest line and height of all lines, without the gutters.
    double textWidth() const;
    double textHeight() const;
    double lineHeight() const;
    // Distance from the top of a line to its baseline.
    double ascent() const;

protected:
    MovieRect computeBounds() const override;

private:
    void fit();

    std::string _text;
    MovieTextFormat _format;
    AutoSize _autoSize = AutoSize::None;
    double _width = 100;
    double _height = 100;
};

} // namespace plat
