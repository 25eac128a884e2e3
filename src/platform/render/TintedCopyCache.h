// Copies of texture regions with their tint and alpha folded into the pixels, for SDL's software
// renderer: it blits a faded or tinted picture some five to ten times slower than a plain one, a
// fully opaque picture fastest of all with blending off, and spends time on see-through rows too.
// Copies unused for a while are freed.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class TextureData;

class TintedCopyCache
{
public:
    // One way of drawing a region: where it comes from, the size it is drawn at, its colour
    // (0xRRGGBBAA, tint times alpha) and the SDL blend mode.
    struct Key
    {
        std::uint64_t texture;
        int x, y, width, height;
        int drawnWidth, drawnHeight;
        std::uint32_t color;
        int blend;
        bool operator==(const Key&) const = default;
    };

    // A band of whole rows of a copy: its first row and how many.
    struct Rows
    {
        int first, count;
    };

    // What to draw in place of the region: the copy (untinted, at the drawn size), its blend mode,
    // and the bands of rows that show anything (fully see-through rows are left out).
    struct Copy
    {
        SDL_Texture* texture = nullptr;
        int blend = 0;
        std::vector<Rows> rows;
    };

    explicit TintedCopyCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TintedCopyCache();
    TintedCopyCache(const TintedCopyCache&) = delete;
    TintedCopyCache& operator=(const TintedCopyCache&) = delete;

    // The copy for this way of drawing the region of data, or null while the region is drawn
    // better as it is (first sighting, too small, already fast, or not copyable exactly).
    const Copy* find(const TextureData& data, const Key& key);
    // Starts a frame: copies unused for a second are freed.
    void nextFrame();
    // Frees every copy (device reset, renderer gone).
    void clear();
    std::size_t size() const { return _entries.size(); }

    // Regions smaller than this many pixels are drawn as they are: a copy would not pay.
    static constexpr int MIN_PIXELS = 64 * 64;
    // Bytes of copies beyond which those the last frame did not draw are freed at once.
    static constexpr std::size_t MAX_BYTES = 48u << 20;

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry
    {
        Copy copy;
        std::uint64_t lastFrame = 0;
        bool refused = false; // a copy would not draw the same or would not be faster
        std::size_t bytes = 0;
    };

    SDL_Renderer* _renderer;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::uint64_t _frame = 1;
    std::size_t _bytes = 0;

    Entry make(const TextureData& data, const Key& key) const;
};

} // namespace plat
