/*
 * Reads atlas XML into a sorted map from name to region and ready-made sub-texture. The XML
 * constructors first delegate to the plain one, which checks the texture, and then run parse,
 * which passes each element through addRegion. Lookups read that map, so regions from XML and
 * regions added by hand behave alike.
 */
#include "platform/display/TextureAtlas.h"
#include "platform/display/XmlText.h"

#include <pugixml.hpp>

namespace plat {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture))
{
    if (!_texture) {
        throw AtlasFormatError("TextureAtlas :: no texture");
    }
}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xmlText)
    : TextureAtlas(std::move(texture))
{
    pugi::xml_document doc = parseXmlText<AtlasFormatError>(xmlText, "TextureAtlas");
    parse(doc.document_element());
}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& root)
    : TextureAtlas(std::move(texture))
{
    parse(root);
}

std::string TextureAtlas::imagePathOf(const std::string& xmlText)
{
    pugi::xml_document doc = parseXmlText<AtlasFormatError>(xmlText, "TextureAtlas::imagePathOf");
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "TextureAtlas") {
        throw AtlasFormatError(std::string("TextureAtlas::imagePathOf :: not an atlas >> ") + root.name());
    }
    return root.attribute("imagePath").as_string();
}

void TextureAtlas::parse(const pugi::xml_node& root)
{
    if (std::string(root.name()) != "TextureAtlas") {
        throw AtlasFormatError(std::string("TextureAtlas :: root element is not TextureAtlas >> ") +
                               root.name());
    }
    _imagePath = root.attribute("imagePath").as_string();
    // The XML gives pixels while regions are kept in points: x 64 at scale 2 becomes 32.
    // Texture::fromTexture multiplies by the same scale again to find the pixels.
    double scale = _texture->scale();
    for (pugi::xml_node sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) {
            throw AtlasFormatError("TextureAtlas :: SubTexture without a name at offset " +
                                   std::to_string(sub.offset_debug()));
        }
        Rectangle region(sub.attribute("x").as_double() / scale, sub.attribute("y").as_double() / scale,
                         sub.attribute("width").as_double() / scale,
                         sub.attribute("height").as_double() / scale);
        // The tolerance of 1e-6 accepts a region that ends exactly on the texture's edge when the
        // division by scale left a tiny rounding error.
        if (region.width < 0 || region.height < 0 || region.x < 0 || region.y < 0 ||
            region.right() > _texture->width() + 1e-6 || region.bottom() > _texture->height() + 1e-6) {
            throw AtlasFormatError("TextureAtlas :: region outside the texture >> " + name);
        }
        std::optional<Rectangle> frame;
        double frameWidth = sub.attribute("frameWidth").as_double() / scale;
        double frameHeight = sub.attribute("frameHeight").as_double() / scale;
        // Missing attributes read as 0, so an element without a frame size, or with just one of
        // the two, gets no frame box.
        if (frameWidth > 0 && frameHeight > 0) {
            frame = Rectangle(sub.attribute("frameX").as_double() / scale,
                              sub.attribute("frameY").as_double() / scale, frameWidth, frameHeight);
        }
        addRegion(name, region, frame, sub.attribute("frameLabel").as_string());
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const
{
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : it->second.texture;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const
{
    std::vector<std::shared_ptr<Texture>> out;
    // Names that share a prefix lie next to each other in the sorted map. For "run" the loop
    // starts at the first name not below "run", takes "run_01" and "run_02", and stops at "sit".
    // An empty prefix matches every name.
    for (auto it = _entries.lower_bound(prefix); it != _entries.end() && it->first.starts_with(prefix);
         ++it) {
        out.push_back(it->second.texture);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (auto it = _entries.lower_bound(prefix); it != _entries.end() && it->first.starts_with(prefix);
         ++it) {
        out.push_back(it->first);
    }
    return out;
}

std::string TextureAtlas::getFrameLabel(const std::string& name) const
{
    const Region* region = getRegion(name);
    return region ? region->frameLabel : std::string();
}

const TextureAtlas::Region* TextureAtlas::getRegion(const std::string& name) const
{
    auto it = _entries.find(name);
    // The pointer leads into the map entry: adding other names leaves it valid, but removeRegion
    // for this name or dispose() makes it dangle.
    return it == _entries.end() ? nullptr : &it->second.region;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             std::string frameLabel)
{
    // The sub-texture is made before the map is touched, so if that throws, an existing entry of
    // this name stays as it was.
    Entry entry{{region, frame, std::move(frameLabel)}, Texture::fromTexture(_texture, region, frame)};
    // A name that is already present gets its entry replaced; whoever holds the old sub-texture
    // keeps it alive.
    _entries.insert_or_assign(name, std::move(entry));
}

void TextureAtlas::removeRegion(const std::string& name)
{
    _entries.erase(name);
}

void TextureAtlas::dispose()
{
    // Sub-textures still held elsewhere survive this as objects, but share the data and so report
    // disposed once the atlas texture frees it. If that texture is itself a sub-texture, its
    // dispose() leaves the data alone.
    _entries.clear();
    if (_texture) {
        _texture->dispose();
    }
}

} // namespace plat
