// Speed of vector movies: loading ten interface movies of dozens of symbols each, creating
// symbols, measuring and drawing them, baking a dressed character action and a bitmap font.
#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieSymbolCache.h"
#include "platform/movie/MovieTextField.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Leaves the svg element open; the builders append their symbols and then the closing tag. The tm
// prefix must be declared here because the symbols use tm: attributes for names, frames, keys,
// fields and filters.
const char* const HEADER = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\">";

// A button symbol: a rounded plate with a gradient, an outline and a label.
std::string button(const std::string& id, bool shadow)
{
    // The plate is filled from url(#plate), so a movie that contains this symbol has to define a
    // gradient with that id. The shadow filter sits on the inner group alone, which leaves the
    // label outside it.
    return "<g id=\"" + id + "\">" + "<g tm:name=\"plate\"" +
           (shadow ? " tm:filters=\"drop-shadow(3 45 #000000 0.6 4 4)\"" : "") +
           "><rect width=\"60\" height=\"28\" rx=\"6\" fill=\"url(#plate)\" stroke=\"#332200\" "
           "stroke-width=\"2\"/>"
           "<path d=\"M6 6 L54 6 L50 12 L10 12 Z\" fill=\"#ffffff\" fill-opacity=\"0.4\"/></g>"
           "<text x=\"30\" y=\"19\" font-size=\"12\" text-anchor=\"middle\" fill=\"#ffffff\">OK</text></g>";
}

// One interface movie: `symbols` panels, each with a background, buttons, text fields, a
// two-frame clip and instances of a shared button.
std::string interfaceMovie(int movie, int symbols)
{
    // The movie number goes into each symbol id, such as "M3.Panel7", so that ten movies can be
    // registered in one ClassRegistry without their names colliding.
    std::string prefix = "M" + std::to_string(movie) + ".";
    std::string svg = HEADER;
    svg += "<defs><linearGradient id=\"plate\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
           "stop-color=\"#ffd070\"/><stop offset=\"1\" stop-color=\"#b07020\"/></linearGradient></defs>";
    svg += button(prefix + "Button", false);
    for (int s = 0; s < symbols; ++s) {
        svg += "<g id=\"" + prefix + "Panel" + std::to_string(s) + "\">";
        svg += "<rect tm:name=\"bg\" width=\"400\" height=\"300\" rx=\"12\" fill=\"#203040\" "
               "stroke=\"#8090a0\"/>";
        svg +=
            "<path tm:name=\"frame\" d=\"M10 40 H390 V290 H10 Z M20 50 V280 H380 V50 Z\" fill=\"#405060\"/>";
        // The four buttons refer to the one button symbol of this movie rather than repeating its
        // shapes. They stand at x = 20, 90, 160 and 230.
        for (int b = 0; b < 4; ++b) {
            svg += "<use tm:name=\"btn" + std::to_string(b) + "\" href=\"#" + prefix + "Button\" x=\"" +
                   std::to_string(20 + 70 * b) + "\" y=\"250\"/>";
        }
        for (int t = 0; t < 3; ++t) {
            svg += "<text tm:name=\"txt" + std::to_string(t) + "\" tm:field=\"160 24\" x=\"20\" y=\"" +
                   std::to_string(60 + 30 * t) + "\" font-size=\"16\" fill=\"#ffffff\">Label " +
                   std::to_string(t) + "</text>";
        }
        svg += "<g tm:name=\"posList\" transform=\"translate(200 60)\"><rect width=\"180\" height=\"170\" "
               "fill=\"#000000\" fill-opacity=\"0.3\"/></g>";
        svg += "<g tm:name=\"anim\" tm:frames=\"2\" transform=\"translate(360 10)\">"
               "<circle tm:name=\"dot\" cx=\"8\" cy=\"8\" r=\"8\" fill=\"#ff4040\" tm:keys=\"2: translate(0 "
               "4)\"/>"
               "</g>";
        svg += "<text tm:name=\"caption\" x=\"20\" y=\"30\" font-size=\"18\" fill=\"#ffffff\">Panel</text>";
        svg += "</g>";
    }
    return svg + "</svg>";
}

