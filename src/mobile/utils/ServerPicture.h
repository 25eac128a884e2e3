// Pictures that server data names (help pages, advert images): taken only from plain relative
// paths on the asset server, through the asset database, and dropped past a pixel-size cap, so a
// login reply can neither point the game at another host or file nor make it hold a huge texture.
#pragma once

#include "platform/core/OwnerToken.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace vk::mobile::utils {

class ServerPicture
{
public:
    ServerPicture() = delete;

    static constexpr std::size_t MAX_PATH = 256;
    static constexpr int MAX_WIDTH = 2048;
    static constexpr int MAX_HEIGHT = 4096;

    // Receives the picture, or null when it could not be had or was too large.
    using Done = std::function<void(const std::shared_ptr<plat::Texture>& picture)>;

    // Why url may not be loaded ("" when it may): a path of plain segments (letters, digits,
    // ".", "-", "_") joined by "/", ending in ".png" or ".jpg"; no scheme, host, query, escape,
    // backslash, leading "/", empty, "." or ".." segment.
    static std::string refusal(const std::string& url);

    // Loads url with AssetCore::loadAssets (the url is its group key and its only file) and
    // hands the group's first picture to done while owner lives. A refused url is logged under
    // operation and false is returned: done never runs.
    static bool load(const std::string& operation, const std::string& url, plat::OwnerToken owner, Done done);
};

} // namespace vk::mobile::utils
