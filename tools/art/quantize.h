// Reduces straight RGBA pixels to a palette of at most 256 colours (median cut, then a few rounds
// of k-means), for palette PNGs a quarter the size of RGBA ones. Colours are compared with their
// channels weighted by alpha, so faint pixels of a glow share few entries and solid ones keep
// theirs; fully transparent pixels all map to entry 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quantize {

// Each index is a position in colours. With at most 256 entries, every position fits in one byte.
struct Palette
{
    std::vector<std::array<unsigned char, 4>> colours; // straight RGBA, entry 0 transparent
    std::vector<unsigned char> indexes;                // one per pixel
};

namespace detail {

// One distinct colour of the picture, not one pixel; weight is the number of pixels that have it.
struct Entry
{
    std::array<float, 4> p; // premultiplied r, g, b and alpha, 0-255
    double weight;
    // The straight colour packed with alpha in the top byte, then red, green and blue; it leads
    // back from a pixel to its entry.
    std::uint32_t key;
};

// Scales the colour channels by alpha. Half-transparent red, 0x80FF0000, has a = 128 and becomes
// {128, 0, 0, 128}.
inline std::array<float, 4> premultiplied(std::uint32_t key)
{
    const float a = static_cast<float>(key >> 24);
    const float k = a / 255.0f;
    return {static_cast<float>((key >> 16) & 0xFF) * k, static_cast<float>((key >> 8) & 0xFF) * k,
            static_cast<float>(key & 0xFF) * k, a};
}

inline float distance(const std::array<float, 4>& a, const std::array<float, 4>& b)
{
    // The squared distance is enough, since results are only compared with each other. Alpha
    // counts one and a half times as much as a colour channel.
    float d = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = a[i] - b[i];
        d += x * x * (i == 3 ? 1.5f : 1.0f);
    }
    return d;
}

// Splits the entries [begin, end) at the weighted median of their widest channel.
inline void cut(std::vector<Entry>& entries, std::vector<std::pair<std::size_t, std::size_t>>& boxes,
                std::size_t limit)
{
    // The boxes always cover all entries without overlap, and each pass replaces one box by two.
    while (boxes.size() < limit) {
        std::size_t best = boxes.size();
        double bestScore = 0;
        int bestAxis = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            auto [begin, end] = boxes[b];
            if (end - begin < 2) {
                continue;
            }
            double weight = 0;
            std::array<float, 4> lo{255, 255, 255, 255}, hi{0, 0, 0, 0};
            for (std::size_t i = begin; i < end; ++i) {
                weight += entries[i].weight;
                for (int c = 0; c < 4; ++c) {
                    lo[c] = std::min(lo[c], entries[i].p[c]);
                    hi[c] = std::max(hi[c], entries[i].p[c]);
                }
            }
            for (int c = 0; c < 4; ++c) {
                // Spread and pixel count both matter: 100 pixels over a range of 10 score 10,000
                // and are cut before 10 pixels over a range of 30, which score 9,000.
                const double score = (hi[c] - lo[c]) * (hi[c] - lo[c]) * weight;
                if (score > bestScore) {
                    bestScore = score;
                    best = b;
                    bestAxis = c;
                }
            }
        }
        // No box has two entries that differ, so there are fewer colours than the limit and
        // cutting further would gain nothing.
        if (best == boxes.size()) {
            return;
        }
        auto [begin, end] = boxes[best];
        // Sorting stays inside the chosen box, so the ranges of the other boxes remain valid.
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(end),
                  [bestAxis](const Entry& a, const Entry& b) { return a.p[bestAxis] < b.p[bestAxis]; });
        double total = 0;
        for (std::size_t i = begin; i < end; ++i) {
            total += entries[i].weight;
        }
        double run = 0;
        std::size_t split = begin + 1;
        // Stopping before the last entry keeps both halves non-empty. Weights 1, 1, 1, 5 never
        // reach half of 8 within the loop and split as three entries and one.
        for (std::size_t i = begin; i < end - 1; ++i) {
            run += entries[i].weight;
            split = i + 1;
            if (run >= total / 2) {
                break;
            }
        }
        boxes[best] = {begin, split};
        boxes.emplace_back(split, end);
    }
}

} // namespace detail