// An action movie: `actions` actions of 12 frames with 18 slots, and one part movie.
std::string actionMovie(int actions)
{
    // These names tie the two halves of the movie together: each is the name of a slot in an
    // action and, after "12_", the id of the part that fills it. The baking benchmark finds the
    // part from the slot's name, so both must stay alike.
    static const char* const SLOTS[] = {"back",       "back_hair",  "body",       "hip",        "l_foot",
                                        "l_hand",     "l_lowerarm", "l_lowerleg", "l_upperarm", "l_upperleg",
                                        "r_foot",     "r_hand",     "r_lowerarm", "r_lowerleg", "r_upperarm",
                                        "r_upperleg", "head",       "l_weapon",   "r_weapon"};
    std::string svg = HEADER;
    for (int a = 0; a < actions; ++a) {
        svg +=
            "<g id=\"ActionBase.Attack_" + std::to_string(a) + "\"><g tm:name=\"action\" tm:frames=\"12\">";
        int index = 0;
        for (const char* slot : SLOTS) {
            std::string keys;
            // Frame 1 has no key, so keys start at 2. Each slot and frame gets its own values:
            // "body" has index 2, and at frame 5 its key is translate(11 10) rotate(15).
            for (int f = 2; f <= 12; ++f) {
                keys += std::to_string(f) + ": translate(" + std::to_string(index * 3 + f) + " " +
                        std::to_string(index * 5) + ") rotate(" + std::to_string(f * 3) + "); ";
            }
            svg += "<g tm:name=\"" + std::string(slot) + "\" tm:keys=\"" + keys +
                   "\"><rect width=\"12\" height=\"20\" fill=\"#888888\"/></g>";
            ++index;
        }
        svg += "</g></g>";
    }
    // Parts are symbols of their own beside the actions, so they can be created by name and put
    // into any slot.
    for (const char* slot : SLOTS) {
        svg += "<g id=\"12_" + std::string(slot) +
               "\"><path d=\"M0 0 C 6 -4 12 -4 14 0 L 12 22 C 6 24 2 24 0 22 Z\" fill=\"#c04080\" "
               "stroke=\"#401020\"/>"
               "<circle cx=\"6\" cy=\"8\" r=\"3\" fill=\"#ffe0e0\"/></g>";
    }
    return svg + "</svg>";
}

const std::vector<std::string>& interfaceMovies()
{
    // Built on first use and then kept. Benchmarks that time loading call this before their loop,
    // so putting the strings together is not measured.
    static const std::vector<std::string> movies = [] {
        std::vector<std::string> result;
        for (int m = 0; m < 10; ++m) {
            result.push_back(interfaceMovie(m, 40));
        }
        return result;
    }();
    return movies;
}

void load(const std::string& svg, const std::string& source, ClassRegistry& registry)
{
    MovieLoadResult result = MovieLibrary::load(svg, source, registry);
    // An entry in the error list counts as failure even when ok() is true, so that a movie loaded
    // only in part is not timed as if it were whole.
    if (!result.ok() || !result.errors.empty()) {
        throw std::runtime_error("bench movie failed to load: " + result.errors.front());
    }
}

void BM_LoadTenInterfaceMovies(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (const auto& movie : interfaceMovies()) {
        bytes += movie.size();
    }
    for (auto _ : state) {
        // Each iteration starts with an empty registry, since symbols left from the last one would
        // change what a load has to do. Creating and destroying the registry is part of the
        // measured time.
        ClassRegistry registry;
        for (std::size_t m = 0; m < interfaceMovies().size(); ++m) {
            load(interfaceMovies()[m], "movie" + std::to_string(m), registry);
        }
        benchmark::DoNotOptimize(registry.names().size());
    }
    // Ten movies of 40 panels and one button each make 410. The number is written by hand and must
    // follow any change to interfaceMovies().
    state.counters["symbols"] = 410;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadTenInterfaceMovies)->Unit(benchmark::kMillisecond);

