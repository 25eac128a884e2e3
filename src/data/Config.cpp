/*
 * Builds the constant groups on demand, takes the application's identity from its descriptor, and
 * derives the cache path and the verdict on a server root. A getter that finds its group absent
 * calls init, which makes all three at once. applyDescriptor must run before cacheFolder, because
 * the path is put together from the id and version it stores.
 */
#include "data/Config.h"

#include "platform/core/Application.h"
#include "platform/io/HttpClient.h"

#include <memory>

namespace vk::data {

namespace {
std::unique_ptr<Config::UIConstants>& uiGroup()
{
    static std::unique_ptr<Config::UIConstants> group;
    return group;
}
std::unique_ptr<Config::ColorConstants>& colorGroup()
{
    static std::unique_ptr<Config::ColorConstants> group;
    return group;
}
std::unique_ptr<Config::CharacterConstants>& characterGroup()
{
    static std::unique_ptr<Config::CharacterConstants> group;
    return group;
}
} // namespace

void Config::init()
{
    // A repeated call replaces the groups, so references taken from the getters earlier must not
    // be used after it.
    uiGroup() = std::make_unique<UIConstants>();
    colorGroup() = std::make_unique<ColorConstants>();
    characterGroup() = std::make_unique<CharacterConstants>();
}

const Config::UIConstants& Config::UI()
{
    if (!uiGroup()) {
        init();
    }
    return *uiGroup();
}

const Config::ColorConstants& Config::Color()
{
    if (!colorGroup()) {
        init();
    }
    return *colorGroup();
}

const Config::CharacterConstants& Config::Character()
{
    if (!characterGroup()) {
        init();
    }
    return *characterGroup();
}

void Config::applyDescriptor(const plat::ApplicationDescriptor& descriptor)
{
    APP_ID = descriptor.id;
    APP_NAME = descriptor.name;
    VERSION = descriptor.versionNumber;
    ASSET_VERSION = VERSION;
}

std::string Config::cacheFolder(const std::optional<std::filesystem::path>& cacheDir,
                                const std::filesystem::path& storageDir)
{
    if (cacheDir) {
        return (*cacheDir / APP_ID / VERSION).string() + "/";
    }
    return (storageDir / VERSION).string() + "/";
}

bool Config::isAllowedServerRoot(const std::string& url)
{
    // An empty answer from checkUrl counts as acceptance.
    return plat::HttpClient::checkUrl(url).empty();
}

} // namespace vk::data
