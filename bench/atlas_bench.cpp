// Speed of run-time atlas baking: a dressed 12-frame character action and an interface symbol,
// each baked into a stored atlas (PNG encoding included, the file writes left out), against
// reading such a stored pair back.
#include "platform/core/ClassRegistry.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/DynamicAtlas.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

using vk::utils::DynamicAtlas;

namespace {

// Movies are written as SVG text, loaded once into the movie library, and their symbols created by
// name through the class registry. The two bake benchmarks turn such symbols into atlases, whose
// output goes through a file saver into one pair of byte buffers kept in memory. The read
// benchmark makes that pair with an untimed bake, then times rebuilding an atlas from it. Each
// benchmark calls the set-up first, since both the symbols and the saver come from there.
const char* const HEADER = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\">";
// Each name serves twice: as a child of the action and, behind the prefix 12_, as the id of the
// part that dresses it. Both loops in actionMovie read this list, so the two stay in step.
const char* const SLOTS[] = {"back",       "back_hair",  "body",       "hip",        "l_foot",
                             "l_hand",     "l_lowerarm", "l_lowerleg", "l_upperarm", "l_upperleg",
                             "r_foot",     "r_hand",     "r_lowerarm", "r_lowerleg", "r_upperarm",
                             "r_upperleg", "head",       "l_weapon",   "r_weapon"};

// An action of 12 frames whose 19 slots move and turn from frame to frame, and the part
// symbols of gear 12 that dress it.
std::string actionMovie()
{
    std::string svg = HEADER;
    svg += "<g id=\"ActionBase.Attack_1\"><g tm:name=\"action\" tm:frames=\"12\" tm:labels=\"1: start; 7: "
           "hit\">";
    int index = 0;
    for (const char* slot : SLOTS) {
        std::string keys;
        // Keys begin at frame 2 because the slot's own transform places it on frame 1. The slot
        // hip has index 3: it starts at (27, 33), stands at (31, 33) turned by 8 on frame 2, and
        // ends at (51, 33) turned by 48 on frame 12.
        for (int f = 2; f <= 12; ++f) {
            keys += std::to_string(f) + ": translate(" + std::to_string(index * 9 + f * 2) + " " +
                    std::to_string(index * 11) + ") rotate(" + std::to_string(f * 4) + "); ";
        }
        svg += "<g tm:name=\"" + std::string(slot) + "\" transform=\"translate(" + std::to_string(index * 9) +
               " " + std::to_string(index * 11) + ")\" tm:keys=\"" + keys +
               "\"><rect width=\"12\" height=\"20\"/></g>";
        ++index;
    }
    svg += "</g></g>";
    // The parts are groups beside the action, not inside it, so that each is a symbol of its own
    // that dressedAction can create by id.
    for (const char* slot : SLOTS) {
        svg += "<g id=\"12_" + std::string(slot) +
               "\"><path d=\"M0 0 C 12 -8 24 -8 28 0 L 24 44 C 12 48 4 48 0 44 Z\" fill=\"#c04080\" "
               "stroke=\"#401020\" stroke-width=\"2\"/><circle cx=\"12\" cy=\"16\" r=\"6\" "
               "fill=\"#ffe0e0\"/></g>";
    }
    return svg + "</svg>";
}

// A panel as the interface movies draw them: a background, a frame, four buttons with shadows,
// three text fields, a list placeholder, a two-frame clip and a caption.
std::string interfaceMovie()
{
    std::string svg = HEADER;
    svg += "<defs><linearGradient id=\"plate\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
           "stop-color=\"#ffd070\"/><stop offset=\"1\" stop-color=\"#b07020\"/></linearGradient></defs>";
    svg += "<g id=\"Panel.BenchPanel\">";
    svg +=
        "<rect tm:name=\"bg\" width=\"400\" height=\"300\" rx=\"12\" fill=\"#203040\" stroke=\"#8090a0\"/>";
    svg += "<path tm:name=\"frame\" d=\"M10 40 H390 V290 H10 Z M20 50 V280 H380 V50 Z\" fill=\"#405060\"/>";
    // Buttons start at x = 20, 110, 200 and 290; each is 80 wide, so the last ends at 370, inside
    // the 400 wide panel.
    for (int b = 0; b < 4; ++b) {
        svg += "<g tm:name=\"btn" + std::to_string(b) + "\" transform=\"translate(" +
               std::to_string(20 + 90 * b) +
               " 240)\" tm:filters=\"drop-shadow(3 45 #000000 0.6 4 4)\"><rect width=\"80\" height=\"36\" "
               "rx=\"8\" "
               "fill=\"url(#plate)\" stroke=\"#332200\" stroke-width=\"2\"/><text x=\"40\" y=\"24\" "
               "font-size=\"16\" text-anchor=\"middle\" fill=\"#ffffff\">OK</text></g>";
    }
    for (int t = 0; t < 3; ++t) {
        svg += "<text tm:name=\"txt" + std::to_string(t) + "\" tm:field=\"160 24\" x=\"20\" y=\"" +
               std::to_string(60 + 30 * t) + "\" font-size=\"16\" fill=\"#ffffff\">Label " +
               std::to_string(t) + "</text>";
    }
    svg += "<g tm:name=\"posList\" transform=\"translate(200 60)\"><rect width=\"180\" height=\"170\" "
           "fill=\"#000000\" fill-opacity=\"0.3\"/></g>";
    svg += "<g tm:name=\"btnClose\" tm:frames=\"2\" transform=\"translate(366 8)\"><circle tm:name=\"dot\" "
           "cx=\"13\" "
           "cy=\"13\" r=\"13\" fill=\"#c03030\" tm:keys=\"2: translate(0 2)\"/></g>";
    svg += "<text tm:name=\"caption\" x=\"20\" y=\"30\" font-size=\"18\" fill=\"#ffffff\">Quests</text>";
    return svg + "</g></svg>";
}

void load(const std::string& svg, const std::string& source)
{
    plat::MovieLoadResult result = plat::MovieLibrary::load(svg, source);
    // A movie that loads but reports errors stops the bench too, so that no incomplete picture is
    // timed.
    if (!result.ok() || !result.errors.empty()) {
        throw std::runtime_error("bench movie failed to load: " + result.errors.front());
    }
}

struct Pair
{
    std::vector<std::uint8_t> xml;
    std::vector<std::uint8_t> png;
};

// Keeps what a bake would write, instead of writing it.
Pair& captured()
{
    // One pair lives for the whole process and each bake overwrites it, so it holds the output of
    // the latest bake only.
    static Pair pair;
    return pair;
}

void setUp()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; the flag keeps the movies from being loaded again.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    load(actionMovie(), "actionbase.svg");
    load(interfaceMovie(), "interface.svg");
    // The name's ending picks the buffer: .xml goes to the description, any other name to the
    // picture.
    DynamicAtlas::setFileSaver([](const std::string& name, std::vector<std::uint8_t> bytes) {
        (name.ends_with(".xml") ? captured().xml : captured().png) = std::move(bytes);
    });
}

