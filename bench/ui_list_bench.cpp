// Scrolls a list of 1,000 rows (a text and an image each) the way a player does, with real touch
// events: drags of 40 frames followed by a throw that glides on the frame clock, up and down
// the whole list. Every frame is timed (touch input, clock advance and drawing) on the null
// renderer and on SDL's software renderer offscreen, and its heap allocations are counted.
// Prints p50, p99 and the worst frame, the renderers made, and the mean allocations of a frame:
// gliding with no row entering, dragged with no row entering, and with a row entering (the
// renderer's own rebuild).
#include "platform/core/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchProcessor.h"
#include "platform/render/DisplayDemo.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/List.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> allocations{0};

} // namespace

// Every allocation of the program is counted: the replacements of the global operators pair
// malloc with free, which GCC cannot see across the inlining of the standard allocators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop

namespace {

constexpr int ROWS = 1000;
constexpr int FRAMES = 6000;
constexpr double FRAME = 1.0 / 60.0;
constexpr double ROW_WIDTH = 740, ROW_HEIGHT = 64;

int commits = 0;

// A list row as simple as a real one gets: an icon and a line of text.
class Row : public plat::ui::ListItemRenderer
{
public:
    explicit Row(std::shared_ptr<plat::Texture> icon)
    {
        _icon = std::make_shared<plat::Image>(std::move(icon));
        _icon->setX(8);
        _icon->setY(8);
        addChild(_icon);
        _text = std::make_shared<plat::TextField>(660, ROW_HEIGHT, "", "GameFont", 22, 0xFFFFFF);
        _text->setX(72);
        _text->setHAlign(plat::HAlign::Left);
        addChild(_text);
    }

protected:
    void commitData() override
    {
        ++commits;
        _text->setText(data()["label"].get_ref<const std::string&>());
        _icon->setColor(data()["color"].get<std::uint32_t>());
    }

private:
    std::shared_ptr<plat::Image> _icon;
    std::shared_ptr<plat::TextField> _text;
};

// Allocations of the frames of one kind.
struct Tally
{
    double total = 0;
    int frames = 0;
    void add(std::size_t allocs)
    {
        total += static_cast<double>(allocs);
        ++frames;
    }
    double mean() const { return frames ? total / frames : 0.0; }
};

struct Figures
{
    double p50 = 0, p99 = 0, worst = 0;
    std::size_t renderers = 0;
    Tally gliding, dragging, entering; // no row entered while gliding / while dragged; rows entered
    int rowsEntered = 0;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

Figures scroll(const std::function<void(plat::Stage&)>& draw)
{
    plat::FrameClock& clock = plat::FrameClock::main();
    clock.purge();
    auto stage = std::make_shared<plat::Stage>(960, 640);
    plat::TouchProcessor touches(*stage);
    auto list = std::make_shared<plat::ui::List>(760, 470, plat::ui::Layout::vertical(12));
    list->setX(100);
    list->setY(85);
    list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    list->setItemSize(ROW_WIDTH, ROW_HEIGHT);
    auto icon = plat::Texture::fromPixels(48, 48, std::vector<std::uint8_t>(48 * 48 * 4, 255));
    list->setItemRendererFactory([icon] { return std::make_shared<Row>(icon); });
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < ROWS; ++i) {
        rows.push_back({{"label", "Row " + std::to_string(i) + ": a line of text of a usual length"},
                        {"color", 0x808080u + static_cast<std::uint32_t>(i * 2654435761u) % 0x7F7F7Fu}});
    }
    list->setDataProvider(std::move(rows));
    stage->addChild(list);
    int scrolls = 0;
    list->addEventListener(plat::ui::Scroller::SCROLL, [&scrolls](plat::Event&) { ++scrolls; });
    draw(*stage); // the first frame makes the renderers and uploads the textures
    commits = 0;

    Figures f;
    std::vector<double> times;
    times.reserve(FRAMES);
    double direction = -1; // the finger goes up: the list scrolls down
    double fingerY = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        int phase = frame % 120;
        auto t0 = std::chrono::steady_clock::now();
        std::size_t a0 = allocations.load(std::memory_order_relaxed);
        int c0 = commits;
        if (phase == 0) {
            double position = list->verticalScrollPosition();
            double max = list->maxVerticalScrollPosition();
            if (position >= max - 1) {
                direction = 1;
            } else if (position <= 1) {
                direction = -1;
            }
            fingerY = direction < 0 ? 500 : 140;
            touches.began(1, 480, fingerY);
        } else if (phase <= 40) {
            fingerY += direction * 9; // 540 points a second
            touches.moved(1, 480, fingerY);
        } else if (phase == 41) {
            touches.ended(1, 480, fingerY); // then it glides
        }
        clock.advance(FRAME);
        draw(*stage);
        auto t1 = std::chrono::steady_clock::now();
        std::size_t spent = allocations.load(std::memory_order_relaxed) - a0;
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (commits != c0) {
            f.entering.add(spent);
        } else if (phase >= 1 && phase <= 41) {
            f.dragging.add(spent);
        } else {
            f.gliding.add(spent);
        }
    }

    f.p50 = percentile(times, 0.5);
    f.p99 = percentile(times, 0.99);
    f.worst = *std::max_element(times.begin(), times.end());
    f.renderers = list->rendererCount();
    f.rowsEntered = commits;
    stage->removeChildren(0, -1, true);
    clock.purge();
    return f;
}

void print(const char* name, const Figures& f)
{
    std::printf("%-10s %8.3f %8.3f %8.3f %10zu %13.1f %13.1f %13.1f %8d\n", name, f.p50, f.p99, f.worst,
                f.renderers, f.gliding.mean(), f.dragging.mean(), f.entering.mean(), f.rowsEntered);
}

} // namespace

int main()
{
    plat::DisplayDemo::registerGameFont(plat::DisplayDemo::assetsRoot());
    plat::NullRenderer null;
    Figures nullFigures = scroll([&null](plat::Stage& stage) { null.render(stage); });

    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<plat::SdlRenderer> software = plat::SdlRenderer::offscreen(960, 640);
    software->fitViewport(960, 640);
    Figures softwareFigures = scroll([&software](plat::Stage& stage) { software->render(stage); });
    std::string driver = software->driverName();
    software.reset();
    SDL_Quit();

    std::printf("%d rows of a text and an image, %d frames of drags and throws at 60 Hz; per frame: touch "
                "input, clock advance, drawing\n",
                ROWS, FRAMES);
    std::printf("%-10s %8s %8s %8s %10s %13s %13s %13s %8s\n", "renderer", "p50 ms", "p99 ms", "max ms",
                "renderers", "allocs:glide", "allocs:drag", "allocs:row in", "rows in");
    print("null", nullFigures);
    print(driver.c_str(), softwareFigures);
    return 0;
}
