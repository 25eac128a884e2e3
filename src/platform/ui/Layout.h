// How lists and scroll containers place their items: one column, one row, or tiled rows, with a
// gap between items and an alignment across the scrolling axis (for tiled rows, of each row).
#pragma once

namespace plat::ui {

enum class LayoutKind
{
    Vertical,   // one column, scrolled up and down
    Horizontal, // one row, scrolled sideways
    Tiled,      // rows of equal tiles filled left to right, scrolled up and down
};

// Left / top, centre / middle, right / bottom.
enum class LayoutAlign
{
    Start,
    Center,
    End,
};

struct Layout
{
    LayoutKind kind = LayoutKind::Vertical;
    double gap = 0.0;
    LayoutAlign align = LayoutAlign::Start;

    static Layout vertical(double gap = 0.0, LayoutAlign align = LayoutAlign::Start)
    {
        return {LayoutKind::Vertical, gap, align};
    }
    static Layout horizontal(double gap = 0.0, LayoutAlign align = LayoutAlign::Start)
    {
        return {LayoutKind::Horizontal, gap, align};
    }
    static Layout tiled(double gap = 0.0, LayoutAlign align = LayoutAlign::Start)
    {
        return {LayoutKind::Tiled, gap, align};
    }

    bool scrollsHorizontally() const { return kind == LayoutKind::Horizontal; }
    // Tiles of tileWidth that fit across width with the gap between them; at least one.
    int columns(double width, double tileWidth) const;
    // Where a run of length starts in space (an item across its column, a row of tiles).
    double alignOffset(double space, double length) const;
    // Length of count items of size with the gap between them (0 for none).
    double runLength(int count, double size) const;
};

} // namespace plat::ui
