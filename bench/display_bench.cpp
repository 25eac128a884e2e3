// Draws the same N textured 16 x 16 sprites from one atlas page through the display tree and
// through raw SDL_RenderGeometry in one process, and prints the time ratio and the draw calls
// a frame of the tree issues. Runs on the offscreen video driver unless SDL_VIDEODRIVER is set.
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Region numbers follow these two sizes: a page of 256 pixels holds 16 x 16 pictures of 16 pixels.
// Code further down writes the 16 and the 256 pictures as plain numbers, so changing either
// constant means changing those too.
constexpr int SPRITE = 16;
constexpr int ATLAS = 256;

struct Sprite
{
    float x, y;
    int region;
};

struct World
{
    SDL_Window* window = nullptr;
    std::unique_ptr<plat::SdlRenderer> renderer;
    std::shared_ptr<plat::TextureAtlas> atlas;
    // Stages and sprite lists are kept per sprite count, because the benchmark library may enter
    // the same benchmark several times while it looks for an iteration count. The setup is then
    // paid once and each entry draws the same scene.
    std::map<int, std::unique_ptr<plat::Stage>> stages;
    std::map<int, std::vector<Sprite>> sprites;
    SDL_Texture* rawTexture = nullptr;

    World()
    {
        // The variable has to be set before SDL_Init, which picks the video driver. A driver named
        // by the user is left alone.
        if (!std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            std::exit(1);
        }
        window = SDL_CreateWindow("bench", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        renderer = plat::SdlRenderer::forWindow(window, false);
        renderer->fitViewport(960, 640);

        // One page of 256 sprite pictures: soft dots of different colours.
        std::vector<std::uint8_t> pixels(ATLAS * ATLAS * 4);
        for (int y = 0; y < ATLAS; ++y) {
            for (int x = 0; x < ATLAS; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * ATLAS + x) * 4];
                // Numbers the picture row by row: pixel (20, 35) lies in column 1 of row 2, so
                // cell 33. The region loop below uses the same numbering, which puts "s33" at (16,
                // 32).
                int cell = (y / SPRITE) * (ATLAS / SPRITE) + x / SPRITE;
                double dx = x % SPRITE - 7.5, dy = y % SPRITE - 7.5;
                // The cast keeps the low eight bits: cell 7 gives 259, stored as 3. As 37 is odd,
                // the 256 cells still get 256 different reds.
                p[0] = static_cast<std::uint8_t>(cell * 37);
                p[1] = static_cast<std::uint8_t>(cell * 91);
                p[2] = static_cast<std::uint8_t>(255 - cell);
                // Opacity falls with the squared distance from the centre: a middle pixel has 0.5
                // and gets 253, a corner has 112.5 and would go below zero. The clamp is needed
                // because converting a negative double to an unsigned byte is undefined.
                p[3] = static_cast<std::uint8_t>(std::max(0.0, 255.0 - 30.0 * (dx * dx + dy * dy) / 8.0));
            }
        }
        auto texture = plat::Texture::fromPixels(ATLAS, ATLAS, pixels);
        atlas = std::make_shared<plat::TextureAtlas>(texture);
        for (int i = 0; i < (ATLAS / SPRITE) * (ATLAS / SPRITE); ++i) {
            atlas->addRegion("s" + std::to_string(i),
                             plat::Rectangle((i % 16) * SPRITE, (i / 16) * SPRITE, SPRITE, SPRITE));
        }
        // The raw variant gets its own texture from the same pixels, made on the same SDL renderer
        // because a texture can be drawn only by the renderer that created it. A row is 256 * 4 =
        // 1024 bytes.
        rawTexture = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       ATLAS, ATLAS);
        SDL_UpdateTexture(rawTexture, nullptr, pixels.data(), ATLAS * 4);
        SDL_SetTextureBlendMode(rawTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(rawTexture, SDL_ScaleModeLinear);
    }

    // The fixed seed gives the same positions in each run, and the upper limits of 944 and 624
    // keep a sprite wholly inside the view. The returned reference stays valid when lists for
    // other counts are added, since std::map does not move its elements.
    const std::vector<Sprite>& spritesFor(int n)
    {
        auto& list = sprites[n];
        if (list.empty()) {
            std::mt19937 random(7);
            std::uniform_real_distribution<float> x(0, 960 - SPRITE), y(0, 640 - SPRITE);
            for (int i = 0; i < n; ++i) {
                list.push_back({x(random), y(random), i % 256});
            }
        }
        return list;
    }

    // Builds the tree from the list the raw variant draws, adding children in list order, so both
    // variants work from the same positions and regions.
    plat::Stage& stageFor(int n)
    {
        auto& stage = stages[n];
        if (!stage) {
            stage = std::make_unique<plat::Stage>(960, 640);
            for (const Sprite& s : spritesFor(n)) {
                auto image = std::make_shared<plat::Image>(atlas->getTexture("s" + std::to_string(s.region)));
                image->setX(s.x);
                image->setY(s.y);
                stage->addChild(image);
            }
        }
        return *stage;
    }

    // Waits for the GPU: both variants end their frame the same way.
    void finish()
    {
        Uint8 pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        // Reading back a pixel makes SDL flush its queued commands. Without it, work put off by
        // one variant could be timed as part of the other.
        SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }
};