// A warm start: the same ten movies, their symbols registered from the cache kept by a first load.
void BM_LoadTenInterfaceMoviesFromCache(benchmark::State& state)
{
    // The process id in the name keeps benchmark processes that run at the same time out of each
    // other's cache.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessaroc-movie-bench-" + std::to_string(::getpid()));
    const MovieSymbolCache cache(folder, "bench");
    {
        // Fills the cache before timing starts. This registry ends with the block, so only the
        // cache folder carries over into the loop.
        ClassRegistry first;
        for (std::size_t m = 0; m < interfaceMovies().size(); ++m) {
            MovieLibrary::load(interfaceMovies()[m], "movie" + std::to_string(m), first, &cache);
        }
    }
    for (auto _ : state) {
        ClassRegistry registry;
        for (std::size_t m = 0; m < interfaceMovies().size(); ++m) {
            // The deferred flag shows that the load took its symbols from the cache. Without this
            // check a cache miss would quietly report the time of a cold load. SkipWithError marks
            // the run as failed but does not leave the function, so the folder is still removed
            // below.
            if (!MovieLibrary::load(interfaceMovies()[m], "movie" + std::to_string(m), registry, &cache)
                     .deferred) {
                state.SkipWithError("the cache was not used");
            }
        }
        benchmark::DoNotOptimize(registry.names().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadTenInterfaceMoviesFromCache)->Unit(benchmark::kMillisecond);

void BM_CreateUiSymbol(benchmark::State& state)
{
    ClassRegistry registry;
    // Loading stays outside the loop: an iteration creates one panel by name and drops it again.
    load(interfaceMovies()[0], "movie0", registry);
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.create<MovieNode>("M0.Panel7"));
    }
}
BENCHMARK(BM_CreateUiSymbol)->Unit(benchmark::kMicrosecond);

// The first bounds of a symbol measure its shapes through librsvg; later ones reuse that.
void BM_MeasureUiSymbolFirstTime(benchmark::State& state)
{
    for (auto _ : state) {
        // A new registry and a new panel are needed each time, as shapes measured once would be
        // reused. Loading and creating them is kept off the clock.
        state.PauseTiming();
        ClassRegistry registry;
        load(interfaceMovies()[0], "movie0", registry);
        auto panel = registry.create<MovieNode>("M0.Panel3");
        state.ResumeTiming();
        benchmark::DoNotOptimize(panel->getBounds());
    }
}
BENCHMARK(BM_MeasureUiSymbolFirstTime)->Unit(benchmark::kMicrosecond);

void BM_MeasureUiSymbolAgain(benchmark::State& state)
{
    ClassRegistry registry;
    load(interfaceMovies()[0], "movie0", registry);
    auto panel = registry.create<MovieNode>("M0.Panel3");
    // Measures the shapes once before the loop, so that the iterations see only the repeated case.
    panel->getBounds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(panel->getBounds());
    }
}
BENCHMARK(BM_MeasureUiSymbolAgain)->Unit(benchmark::kMicrosecond);

// Shared by the plain and the shadowed benchmark, so that their difference shows what the filter
// costs. The small movie defines its own "plate" gradient, which the button's fill needs.
void drawButton(benchmark::State& state, bool shadow)
{
    ClassRegistry registry;
    load(std::string(HEADER) +
             "<defs><linearGradient id=\"plate\"><stop offset=\"0\" "
             "stop-color=\"#ffd070\"/></linearGradient></defs>" +
             button("Button", shadow) + "</svg>",
         "button", registry);
    auto node = registry.create<MovieNode>("Button");
    MovieRect bounds = node->getBounds();
    // The shadow is offset and blurred beyond the plate, so it gets a wider border. Bounds of 60 x
    // 28 give a bitmap of 64 x 32 without the shadow and 84 x 52 with it.
    const int margin = shadow ? 12 : 2;
    for (auto _ : state) {
        RgbaBitmap bitmap(static_cast<int>(std::ceil(bounds.width)) + 2 * margin,
                          static_cast<int>(std::ceil(bounds.height)) + 2 * margin);
        // Moves the top left corner of the bounds to (margin, margin), whatever origin the symbol
        // has. The bitmap is made anew in each iteration, so its allocation is measured too.
        MovieRenderer::draw(*node, bitmap, MovieMatrix::translation(margin - bounds.x, margin - bounds.y));
        benchmark::DoNotOptimize(bitmap.data());
    }
}

