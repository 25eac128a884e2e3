#include "data/Config.h"

#include "platform/core/Application.h"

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
    if (url.rfind("https://", 0) == 0) {
        return url.size() > 8;
    }
    if (url.rfind("http://", 0) != 0) {
        return false;
    }
    std::string rest = url.substr(7);
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string::npos) {
        return false; // no credentials in a server root
    }
    if (host.rfind("[::1]", 0) == 0) {
        return host.size() == 5 || host[5] == ':';
    }
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost";
}

} // namespace vk::data