World& world()
{
    // Built on the first call, so SDL starts only then. The benchmarks and the closing report
    // share this one renderer.
    static World instance;
    return instance;
}

// One tree frame.
void drawTree(World& w, plat::Stage& stage)
{
    w.renderer->render(stage);
    w.finish();
}

// One frame of the same sprites through raw SDL: the vertices are rebuilt every frame from the
// sprite positions, as a game with moving sprites must, and sent in one SDL_RenderGeometry call.
struct RawFrame
{
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void draw(World& w, const std::vector<Sprite>& sprites)
    {
        // Indices depend on the number of sprites alone, so they are built when it changes and
        // reused while positions are rewritten. 500 sprites need 2000 vertices and 3000 indices.
        if (vertices.size() != sprites.size() * 4) {
            vertices.resize(sprites.size() * 4);
            indices.clear();
            for (std::size_t q = 0; q < sprites.size(); ++q) {
                int b = static_cast<int>(q * 4);
                // Corners are stored top left, top right, bottom left, bottom right. Sprite 2
                // starts at vertex 8 and becomes the triangles 8, 9, 10 and 9, 11, 10, which share
                // the diagonal.
                indices.insert(indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
            }
        }
        SDL_Renderer* r = w.renderer->sdl();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const float inv = 1.0f / ATLAS;
        for (std::size_t q = 0; q < sprites.size(); ++q) {
            const Sprite& s = sprites[q];
            // Texture coordinates run from 0 to 1 over the page. Region 33 starts at pixel (16,
            // 32), so u goes from 0.0625 to 0.125 and v from 0.125 to 0.1875.
            float u0 = static_cast<float>(s.region % 16 * SPRITE) * inv;
            float v0 = static_cast<float>(s.region / 16 * SPRITE) * inv;
            float u1 = u0 + SPRITE * inv, v1 = v0 + SPRITE * inv;
            SDL_Color c{255, 255, 255, 255};
            vertices[q * 4 + 0] = {{s.x, s.y}, c, {u0, v0}};
            vertices[q * 4 + 1] = {{s.x + SPRITE, s.y}, c, {u1, v0}};
            vertices[q * 4 + 2] = {{s.x, s.y + SPRITE}, c, {u0, v1}};
            vertices[q * 4 + 3] = {{s.x + SPRITE, s.y + SPRITE}, c, {u1, v1}};
        }
        SDL_RenderGeometry(r, w.rawTexture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        w.finish();
    }
};

struct Figures
{
    double treeMs = 0, rawMs = 0;
    std::size_t drawCalls = 0;
};
// Keyed by sprite count, so the final table comes out in ascending order. A later entry for the
// same count overwrites the earlier one.
std::map<int, Figures> figures;

// Tree and raw frames alternate, so that other load on the machine falls on both alike; each is
// timed on its own. The benchmark's own time is the pair.
void BM_TreeVsRawSdl(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    World& w = world();
    int n = static_cast<int>(state.range(0));
    plat::Stage& stage = w.stageFor(n);
    const std::vector<Sprite>& sprites = w.spritesFor(n);
    RawFrame raw;
    drawTree(w, stage); // uploads the atlas
    // An untimed raw frame allocates the vertex and index arrays, so the loop does not measure
    // their first growth.
    raw.draw(w, sprites);
    double tree = 0, rawTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        drawTree(w, stage);
        // One reading ends the tree frame and starts the raw one, so no time falls between the
        // two.
        auto t1 = Clock::now();
        raw.draw(w, sprites);
        auto t2 = Clock::now();
        tree += std::chrono::duration<double, std::milli>(t1 - t0).count();
        rawTime += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    auto frames = static_cast<double>(state.iterations());
    Figures& f = figures[n];
    f.treeMs = tree / frames;
    f.rawMs = rawTime / frames;
    f.drawCalls = w.renderer->drawCalls();
    state.counters["tree_ms"] = f.treeMs;
    state.counters["raw_ms"] = f.rawMs;
    state.counters["ratio"] = f.treeMs / f.rawMs;
    state.counters["draw_calls"] = static_cast<double>(f.drawCalls);
}

BENCHMARK(BM_TreeVsRawSdl)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Comes after the benchmarks because they fill the figures. If a filter selects none of them,
    // the table has only its heading.
    std::printf("\nrenderer: %s; mean wall time per frame, tree and raw frames alternating\n",
                world().renderer->driverName().c_str());
    std::printf("%8s %12s %12s %8s %18s\n", "sprites", "tree ms", "raw SDL ms", "ratio", "tree draw calls");
    for (const auto& [n, f] : figures) {
        std::printf("%8d %12.3f %12.3f %8.2f %18zu\n", n, f.treeMs, f.rawMs, f.treeMs / f.rawMs, f.drawCalls);
    }
    return 0;
}
