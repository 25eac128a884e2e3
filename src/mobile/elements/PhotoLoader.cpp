/*
 * Takes a picture from a path to a texture in the requester's callback. The shared asset loader
 * delivers either a finished texture or raw bytes; bytes are checked against the limits, then
 * decoded. While the application is active the texture is made at once, otherwise the decoded
 * image waits with its callback for the activation event. Failures end in a log line and the
 * callback is not run.
 */
#include "mobile/elements/PhotoLoader.h"

#include "controller/AssetCore.h"
#include "data/Config.h"
#include "platform/core/Application.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Texture.h"
#include "platform/services/SocialNetwork.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

using vk::utils::Logger;

namespace {
// Messages are logged under this name, not the class's own, so look for it in the log.
constexpr const char* SOURCE = "AssetIcon";
} // namespace

PhotoLoader::~PhotoLoader()
{
    // The activation listener holds a bare this pointer and must be gone before the object is.
    stopWaiting();
}

std::string PhotoLoader::socialPictureUrl(const std::string& uid)
{
    // The id goes into an address (and, through it, names the cached file): only the characters
    // the social network's ids are made of, none of which can reach another path or host.
    if (!plat::SocialNetwork::isValidUserId(uid)) {
        Logger::error(SOURCE, "loadFBPhoto :: not a user id >> %s", uid);
        return {};
    }
    if (data::Config::SOCIAL_GRAPH.empty()) {
        Logger::error(SOURCE, "loadFBPhoto :: no social graph host is set");
        return {};
    }
    // Nothing is put between the host and the uid, so the configured value must end in its own
    // slash.
    return data::Config::SOCIAL_GRAPH + uid + "/picture?type=square";
}

void PhotoLoader::load(const std::string& path, Done done)
{
    Logger::debug(SOURCE, "loadPhoto :: path >> %s", path);
    try {
        // The lambda captures this, so it relies on the owner token to stop the answer once the
        // loader is cancelled or destroyed. Raw mode leaves the bytes undecoded, so arrived can
        // check them first.
        controller::AssetCore::i().getAssets(
            path, {path},
            [this, path, done = std::move(done)](const std::shared_ptr<plat::AssetSet>& group) {
                arrived(path, group, done);
            },
            _owner.token(), plat::AssetSet::PictureMode::Raw);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "loadPhoto :: failed to load >> %s :: %s", path, e.what());
    }
}

void PhotoLoader::arrived(const std::string& path, const std::shared_ptr<plat::AssetSet>& group,
                          const Done& done)
{
    if (group) {
        const auto textures = group->getTextures();
        if (!textures.empty()) {
            const std::shared_ptr<plat::Texture>& picture = textures.front();
            // A group that another requester started holds pictures decoded already.
            if (picture->width() > LIMITS.maxWidth || picture->height() > LIMITS.maxHeight) {
                Logger::error(SOURCE, "loadPhoto :: picture too large >> %s", path);
                return;
            }
            done(picture);
            return;
        }
    }
    const auto bytes = group ? group->getByteArray(plat::AssetSet::getName(path)) : nullptr;
    if (!bytes) {
        Logger::error(SOURCE, "loadPhoto :: failed to load >> %s", path);
        return;
    }
    // Must stay ahead of decode: a small file can declare huge dimensions, and decoding would
    // allocate memory for them.
    if (const std::string refused = plat::ImageCodec::checkLimits(*bytes, LIMITS); !refused.empty()) {
        Logger::error(SOURCE, "loadPhoto :: picture refused >> %s :: %s", path, refused);
        return;
    }
    plat::RgbaImage image;
    try {
        image = plat::ImageCodec::decode(*bytes);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "loadPhoto :: cannot decode >> %s :: %s", path, e.what());
        return;
    }
    plat::Application& application = plat::Application::instance();
    if (application.active()) {
        done(plat::Texture::fromImage(std::move(image)));
        return;
    }
    _kept.push_back({std::move(image), done});
    // One listener serves all kept pictures; a nonzero id means it is already registered.
    if (!_activate) {
        _activate = application.addEventListener(plat::Application::ACTIVATE,
                                                 [this](plat::Event&) { makeKeptTextures(); });
    }
}

void PhotoLoader::makeKeptTextures()
{
    // The listener is removed first, so a picture kept later can register a new one.
    stopWaiting();
    // The list is moved out because a callback may call cancel or load, which can change _kept
    // during the loop.
    std::vector<Kept> kept = std::move(_kept);
    _kept.clear();
    // A callback may cancel or destroy this loader. The token is a local copy, so it can still be
    // asked afterwards, and the remaining pictures are dropped.
    const plat::OwnerToken alive = _owner.token();
    for (Kept& picture : kept) {
        if (!alive.alive()) {
            return;
        }
        picture.done(plat::Texture::fromImage(std::move(picture.image)));
    }
}

void PhotoLoader::cancel()
{
    _owner.reset();
    _kept.clear();
    stopWaiting();
}

void PhotoLoader::stopWaiting()
{
    // Resetting the id makes a second call harmless; cancel, the destructor and makeKeptTextures
    // can each get here with no listener set.
    if (_activate) {
        plat::Application::instance().removeEventListener(_activate);
        _activate = 0;
    }
}

} // namespace vk::mobile::elements
