#include "platform/render/TintedCopyCache.h"

#include "platform/display/TextureData.h"

#include <SDL.h>

#include <vector>

namespace plat {

namespace {

// Frames a copy may go unused before it is freed: a second at 60 frames a second.
constexpr std::uint64_t KEEP_FRAMES = 60;

std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace

std::size_t TintedCopyCache::KeyHash::operator()(const Key& key) const
{
    std::uint64_t h = key.texture * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t part :
         {static_cast<std::uint64_t>(key.x) << 32 | static_cast<std::uint32_t>(key.y),
          static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height),
          static_cast<std::uint64_t>(key.drawnWidth) << 32 | static_cast<std::uint32_t>(key.drawnHeight),
          static_cast<std::uint64_t>(key.color) << 8 | static_cast<std::uint8_t>(key.blend)}) {
        h = (h ^ part) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

TintedCopyCache::~TintedCopyCache()
{
    clear();
}

void TintedCopyCache::clear()
{
    for (auto& [key, entry] : _entries) {
        if (entry.copy.texture) {
            SDL_DestroyTexture(entry.copy.texture);
        }
    }
    _entries.clear();
    _bytes = 0;
}

void TintedCopyCache::nextFrame()
{
    ++_frame;
    // A fade leaves a copy a frame behind it: over the budget, whatever the last frame did not
    // draw goes at once; else what has not been drawn for a second.
    const bool over = _bytes > MAX_BYTES;
    if (!over && _frame % KEEP_FRAMES != 0) {
        return;
    }
    const std::uint64_t keep = over ? 1 : KEEP_FRAMES;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.lastFrame + keep < _frame) {
            if (it->second.copy.texture) {
                SDL_DestroyTexture(it->second.copy.texture);
            }
            _bytes -= it->second.bytes;
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

const TintedCopyCache::Copy* TintedCopyCache::find(const TextureData& data, const Key& key)
{
    if (key.drawnWidth * key.drawnHeight < MIN_PIXELS) {
        return nullptr;
    }
    auto [it, fresh] = _entries.try_emplace(key);
    Entry& entry = it->second;
    const std::uint64_t last = entry.lastFrame;
    entry.lastFrame = _frame;
    // Folding a tint into a copy costs less than one tinted blit, so a tinted region gets its
    // copy at once, even in a fade; an untinted one only when drawn alike two frames running.
    const bool tinted = key.color != 0xFFFFFFFFu;
    if (!entry.refused && !entry.copy.texture && (tinted || (!fresh && last + 1 == _frame))) {
        entry = make(data, key);
        entry.lastFrame = _frame;
        _bytes += entry.bytes;
    }
    return entry.copy.texture ? &entry.copy : nullptr;
}

TintedCopyCache::Entry TintedCopyCache::make(const TextureData& data, const Key& key) const
{
    Entry refused;
    refused.refused = true;
    if (key.x < 0 || key.y < 0 || key.width <= 0 || key.height <= 0 || key.x + key.width > data.width() ||
        key.y + key.height > data.height() || data.disposed()) {
        return refused;
    }
    const std::vector<std::uint8_t>& pixels = data.pixels();
    const auto at = [&](int x, int y) {
        return &pixels[(static_cast<std::size_t>(key.y + y) * data.width() + key.x + x) * 4];
    };
    const std::uint8_t* first = at(0, 0);
    bool uniform = true;
    for (int y = 0; y < key.height && uniform; ++y) {
        for (int x = 0; x < key.width; ++x) {
            const std::uint8_t* p = at(x, y);
            if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2] || p[3] != first[3]) {
                uniform = false;
                break;
            }
        }
    }
    // A scaled picture would be filtered differently; one colour scales the same whatever the filter.
    if (!uniform && (key.drawnWidth != key.width || key.drawnHeight != key.height)) {
        return refused;
    }
    const std::uint32_t tr = key.color >> 24, tg = key.color >> 16 & 0xFF, tb = key.color >> 8 & 0xFF,
                        ta = key.color & 0xFF;
    const bool tinted = key.color != 0xFFFFFFFFu;
    // The same sums as SDL's modulating blitters, so that the copy blends as the original did.
    const auto fold = [&](const std::uint8_t* p) {
        return argb(p[0] * tr / 255, p[1] * tg / 255, p[2] * tb / 255, p[3] * ta / 255);
    };
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(key.drawnWidth) * key.drawnHeight);
    bool opaque = true;
    if (uniform) {
        copy.assign(copy.size(), fold(first));
        opaque = (copy.front() >> 24) == 0xFF;
    } else {
        std::size_t i = 0;
        for (int y = 0; y < key.height; ++y) {
            for (int x = 0; x < key.width; ++x, ++i) {
                copy[i] = fold(at(x, y));
                opaque = opaque && (copy[i] >> 24) == 0xFF;
            }
        }
    }
    const bool blended = key.blend == SDL_BLENDMODE_BLEND;
    Entry entry;
    // Rows that show nothing still cost a blended blit its time: bands of visible rows are drawn,
    // joined over short gaps so that a picture does not turn into many small blits.
    constexpr int JOIN_GAP = 8;
    for (int y = 0; y < key.drawnHeight; ++y) {
        const std::uint32_t* row = &copy[static_cast<std::size_t>(y) * key.drawnWidth];
        bool visible = false;
        for (int x = 0; x < key.drawnWidth && !visible; ++x) {
            visible = (row[x] >> 24) != 0;
        }
        if (!visible) {
            continue;
        }
        if (!entry.copy.rows.empty() &&
            y - (entry.copy.rows.back().first + entry.copy.rows.back().count) <= JOIN_GAP) {
            entry.copy.rows.back().count = y + 1 - entry.copy.rows.back().first;
        } else {
            entry.copy.rows.push_back({y, 1});
        }
    }
    int shown = 0;
    for (const Rows& rows : entry.copy.rows) {
        shown += rows.count;
    }
    // An untinted picture with see-through pixels already takes SDL's fast path, unless many of
    // its rows show nothing.
    if (!tinted && !(opaque && blended) && shown * 4 > key.drawnHeight * 3) {
        return refused;
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             key.drawnWidth, key.drawnHeight);
    if (!texture) {
        return refused;
    }
    SDL_UpdateTexture(texture, nullptr, copy.data(), key.drawnWidth * 4);
    entry.copy.texture = texture;
    entry.bytes = copy.size() * sizeof(std::uint32_t);
    entry.copy.blend = opaque && blended ? SDL_BLENDMODE_NONE : key.blend;
    if (SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(entry.copy.blend)) != 0) {
        SDL_DestroyTexture(texture);
        return refused;
    }
    return entry;
}

} // namespace plat