// rgba: width x height x 4 straight bytes.
inline Palette reduce(const std::vector<unsigned char>& rgba, std::size_t pixels)
{
    using namespace detail;
    std::unordered_map<std::uint32_t, double> counts;
    std::vector<std::uint32_t> keys(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &rgba[i * 4];
        // Invisible pixels share key 0 whatever colour they hide. A visible pixel has alpha of at
        // least 1, so its key is never 0.
        const std::uint32_t key = p[3] == 0 ? 0u
                                            : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                                               std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]));
        keys[i] = key;
        if (key != 0) {
            counts[key] += 1;
        }
    }
    std::vector<Entry> entries;
    entries.reserve(counts.size());
    for (const auto& [key, count] : counts) {
        entries.push_back({premultiplied(key), count, key});
    }

    std::vector<std::array<float, 4>> centres;
    if (!entries.empty()) {
        std::vector<std::pair<std::size_t, std::size_t>> boxes = {{0, entries.size()}};
        // 255 boxes leave room for the transparent entry 0 within 256.
        cut(entries, boxes, 255);
        for (auto [begin, end] : boxes) {
            std::array<double, 4> sum{};
            // Never 0 at the division below, as every box holds an entry and every entry counts at
            // least one pixel.
            double weight = 0;
            for (std::size_t i = begin; i < end; ++i) {
                for (int c = 0; c < 4; ++c) {
                    sum[c] += entries[i].p[c] * entries[i].weight;
                }
                weight += entries[i].weight;
            }
            centres.push_back({static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight),
                               static_cast<float>(sum[2] / weight), static_cast<float>(sum[3] / weight)});
        }
    }
    // A few rounds of k-means over the distinct colours.
    std::vector<std::size_t> nearest(entries.size());
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<double, 5>> sums(centres.size(), std::array<double, 5>{});
        for (std::size_t i = 0; i < entries.size(); ++i) {
            float best = 1e30f;
            for (std::size_t c = 0; c < centres.size(); ++c) {
                const float d = distance(entries[i].p, centres[c]);
                if (d < best) {
                    best = d;
                    nearest[i] = c;
                }
            }
            auto& s = sums[nearest[i]];
            for (int c = 0; c < 4; ++c) {
                s[static_cast<std::size_t>(c)] += entries[i].p[c] * entries[i].weight;
            }
            s[4] += entries[i].weight;
        }
        // The last round only assigns. Moving the centres once more would leave nearest chosen
        // against positions that no longer exist.
        if (round == 3) {
            break;
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre that attracted no entry stays where it is, which also avoids dividing by
            // zero.
            if (sums[c][4] > 0) {
                for (int k = 0; k < 4; ++k) {
                    centres[c][static_cast<std::size_t>(k)] =
                        static_cast<float>(sums[c][static_cast<std::size_t>(k)] / sums[c][4]);
                }
            }
        }
    }

    Palette out;
    out.colours.push_back({0, 0, 0, 0});
    for (const auto& c : centres) {
        // Alpha is at least 1 here because the channels are divided by it to make them straight
        // again: 64 at alpha 128 gives 127.5 + 0.5 = 128.
        const float a = std::clamp(c[3], 1.0f, 255.0f);
        auto channel = [&](float v) {
            return static_cast<unsigned char>(std::clamp(v * 255.0f / a + 0.5f, 0.0f, 255.0f));
        };
        out.colours.push_back(
            {channel(c[0]), channel(c[1]), channel(c[2]), static_cast<unsigned char>(a + 0.5f)});
    }
    std::unordered_map<std::uint32_t, unsigned char> indexOf;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Centres are shifted by one to make room for entry 0, so the highest index is 254 + 1 =
        // 255.
        indexOf[entries[i].key] = static_cast<unsigned char>(nearest[i] + 1);
    }
    out.indexes.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        out.indexes[i] = keys[i] == 0 ? 0 : indexOf[keys[i]];
    }
    return out;
}

} // namespace quantize
