// Fuzzes the movie loader with outside text: parsing, registering, creating every symbol,
// frames, bounds and a small drawing must never crash, hang or touch anything outside; and a load
// from the movie cache must give what the parse gave.
#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieSymbolCache.h"
#include "platform/movie/MovieTextField.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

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

// The cache of what parsing found, in a folder of this run: the one entry is rewritten by every
// input. The folder goes when the fuzzer ends.
struct CacheFolder
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessaroc-fuzz-movies-" + std::to_string(::getpid()));
    plat::MovieSymbolCache cache{path, "fuzz"};
    ~CacheFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const plat::MovieSymbolCache& movieCache()
{
    static CacheFolder folder;
    return folder.cache;
}

// Whether two instances are the same tree: what the parse decides about every node.
bool sameTree(const plat::MovieNode& a, const plat::MovieNode& b, int depth)
{
    if (a.kind() != b.kind() || a.name() != b.name() || a.symbolName() != b.symbolName() ||
        a.transform().a != b.transform().a || a.transform().tx != b.transform().tx ||
        a.visible() != b.visible()) {
        return false;
    }
    const plat::MovieContainer* left = a.asContainer();
    const plat::MovieContainer* right = b.asContainer();
    if (!left || !right || depth >= 8) {
        return !left == !right;
    }
    if (left->totalFrames() != right->totalFrames() || left->children().size() != right->children().size()) {
        return false;
    }
    for (std::size_t i = 0; i < left->children().size(); ++i) {
        if (!sameTree(*left->children()[i], *right->children()[i], depth + 1)) {
            return false;
        }
    }
    return true;
}

// What creating a symbol gives: its tree, or the error it raises.
std::pair<std::shared_ptr<plat::MovieNode>, std::string> make(plat::ClassRegistry& registry,
                                                              const std::string& name)
{
    try {
        return {registry.create<plat::MovieNode>(name), {}};
    } catch (const std::exception& error) {
        return {nullptr, error.what()};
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
    plat::MovieLoadResult result = plat::MovieLibrary::load(text, "fuzz.svg", registry, &movieCache());
    if (!result.ok()) {
        return 0;
    }
    // Loaded again from the entry the first load kept (or parsed again when it could keep none),
    // the movie must give what it gave then.
    plat::ClassRegistry again;
    plat::MovieLoadResult cached = plat::MovieLibrary::load(text, "fuzz.svg", again, &movieCache());
    if (cached.symbols != result.symbols || cached.errors != result.errors) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < result.symbols.size() && i < 2; ++i) {
        auto [parsed, parsedError] = make(registry, result.symbols[i]);
        auto [deferred, deferredError] = make(again, result.symbols[i]);
        if (parsedError != deferredError || !parsed != !deferred ||
            (parsed && !sameTree(*parsed, *deferred, 0))) {
            __builtin_trap();
        }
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
