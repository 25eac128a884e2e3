/*
 * Queues files on a bulk loader it owns and turns that loader's events into three callbacks.
 * enqueue adds URLs, then load hooks a listener each for progress, error and completion and starts
 * the queue. Completion, or an error that has a handler, ends the load through unhook, which
 * removes the listeners and clears the callbacks. dispose does the same and gives the loader away,
 * after which enqueue and load throw through loader().
 */
#include "utils/AssetLoader.h"

#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "utils/Logger.h"

#include <stdexcept>

namespace vk::utils {

namespace {

constexpr const char* SOURCE = "AssetLoader";

} // namespace

AssetLoader::AssetLoader()
    : _name("AssetLoader-" + std::to_string(++instanceCounter)),
      _loader(std::make_shared<plat::BulkLoader>(_name))
{
}

AssetLoader::~AssetLoader()
{
    dispose();
}

void AssetLoader::enableLog(bool b)
{
    if (b) {
        _log = true;
    }
}

void AssetLoader::enqueue(const std::string& url, plat::BulkLoader::Kind kind)
{
    if (_log) {
        Logger::debug(SOURCE, "%s :: enqueue >> %s", _name, url);
    }
    loader().add(url, kind);
}

void AssetLoader::load(Complete onComplete, Progress onProgress, Error onError)
{
    plat::BulkLoader& bulk = loader();
    // Without this, the listeners of an earlier load would stay and handle each event a second
    // time.
    unhook();
    _onComplete = std::move(onComplete);
    _onProgress = std::move(onProgress);
    _onError = std::move(onError);

    // Each listener finishes its own bookkeeping before it calls out: the callback may dispose or
    // destroy this object.
    _listeners.push_back(bulk.addEventListener(plat::BulkLoader::PROGRESS, [this](plat::Event& event) {
        double fraction = event.dataAs<double>(0.0);
        if (_log) {
            Logger::debug(SOURCE, "%s :: progress >> %s", _name, fraction);
        }
        if (_onProgress) {
            // Called through a copy, because a callback that disposes this object sets _onProgress
            // to null while it is still running.
            Progress progress = _onProgress;
            progress(fraction);
        }
    }));
    _listeners.push_back(bulk.addEventListener(plat::BulkLoader::ERROR, [this](plat::Event& event) {
        plat::BulkLoader::ItemError error;
        if (const auto* item = std::any_cast<plat::BulkLoader::ItemError>(&event.data())) {
            error = *item;
        }
        Logger::error(SOURCE, "%s :: loadError :: e >> %s", _name, error.message);
        if (!_onError) {
            return;
        }
        // Taken out before unhook clears the member, so that the call no longer depends on this
        // object.
        Error onError = std::move(_onError);
        unhook();
        _loader->removeAll();
        onError(error);
    }));
    _listeners.push_back(bulk.addEventListener(plat::Event::COMPLETE, [this](plat::Event&) {
        if (_log) {
            Logger::debug(SOURCE, "%s :: complete", _name);
        }
        Complete onComplete = std::move(_onComplete);
        unhook();
        if (onComplete) {
            onComplete();
        }
    }));
    bulk.start();
}

void AssetLoader::unhook()
{
    if (_loader) {
        for (plat::ListenerId id : _listeners) {
            _loader->removeEventListener(id);
        }
    }
    _listeners.clear();
    _onComplete = nullptr;
    _onProgress = nullptr;
    _onError = nullptr;
}

void AssetLoader::dispose()
{
    if (!_loader) {
        return;
    }
    // unhook needs _loader, so it comes before the move below, which leaves _loader null and makes
    // a second dispose, such as the destructor's, return at once.
    unhook();
    _loader->removeAll();
    // dispose may come from inside one of the bulk loader's own events, which must not see it
    // go: it is dropped once the frame's work is done.
    plat::FrameClock::main().delayCall([loader = std::move(_loader)] {}, 0);
}

plat::BulkLoader& AssetLoader::loader() const
{
    if (!_loader) {
        throw std::logic_error("AssetLoader::loader :: disposed >> " + _name);
    }
    return *_loader;
}

} // namespace vk::utils