void BM_DrawSmallSymbol(benchmark::State& state)
{
    drawButton(state, false);
}
BENCHMARK(BM_DrawSmallSymbol)->Unit(benchmark::kMicrosecond);

void BM_DrawSmallSymbolWithShadow(benchmark::State& state)
{
    drawButton(state, true);
}
BENCHMARK(BM_DrawSmallSymbolWithShadow)->Unit(benchmark::kMicrosecond);

void BM_DrawUiSymbol(benchmark::State& state)
{
    ClassRegistry registry;
    load(interfaceMovies()[0], "movie0", registry);
    auto panel = registry.create<MovieNode>("M0.Panel3");
    for (auto _ : state) {
        // The size of the panel's background rectangle, which starts at the symbol's origin, so no
        // shift is needed.
        RgbaBitmap bitmap(400, 300);
        MovieRenderer::draw(*panel, bitmap);
        benchmark::DoNotOptimize(bitmap.data());
    }
}
BENCHMARK(BM_DrawUiSymbol)->Unit(benchmark::kMicrosecond);

// What baking one character action costs: dress 18 slots, then per frame measure and draw.
void BM_BakeDressedActionTwelveFrames(benchmark::State& state)
{
    ClassRegistry registry;
    load(actionMovie(10), "actionbase", registry);
    for (auto _ : state) {
        auto symbol = registry.create<MovieNode>("ActionBase.Attack_3");
        auto action = symbol->asContainer()->getChildByName("action")->asContainer();
        // Swaps the grey placeholder in each slot for the part of the same name: slot "head"
        // receives "12_head". Only the slots' own children change, so the list being walked stays
        // as it is, and the slots keep their keyed movement.
        for (const auto& slot : action->children()) {
            slot->asContainer()->removeChildren();
            slot->asContainer()->addChild(registry.create<MovieNode>("12_" + slot->name()));
        }
        action->setScaleX(action->scaleX() * 0.5);
        action->setScaleY(action->scaleY() * 0.5);
        // Frames count from 1, so the last one is included. Bounds are taken after gotoAndStop
        // because the keys move and turn the slots, which gives each frame a different extent.
        for (int frame = 1; frame <= action->totalFrames(); ++frame) {
            action->gotoAndStop(frame);
            MovieRect r = action->getBounds();
            // The extra pixel makes up for rounding the origin down to a whole pixel. Bounds that
            // start at 2.7 with width 10 are shifted by 2 and cover 0.7 to 10.7, which needs 11
            // columns.
            RgbaBitmap bitmap(static_cast<int>(std::ceil(r.width)) + 1,
                              static_cast<int>(std::ceil(r.height)) + 1);
            MovieRenderer::draw(*action, bitmap,
                                action->transform().translated(-std::floor(r.x), -std::floor(r.y)));
            benchmark::DoNotOptimize(bitmap.data());
        }
    }
    state.counters["frames"] = 12;
}
BENCHMARK(BM_BakeDressedActionTwelveFrames)->Unit(benchmark::kMillisecond);

void BM_BitmapFontHundredGlyphs(benchmark::State& state)
{
    MovieTextField field;
    MovieTextFormat format;
    format.size = 20;
    format.color = 0xFFFFFF;
    field.setDefaultTextFormat(format);
    // One field serves all glyphs. Automatic sizing lets its bounds, and so the bitmap, follow the
    // text just set.
    field.setAutoSize(MovieTextField::AutoSize::Left);
    for (auto _ : state) {
        for (int code = 32; code < 132; ++code) {
            // The codes 32 to 126 are the 95 printable ASCII characters. The last five would be a
            // control character and bytes that are not valid UTF-8 alone, so letters stand in for
            // them: 127 gives X, 128 Y, 129 Z, 130 A and 131 B.
            field.setText(std::string(1, static_cast<char>(code < 127 ? code : 'A' + code % 26)));
            MovieRect r = field.getBounds();
            RgbaBitmap bitmap(static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)));
            MovieRenderer::draw(field, bitmap);
            benchmark::DoNotOptimize(bitmap.data());
        }
    }
}
BENCHMARK(BM_BitmapFontHundredGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to the program's main function, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
