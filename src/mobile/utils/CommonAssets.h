// The common asset set that controls and popups take their textures, frame lists and sounds
// from. The start-up loader hands its set over once it is loaded; until then every lookup finds
// nothing, the callers draw plain boxes instead and play nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class DisplayObject;
class Texture;
} // namespace plat

namespace vk::mobile::utils {

class CommonAssets
{
public:
    CommonAssets() = delete;

    // Installs the set (null: none).
    static void set(std::shared_ptr<plat::AssetSet> assets);
    static const std::shared_ptr<plat::AssetSet>& get();

    // The texture of that name, or null when there is no set or no such texture.
    static std::shared_ptr<plat::Texture> texture(const std::string& name);
    // The textures whose names begin with prefix, in name order (empty without a set).
    static std::vector<std::shared_ptr<plat::Texture>> textures(const std::string& prefix);

    // The texture of that name, or a plain opaque one of the given size and colour (0xRRGGBB)
    // while the set lacks it.
    static std::shared_ptr<plat::Texture> textureOr(const std::string& name, int width, int height,
                                                    std::uint32_t rgb);
    // An image of the texture of that name, or a plain box of the given size and colour while
    // the set lacks it.
    static std::shared_ptr<plat::DisplayObject> imageOr(const std::string& name, double width, double height,
                                                        std::uint32_t rgb);
    // Plays the sound of that name once through the hub, which keeps to the player's sound
    // setting; nothing without a hub or a set ("select" for an accepted tap, "forbid" for a
    // refused one).
    static void playSound(const std::string& name);
};

} // namespace vk::mobile::utils
