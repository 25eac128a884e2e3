// Fuzzes the movie loader with outside text: parsing, registering, creating every symbol,
// frames, bounds and a small drawing must never crash, hang or touch anything outside.
#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieTextField.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace {

void visit(plat::MovieNode& node, int depth)
{
    node.getBounds();
    if (auto* field = node.asTextField()) {
        field->setAutoSize(plat::MovieTextField::AutoSize::Center);
    }
    if (auto* container = node.asContainer(); container && depth < 8) {
        container->gotoAndStop(container->totalFrames());
        for (const auto& child : container->children()) {
            visit(*child, depth + 1);
        }
        container->gotoAndStop(1);
    }
}

} // namespace

// fontconfig (under librsvg and cairo) never frees its pattern caches; not a fault of ours.
// Weak: a platform library built with the sanitizer brings the same hook.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::ClassRegistry registry;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::MovieLoadResult result = plat::MovieLibrary::load(text, "fuzz.svg", registry);
    if (!result.ok()) {
        return 0;
    }
    int drawn = 0;
    for (const std::string& name : result.symbols) {
        try {
            auto node = registry.create<plat::MovieNode>(name);
            visit(*node, 0);
            // Drawing goes through librsvg: a few small ones per input keep the fuzzer fast.
            if (drawn++ < 2) {
                plat::RgbaBitmap bitmap(32, 32);
                plat::MovieRenderer::draw(*node, bitmap, plat::MovieMatrix::scaling(0.25, 0.25));
            }
        } catch (const std::exception& error) {
            // Missing, self-containing or oversized symbols are reported errors, not faults; a
            // document of ours that librsvg cannot read is a fault of the writer.
            if (std::string_view(error.what()).find("could not read the document") !=
                std::string_view::npos) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
