/*
 * Vets picture paths named by server data and loads those that pass as one-file asset groups. load
 * asks refusal first, so a bad path is logged and never reaches the asset database. A good one
 * comes back through a callback, which takes the group's first texture, applies the size cap and
 * hands the picture, or null, to the caller.
 */
#include "mobile/utils/ServerPicture.h"

#include "controller/AssetCore.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Texture.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cctype>

namespace vk::mobile::utils {

using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "ServerPicture";

bool endsWith(const std::string& text, const std::string& end)
{
    // A text that is nothing but the ending does not count: ".png" has 4 characters, and 4 > 4 is
    // false.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool plainCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '/';
}

} // namespace

std::string ServerPicture::refusal(const std::string& url)
{
    if (url.empty() || url.size() > MAX_PATH) {
        return "not a path of 1 to " + std::to_string(MAX_PATH) + " characters";
    }
    // A whitelist rather than a list of tricks: no ':' (scheme, drive), '%' (escapes), '\', '?',
    // '#', '@' or anything outside ASCII can get through.
    if (!std::all_of(url.begin(), url.end(), plainCharacter)) {
        return "not a plain relative path";
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash still gives one last, empty segment: for "a/" start
    // becomes 2, equal to the size, and the empty rest is refused.
    while (start <= url.size()) {
        const std::size_t end = std::min(url.find('/', start), url.size());
        const std::string segment = url.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return "not a plain relative path";
        }
        start = end + 1;
    }
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!endsWith(lower, ".png") && !endsWith(lower, ".jpg")) {
        return "not a .png or .jpg picture";
    }
    return "";
}

bool ServerPicture::load(const std::string& operation, const std::string& url, plat::OwnerToken owner,
                         Done done)
{
    if (const std::string refused = refusal(url); !refused.empty()) {
        Logger::error(SOURCE, "%s :: picture refused >> %s :: %s", operation, url, refused);
        return false;
    }
    controller::AssetCore::i().loadAssets(
        url, {url},
        [operation, url, done = std::move(done)](const std::shared_ptr<plat::AssetSet>& group) {
            std::shared_ptr<plat::Texture> picture;
            if (group) {
                const auto textures = group->getTextures();
                if (!textures.empty()) {
                    picture = textures.front();
                }
            }
            // Both limits are inclusive: 2048 x 4096 passes, 2049 x 10 does not. A picture too
            // large is let go here first, then its group is destroyed by its key, the url; done
            // still runs, with null.
            if (picture && (picture->width() > MAX_WIDTH || picture->height() > MAX_HEIGHT)) {
                Logger::error(SOURCE, "%s :: picture too large >> %s :: %s x %s", operation, url,
                              picture->width(), picture->height());
                picture.reset();
                controller::AssetCore::i().destroyAsset(url);
            }
            if (done) {
                done(picture);
            }
        },
        owner);
    return true;
}

} // namespace vk::mobile::utils
