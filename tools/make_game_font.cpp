// Bakes the packaged bitmap font "GameFont" from a TrueType font with SDL_ttf: one PNG page of
// white glyphs (the text colour tints them) and its AngelCode XML description.
// Usage: make_game_font <font.ttf> <output folder> [size]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The width is fixed and only the height follows the content, so the packing in main needs each
// glyph to be at most 512 - 2 * 2 = 508 pixels wide.
constexpr int PAGE_WIDTH = 512;
constexpr int PADDING = 2; // keeps neighbours out of linear filtering

// One character's metrics and its coverage, trimmed to the visible pixels. Zero width and height
// with an empty alpha mean a blank, such as the space, which still has an advance. x and y stay 0
// until the packing in main sets them.
struct Glyph
{
    Uint32 code;
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, advance = 0;
    std::vector<Uint8> alpha; // width x height
};

// Ascending code points, an order that carries through to the XML. The control codes 127 to 159
// are left out.
std::vector<Uint32> characterSet()
{
    std::vector<Uint32> codes;
    for (Uint32 c = 32; c < 127; ++c) {
        codes.push_back(c);
    }
    for (Uint32 c = 160; c < 256; ++c) {
        codes.push_back(c);
    }
    for (Uint32 c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0xFFFDu}) {
        codes.push_back(c);
    }
    return codes;
}

// False means the metrics or the pixel conversion failed, and main then drops the character. A
// glyph that gives no surface still succeeds, as a blank.
bool renderGlyph(TTF_Font* font, Glyph& glyph)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, glyph.code, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return false;
    }
    glyph.advance = advance;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, glyph.code, SDL_Color{255, 255, 255, 255});
    if (!raw) {
        return true; // a blank: advance only
    }
    // RGBA32 fixes the byte order in memory on any machine, so the alpha of pixel x is the byte at
    // x * 4 + 3.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surface) {
        return false;
    }
    // The surface starts at the pen position, or further left for glyphs that reach left of it.
    int originX = std::min(0, minx);
    // The box starts inside out. If no pixel is visible, right stays -1, the test below fails and
    // the glyph remains a blank.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (pixels[y * surface->pitch + x * 4 + 3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left && bottom >= top) {
        glyph.width = right - left + 1;
        glyph.height = bottom - top + 1;
        // The trimmed columns are added back here: with minx -1 and the first visible column 3,
        // xoffset is -1 + 3 = 2.
        glyph.xoffset = originX + left;
        glyph.yoffset = top;
        glyph.alpha.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x] =
                    pixels[(top + y) * surface->pitch + (left + x) * 4 + 3];
            }
        }
    }
    SDL_FreeSurface(surface);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output folder> [size]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[2];
    const int size = argc > 3 ? std::atoi(argv[3]) : 32;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], size);
    if (!font) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], TTF_GetError());
        return 1;
    }
    // Hinting changes both metrics and shapes, so it is set before the first glyph is measured.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);

    std::vector<Glyph> glyphs;
    for (Uint32 code : characterSet()) {
        if (!TTF_GlyphIsProvided32(font, code)) {
            continue;
        }
        Glyph glyph;
        glyph.code = code;
        if (renderGlyph(font, glyph)) {
            glyphs.push_back(std::move(glyph));
        }
    }

    // Shelf packing, tallest first so rows waste little.
    std::vector<Glyph*> order;
    // These pointers reach into glyphs, which must not grow or be reordered from here on. Sorting
    // them leaves glyphs itself in code point order for the XML.
    for (Glyph& g : glyphs) {
        order.push_back(&g);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int x = PADDING, y = PADDING, rowHeight = 0;
    for (Glyph* g : order) {
        // Blanks need no room on the page and keep the position 0, 0.
        if (g->width == 0) {
            continue;
        }
        // The right padding counts too: at x = 490 a glyph 20 wide just fits (490 + 20 + 2 = 512),
        // while one 21 wide starts a new row.
        if (x + g->width + PADDING > PAGE_WIDTH) {
            x = PADDING;
            y += rowHeight + PADDING;
            rowHeight = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + PADDING;
        rowHeight = std::max(rowHeight, g->height);
    }
    int pageHeight = 1;
    // The open last row is not in y yet, so its height is added. With y = 200 and rowHeight = 50
    // the page needs 252 pixels and becomes 256 high.
    while (pageHeight < y + rowHeight + PADDING) {
        pageHeight *= 2;
    }

    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, PAGE_WIDTH, pageHeight, 32, SDL_PIXELFORMAT_RGBA32);
    std::memset(page->pixels, 0, static_cast<std::size_t>(page->pitch) * pageHeight);
    auto* dst = static_cast<Uint8*>(page->pixels);
    for (const Glyph& g : glyphs) {
        for (int gy = 0; gy < g.height; ++gy) {
            for (int gx = 0; gx < g.width; ++gx) {
                // pitch is in bytes, so only the column is multiplied by 4.
                Uint8* p = dst + (g.y + gy) * page->pitch + (g.x + gx) * 4;
                // The whole glyph box is white, even where alpha is 0, so the shape lives in alpha
                // alone.
                p[0] = p[1] = p[2] = 255;
                p[3] = g.alpha[static_cast<std::size_t>(gy) * g.width + gx];
            }
        }
    }
    // The output folder is not created here, so it must exist already.
    std::string pngPath = out + "/GameFont.png";
    if (IMG_SavePNG(page, pngPath.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", pngPath.c_str(), IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(page);

    // Collected before writing because the XML states their count ahead of the list.
    std::vector<std::string> kernings;
    for (const Glyph& a : glyphs) {
        for (const Glyph& b : glyphs) {
            // Only pairs within 32 to 126 are asked for, at most 95 * 95 = 9025. Order matters, so
            // both directions of a pair are queried.
            if (a.code > 126 || b.code > 126) {
                continue;
            }
            int amount = TTF_GetFontKerningSizeGlyphs32(font, a.code, b.code);
            if (amount != 0) {
                kernings.push_back("    <kerning first=\"" + std::to_string(a.code) + "\" second=\"" +
                                   std::to_string(b.code) + "\" amount=\"" + std::to_string(amount) + "\"/>");
            }
        }
    }

    std::ofstream xml(out + "/GameFont.xml");
    xml << "<font>\n";
    xml << "  <info face=\"GameFont\" size=\"" << size << "\"/>\n";
    xml << "  <common lineHeight=\"" << TTF_FontLineSkip(font) << "\" base=\"" << TTF_FontAscent(font)
        << "\" scaleW=\"" << PAGE_WIDTH << "\" scaleH=\"" << pageHeight << "\" pages=\"1\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"GameFont.png\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    // Blanks are listed as well, with zero size, because their advance moves the pen.
    for (const Glyph& g : glyphs) {
        xml << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
            << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
            << "\" xadvance=\"" << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n";
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const std::string& k : kernings) {
        xml << k << "\n";
    }
    xml << "  </kernings>\n</font>\n";
    // Stream errors stick, so this one test after the output also catches a file that could not be
    // opened.
    if (!xml) {
        std::fprintf(stderr, "cannot write %s/GameFont.xml\n", out.c_str());
        return 1;
    }
    // The font has to be closed before TTF_Quit shuts the library down, and after the last kerning
    // and line metric queries.
    TTF_CloseFont(font);
    TTF_Quit();
    std::printf("GameFont: %zu glyphs, %zu kernings, page %d x %d\n", glyphs.size(), kernings.size(),
                PAGE_WIDTH, pageHeight);
    return 0;
}
