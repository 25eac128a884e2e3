#include "utils/OnceLoader.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/io/BulkLoader.h"
#include "platform/movie/MovieLibrary.h"
#include "utils/Logger.h"

#include <optional>

namespace vk::utils {

namespace {

constexpr const char* SOURCE = "OnceLoader";

std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ",") + text;
    }
    return out;
}

} // namespace

OnceLoader::OnceLoader(std::string path) : _path(std::move(path))
{
    static unsigned counter = 0;
    _loader = std::make_shared<plat::BulkLoader>("OnceLoader-" + std::to_string(++counter));
    // Progress is of no interest; per-item errors are kept for the failure line.
    _loader->addEventListener(plat::BulkLoader::ERROR, [this](plat::Event& event) {
        if (const auto* error = std::any_cast<plat::BulkLoader::ItemError>(&event.data())) {
            _errors.push_back(error->message);
        }
    });
    _loader->addEventListener(plat::Event::COMPLETE, [this](plat::Event&) { finish(); });
    _loader->add(_path, plat::BulkLoader::Kind::Text);
    _loader->start();
}

OnceLoader::~OnceLoader()
{
    release();
}

void OnceLoader::release()
{
    if (!_loader) {
        return;
    }
    _loader->removeAllEventListeners();
    _loader->removeAll();
    // This may run inside one of the bulk loader's own events, which must not see it go: it is
    // dropped once the frame's work is done.
    plat::FrameClock::main().delayCall([loader = std::move(_loader)] {}, 0);
}

void OnceLoader::finish()
{
    std::optional<std::string> text = _loader->getText(_path);
    std::vector<std::string> failed = _loader->failedItems();
    release();
    if (!text) {
        Logger::error(SOURCE, "failed items >> %s :: %s", joined(failed), joined(_errors));
        dispatchEventWith(FAILED);
        return;
    }
    plat::MovieLoadResult result = plat::MovieLibrary::load(*text, _path, plat::ClassRegistry::instance());
    for (const std::string& problem : result.errors) {
        Logger::error(SOURCE, "movie problem >> %s", problem);
    }
    if (!result.ok()) {
        Logger::error(SOURCE, "failed items >> %s :: not a movie", _path);
        dispatchEventWith(FAILED);
        return;
    }
    _swf = result.movie;
    _symbols = std::move(result.symbols);
    // A listener may drop this loader: nothing is touched after the dispatch.
    dispatchEventWith(plat::Event::COMPLETE);
}

} // namespace vk::utils
