/*
 * Builds a font from one page texture and a font XML, then answers glyph and kerning lookups, and
 * keeps a program-wide list of fonts by name. Both constructors end in parse, which throws
 * FontFormatError on bad input, so no half-filled font reaches a caller. Glyph measures and
 * kernings are divided by the page's scale; size, line height and baseline stay as written. After
 * parsing the two maps are only read, and a miss gives null or 0.
 */
#include "platform/display/BitmapFont.h"
#include "platform/display/XmlText.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <iterator>

namespace plat {

BitmapFont::BitmapFont(std::shared_ptr<Texture> page, const std::string& xmlText) : _page(std::move(page))
{
    // The nodes given to parse point into doc, so doc must live until parse returns; parse copies
    // what it keeps.
    pugi::xml_document doc = parseXmlText<FontFormatError>(xmlText, "BitmapFont");
    parse(doc.document_element());
}

BitmapFont::BitmapFont(std::shared_ptr<Texture> page, const pugi::xml_node& root) : _page(std::move(page))
{
    parse(root);
}

std::shared_ptr<BitmapFont> BitmapFont::fromFiles(const std::string& xmlPath, const std::string& pagePath)
{
    std::ifstream file(xmlPath, std::ios::binary);
    if (!file) {
        throw FontFormatError("BitmapFont::fromFiles :: cannot open >> " + xmlPath);
    }
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return std::make_shared<BitmapFont>(Texture::fromFile(pagePath), xml);
}

std::string BitmapFont::pageFileOf(const std::string& xmlText)
{
    pugi::xml_document doc = parseXmlText<FontFormatError>(xmlText, "BitmapFont::pageFileOf");
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "font") {
        throw FontFormatError(std::string("BitmapFont::pageFileOf :: not a font >> ") + root.name());
    }
    // A missing element or attribute gives an empty pugixml handle, whose as_string is "", so no
    // step needs its own check.
    return root.child("pages").find_child_by_attribute("page", "id", "0").attribute("file").as_string();
}

void BitmapFont::parse(const pugi::xml_node& root)
{
    if (!_page) {
        throw FontFormatError("BitmapFont :: no page texture");
    }
    if (std::string(root.name()) != "font") {
        throw FontFormatError(std::string("BitmapFont :: root element is not font >> ") + root.name());
    }
    pugi::xml_node info = root.child("info");
    pugi::xml_node common = root.child("common");
    _name = info.attribute("face").as_string();
    _size = std::abs(info.attribute("size").as_double()); // negative sizes mean "match char height"
    _lineHeight = common.attribute("lineHeight").as_double();
    // Without a "base" attribute the size stands in, so _size has to be read first.
    _baseline = common.attribute("base").as_double(_size);
    if (_size <= 0) {
        throw FontFormatError("BitmapFont :: font without a size >> " + _name);
    }
    if (_lineHeight <= 0) {
        _lineHeight = _size;
    }
    pugi::xml_node chars = root.child("chars");
    if (!chars) {
        throw FontFormatError("BitmapFont :: font without chars >> " + _name);
    }
    double scale = _page->scale();
    for (pugi::xml_node c : chars.children("char")) {
        // This test comes before the id and bounds checks, so a faulty char on another page does
        // not reject the font.
        if (c.attribute("page").as_int(0) != 0) {
            continue; // one page per font: glyphs of other pages are not drawable here
        }
        Glyph glyph;
        // A missing id becomes -1 and fails the range check instead of passing as character 0.
        long long id = c.attribute("id").as_llong(-1);
        if (id < 0 || id > 0x10FFFF) {
            throw FontFormatError("BitmapFont :: char with a bad id at offset " +
                                  std::to_string(c.offset_debug()));
        }
        glyph.id = static_cast<char32_t>(id);
        // With a page scale of 2, a char at x 64 and 32 pixels wide becomes a region at 32, 16
        // wide.
        Rectangle region(c.attribute("x").as_double() / scale, c.attribute("y").as_double() / scale,
                         c.attribute("width").as_double() / scale, c.attribute("height").as_double() / scale);
        // The 1e-6 absorbs rounding from the division for chars that touch the page's right or
        // bottom edge.
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
            region.right() > _page->width() + 1e-6 || region.bottom() > _page->height() + 1e-6) {
            throw FontFormatError("BitmapFont :: char outside the page >> " + std::to_string(id));
        }
        glyph.xOffset = c.attribute("xoffset").as_double() / scale;
        glyph.yOffset = c.attribute("yoffset").as_double() / scale;
        glyph.xAdvance = c.attribute("xadvance").as_double() / scale;
        glyph.width = region.width;
        glyph.height = region.height;
        // A blank keeps a null texture, but its xAdvance still moves the text on.
        if (region.width > 0 && region.height > 0) {
            glyph.texture = Texture::fromTexture(_page, region);
        }
        // A repeated id replaces the earlier glyph.
        _glyphs[glyph.id] = std::move(glyph);
    }
    for (pugi::xml_node k : root.child("kernings").children("kerning")) {
        auto first = static_cast<char32_t>(k.attribute("first").as_uint());
        auto second = static_cast<char32_t>(k.attribute("second").as_uint());
        // The pair is ordered: an amount for "AV" says nothing about "VA".
        _kernings[{first, second}] = k.attribute("amount").as_double() / scale;
    }
    if (_glyphs.count(0xFFFD)) {
        _fallback = 0xFFFD;
    } else if (_glyphs.count(U'?')) {
        _fallback = U'?';
    }
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t id) const
{
    auto it = _glyphs.find(id);
    // The pointer leads into this font's own map, so it is good only while the font lives.
    return it == _glyphs.end() ? nullptr : &it->second;
}

const BitmapFont::Glyph* BitmapFont::fallbackGlyph() const
{
    // 0 means no fallback; an id set by setFallback that the font lacks gives null too.
    return _fallback ? glyph(_fallback) : nullptr;
}

double BitmapFont::kerning(char32_t first, char32_t second) const
{
    if (_kernings.empty()) {
        return 0.0;
    }
    auto it = _kernings.find({first, second});
    return it == _kernings.end() ? 0.0 : it->second;
}

void BitmapFont::dispose()
{
    // Glyphs stay (text fields point at them); with the page gone they draw nothing.
    if (_page) {
        _page->dispose();
    }
}

std::unordered_map<std::string, std::shared_ptr<BitmapFont>>& BitmapFont::registry()
{
    // Created on first use, so fonts can be registered even while other statics are being
    // initialised.
    static std::unordered_map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font)
{
    // A null font is ignored and leaves an earlier entry of that name in place.
    if (font) {
        registry()[name] = std::move(font);
    }
}

void BitmapFont::unregisterFont(const std::string& name)
{
    // Drops just the registry's share: the font is not disposed, and other holders keep it.
    registry().erase(name);
}

std::shared_ptr<BitmapFont> BitmapFont::getFont(const std::string& name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

} // namespace plat