// Swaps the placeholder rectangle of each slot for its part, so l_foot receives 12_l_foot. The
// slots themselves stay in place and keep their names and keyed movement. The action is reached
// through a raw pointer, so the symbol must outlive its use; returning the symbol hands that
// ownership to the caller.
std::shared_ptr<plat::MovieNode> dressedAction()
{
    auto& registry = plat::ClassRegistry::instance();
    auto symbol = registry.create<plat::MovieNode>("ActionBase.Attack_1");
    auto* action = symbol->asContainer()->getChildByName("action")->asContainer();
    for (const auto& slot : action->children()) {
        slot->asContainer()->removeChildren();
        slot->asContainer()->addChild(registry.create<plat::MovieNode>("12_" + slot->name()));
    }
    return symbol;
}

void BM_BakeDressedActionOf12Frames(benchmark::State& state)
{
    setUp();
    // Dressed once and baked again on every pass, so dressing is not part of the measured time.
    auto symbol = dressedAction();
    for (auto _ : state) {
        DynamicAtlas atlas;
        benchmark::DoNotOptimize(atlas.fromClipContainer(*symbol->asContainer(), 0.5, 0, true, true,
                                                         "ActionBaseAttack_1_1_12_12_0-5"));
    }
    state.counters["png_bytes"] = static_cast<double>(captured().png.size());
}
BENCHMARK(BM_BakeDressedActionOf12Frames)->Unit(benchmark::kMillisecond);

void BM_BakeUiSymbol(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        // Created inside the loop, unlike the dressed action, so this time includes building the
        // symbol as well as baking it.
        auto symbol = plat::ClassRegistry::instance().create<plat::MovieNode>("Panel.BenchPanel");
        DynamicAtlas atlas;
        benchmark::DoNotOptimize(
            atlas.fromClipContainer(*symbol->asContainer(), 1, 0, true, true, "PanelBenchPanel"));
    }
    state.counters["png_bytes"] = static_cast<double>(captured().png.size());
}
BENCHMARK(BM_BakeUiSymbol)->Unit(benchmark::kMillisecond);

// What a later run pays instead of the bake: decoding the stored picture and description.
void BM_ReadStoredActionPair(benchmark::State& state)
{
    setUp();
    auto symbol = dressedAction();
    // Uses the same arguments as the timed bake of the action, so the two results compare writing
    // and reading one and the same atlas.
    DynamicAtlas().fromClipContainer(*symbol->asContainer(), 0.5, 0, true, true,
                                     "ActionBaseAttack_1_1_12_12_0-5");
    // A copy, which keeps the input fixed even if the shared pair is overwritten later.
    const Pair pair = captured();
    const std::string xml(pair.xml.begin(), pair.xml.end());
    for (auto _ : state) {
        // A new atlas on each pass makes every iteration decode the picture and read the
        // description again.
        auto atlas = std::make_shared<plat::TextureAtlas>(plat::Texture::fromBytes(pair.png), xml);
        benchmark::DoNotOptimize(atlas->getTexture("action_00011"));
    }
}
BENCHMARK(BM_ReadStoredActionPair)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
