// Loads profile pictures for an icon widget: a picture file or address as a shared asset group,
// and the social network's square picture of a user. Downloaded pictures are capped in file and
// pixel size before they are decoded; one that cannot be had is logged and shows nothing. A
// picture that arrives while the application is in the background is kept and made a texture
// when the application is active again.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/OwnerToken.h"
#include "platform/io/ImageCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class Texture;
} // namespace plat

namespace vk::mobile::elements {

class PhotoLoader
{
public:
    static constexpr plat::ImageLimits LIMITS{1024, 1024, 2u * 1024 * 1024};

    using Done = std::function<void(const std::shared_ptr<plat::Texture>& picture)>;

    PhotoLoader() = default;
    PhotoLoader(const PhotoLoader&) = delete;
    PhotoLoader& operator=(const PhotoLoader&) = delete;
    ~PhotoLoader();

    // Loads the picture at path (an absolute address is fetched directly) and hands it to done
    // on a later frame; nothing comes when it cannot be had.
    void load(const std::string& path, Done done);
    // Pictures still on their way, or kept for the return to the foreground, are dropped.
    void cancel();

    // The social network's square picture of user uid, or "" (logged) for a uid that is not 1 to
    // 64 of [A-Za-z0-9_-] or while no graph host is set.
    static std::string socialPictureUrl(const std::string& uid);

private:
    struct Kept
    {
        plat::RgbaImage image;
        Done done;
    };

    plat::Owner _owner;
    std::vector<Kept> _kept;
    plat::ListenerId _activate = 0;

    void arrived(const std::string& path, const std::shared_ptr<plat::AssetSet>& group, const Done& done);
    void makeKeptTextures();
    void stopWaiting();
};

} // namespace vk::mobile::elements
