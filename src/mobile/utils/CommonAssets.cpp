#include "mobile/utils/CommonAssets.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "mobile/utils/AssetManifest.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

#include <algorithm>

namespace vk::mobile::utils {

namespace {
// The asset service's common set: one set, however it is reached.
std::shared_ptr<plat::AssetSet>& slot()
{
    // Returned by reference, so set replaces the pointer that AssetCore itself holds.
    return vk::controller::AssetCore::commonAssets;
}
} // namespace

void CommonAssets::set(std::shared_ptr<plat::AssetSet> assets)
{
    slot() = std::move(assets);
}

const std::shared_ptr<plat::AssetSet>& CommonAssets::get()
{
    return slot();
}

std::shared_ptr<plat::Texture> CommonAssets::texture(const std::string& name)
{
    // Noted before the set is checked, so a name is recorded even when nothing is loaded.
    AssetManifest::note(AssetManifest::Kind::Texture, name);
    return slot() ? slot()->getTexture(name) : nullptr;
}

std::vector<std::shared_ptr<plat::Texture>> CommonAssets::textures(const std::string& prefix)
{
    AssetManifest::note(AssetManifest::Kind::Frames, prefix);
    return slot() ? slot()->getTextures(prefix) : std::vector<std::shared_ptr<plat::Texture>>{};
}

std::shared_ptr<plat::Texture> CommonAssets::textureOr(const std::string& name, int width, int height,
                                                       std::uint32_t rgb)
{
    if (auto found = texture(name)) {
        return found;
    }
    // At least one pixel each way; a negative size cast to size_t would ask for an enormous
    // buffer.
    width = std::max(1, width);
    height = std::max(1, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Each cast keeps the low 8 bits: 0xFF8000 becomes the bytes 255, 128, 0, followed by full
        // alpha.
        pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        pixels[i + 2] = static_cast<std::uint8_t>(rgb);
        pixels[i + 3] = 0xFF;
    }
    // The result is not put into the set, so each failed lookup builds a new texture.
    return plat::Texture::fromPixels(width, height, std::move(pixels));
}

std::shared_ptr<plat::DisplayObject> CommonAssets::imageOr(const std::string& name, double width,
                                                           double height, std::uint32_t rgb)
{
    if (auto found = texture(name)) {
        // width and height are not applied here; they size only the box below.
        return std::make_shared<plat::Image>(found);
    }
    return std::make_shared<plat::Quad>(width, height, rgb);
}

void CommonAssets::playSound(const std::string& name)
{
    vk::controller::GameManager* hub = vk::controller::GameManager::i();
    if (hub && slot()) {
        hub->playSoundEffect(*slot(), name);
    }
}

} // namespace vk::mobile::utils
