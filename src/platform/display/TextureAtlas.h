// Named regions of one texture, described by atlas XML: a "TextureAtlas" root (with the
// "imagePath" of its picture) holding "SubTexture" elements with name, x, y, width, height and
// the optional frame box frameX, frameY, frameWidth, frameHeight and frameLabel.
#pragma once

#include "platform/display/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace plat {

// Raised for atlas XML that does not parse or does not describe an atlas.
class AtlasFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TextureAtlas
{
public:
    struct Region
    {
        Rectangle region;               // in points of the atlas texture
        std::optional<Rectangle> frame; // the frame box, when the element has a non-zero one
        std::string frameLabel;
    };

    // The atlas owns its texture: disposing the atlas disposes it. Throws AtlasFormatError.
    TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xmlText);
    TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& root);
    // An atlas without regions, filled by addRegion.
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    // The "imagePath" attribute of an atlas XML text; throws AtlasFormatError.
    static std::string imagePathOf(const std::string& xmlText);

    // The sub-texture of that name, or null. Sub-textures are made once and shared.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // The sub-textures whose names begin with prefix, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    // The frame label of a region ("" for none or an unknown name).
    std::string getFrameLabel(const std::string& name) const;
    const Region* getRegion(const std::string& name) const;

    void addRegion(const std::string& name, const Rectangle& region,
                   std::optional<Rectangle> frame = std::nullopt, std::string frameLabel = "");
    void removeRegion(const std::string& name);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const std::string& imagePath() const { return _imagePath; }
    void dispose();

private:
    struct Entry
    {
        Region region;
        std::shared_ptr<Texture> texture;
    };
    std::shared_ptr<Texture> _texture;
    std::string _imagePath;
    std::map<std::string, Entry> _entries; // name order, as getTextures promises

    void parse(const pugi::xml_node& root);
};

} // namespace plat
