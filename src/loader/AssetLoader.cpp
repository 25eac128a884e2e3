#include "loader/AssetLoader.h"

#include "data/Config.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/UncaughtError.h"
#include "platform/movie/MovieContainer.h"
#include "utils/GF.h"
#include "utils/Logger.h"
#include "utils/OnceLoader.h"

#include <unordered_map>

namespace vk::loader {

using utils::Logger;

namespace {

constexpr const char* SOURCE = "AssetLoader";

// The first request made for each path; it keeps the loaded movie for the rest of the run.
std::unordered_map<std::string, std::shared_ptr<AssetLoader>>& activeLoaders()
{
    static std::unordered_map<std::string, std::shared_ptr<AssetLoader>> loaders;
    return loaders;
}

} // namespace

AssetLoader::AssetLoader(std::string path, std::shared_ptr<plat::MovieContainer> holder, std::string clsName,
                         Callback callback)
    : _path(std::move(path)), _holder(std::move(holder)), _clsName(std::move(clsName)),
      _callback(std::move(callback))
{
}

AssetLoader::~AssetLoader() = default;

std::shared_ptr<AssetLoader> AssetLoader::create(const std::string& path,
                                                 std::shared_ptr<plat::MovieContainer> holder,
                                                 const std::string& clsName, Callback callback)
{
    std::shared_ptr<AssetLoader> request(
        new AssetLoader(path, std::move(holder), clsName, std::move(callback)));
    auto& active = activeLoaders();
    auto found = active.find(path);
    if (found != active.end() && found->second->_swf) {
        request->_swf = found->second->_swf;
        request->update();
        request->gc();
    } else if (found != active.end()) {
        request->wait(found->second->_onceLoader);
    } else {
        request->_first = true;
        active.emplace(path, request);
        request->wait(std::make_shared<utils::OnceLoader>(path));
    }
    return request;
}

bool AssetLoader::isMovieName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<AssetLoader> AssetLoader::createPart(const std::string& folder, const std::string& movieName,
                                                     std::shared_ptr<plat::MovieContainer> holder,
                                                     const std::string& clsName, Callback callback)
{
    if (isMovieName(movieName)) {
        return create(data::Config::APP_DIR + folder + movieName + MOVIE_EXTENSION, std::move(holder),
                      clsName, std::move(callback));
    }
    Logger::error(SOURCE, "createPart :: movie name refused >> %s", movieName);
    return empty(std::move(holder), clsName, std::move(callback));
}

std::shared_ptr<AssetLoader> AssetLoader::empty(std::shared_ptr<plat::MovieContainer> holder,
                                                const std::string& clsName, Callback callback)
{
    std::shared_ptr<AssetLoader> request(
        new AssetLoader("", std::move(holder), clsName, std::move(callback)));
    if (request->_callback) {
        Callback done = std::move(request->_callback);
        plat::runGuarded([&] { done(*request); });
    }
    request->gc();
    return request;
}

void AssetLoader::wait(std::shared_ptr<utils::OnceLoader> once)
{
    _onceLoader = std::move(once);
    // The listeners keep this request alive until its load ends.
    std::shared_ptr<AssetLoader> self = shared_from_this();
    _listeners.push_back(
        _onceLoader->addEventListener(plat::Event::COMPLETE, [self](plat::Event&) { self->onLoaded(); }));
    _listeners.push_back(
        _onceLoader->addEventListener(utils::OnceLoader::FAILED, [self](plat::Event&) { self->onFailed(); }));
}

void AssetLoader::stopListening()
{
    if (_onceLoader) {
        for (std::uint64_t id : _listeners) {
            _onceLoader->removeEventListener(id);
        }
    }
    _listeners.clear();
}

void AssetLoader::onLoaded()
{
    // This runs inside the one-time load's event, which holds the listener (and so this
    // request) while it runs.
    stopListening();
    _swf = _onceLoader->swf();
    update();
    if (!_first) {
        gc();
    }
}

void AssetLoader::onFailed()
{
    stopListening();
    if (_first) {
        // Forgotten before any callback runs, so that a request made from a callback (or any
        // later one) loads the file anew instead of joining this finished load.
        auto& active = activeLoaders();
        auto found = active.find(_path);
        if (found != active.end() && found->second.get() == this) {
            active.erase(found);
        }
    }
    if (_callback) {
        Callback done = std::move(_callback);
        plat::runGuarded([&] { done(*this); });
    }
    gc();
}

void AssetLoader::update()
{
    if (_holder && !_clsName.empty()) {
        try {
            _displayObj = utils::GF::getClassInstance<plat::MovieNode>(_clsName);
            _holder->addChild(_displayObj);
        } catch (const std::exception& e) {
            _displayObj = nullptr;
            Logger::error(SOURCE, "err >> %s :: path >> %s", e.what(), _path);
        }
    }
    if (_callback) {
        // One caller's fault must not keep the others waiting.
        Callback done = std::move(_callback);
        plat::runGuarded([&] { done(*this); });
    }
    if (_first) {
        // The first request stays for the run to keep the movie; the figure it dressed need not.
        _holder = nullptr;
    }
}

void AssetLoader::gc()
{
    stopListening();
    _path.clear();
    _holder = nullptr;
    _clsName.clear();
    _callback = nullptr;
    _displayObj = nullptr;
    _onceLoader = nullptr;
    _swf = nullptr;
}

void AssetLoader::reset()
{
    auto& active = activeLoaders();
    auto loaders = std::move(active);
    active.clear();
    for (auto& [path, first] : loaders) {
        if (first->_onceLoader) {
            for (const std::string& symbol : first->_onceLoader->symbols()) {
                plat::ClassRegistry::instance().remove(symbol);
            }
            // Breaks the loops between the load and the requests waiting on it.
            first->_onceLoader->removeAllEventListeners();
        }
        first->gc();
    }
}

} // namespace vk::loader
