// A bitmap font from a page texture and AngelCode font XML ("font" root with "info" face and
// size, "common" lineHeight and base, "chars" of "char" elements, optional "kernings").
// Fonts are registered by name for text fields to find.
#pragma once

#include "platform/display/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace pugi {
class xml_node;
}

namespace plat {

class FontFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BitmapFont
{
public:
    struct Glyph
    {
        char32_t id = 0;
        std::shared_ptr<Texture> texture; // null for glyphs without pixels (a blank)
        double xOffset = 0, yOffset = 0, xAdvance = 0;
        double width = 0, height = 0;
    };

    // Throws FontFormatError for XML that does not parse or is no font description.
    BitmapFont(std::shared_ptr<Texture> page, const std::string& xmlText);
    BitmapFont(std::shared_ptr<Texture> page, const pugi::xml_node& root);

    // Reads a font XML file and its page picture (PNG, JPEG or ".atf"); throws
    // std::runtime_error naming the file.
    static std::shared_ptr<BitmapFont> fromFiles(const std::string& xmlPath, const std::string& pagePath);

    // The file name of page 0 in a font XML text ("" when it names none); throws FontFormatError.
    static std::string pageFileOf(const std::string& xmlText);

    const std::string& name() const { return _name; }
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    const std::shared_ptr<Texture>& page() const { return _page; }

    // The glyph of a character, or null when the font lacks it.
    const Glyph* glyph(char32_t id) const;
    // The glyph drawn for characters the font lacks: U+FFFD or "?" when the font has one of
    // them, or any glyph set here.
    const Glyph* fallbackGlyph() const;
    void setFallback(char32_t id) { _fallback = id; }
    double kerning(char32_t first, char32_t second) const;
    std::size_t glyphCount() const { return _glyphs.size(); }

    void dispose();

    // Text fields find fonts here by name. Registering a name again replaces the font.
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterFont(const std::string& name);
    static std::shared_ptr<BitmapFont> getFont(const std::string& name);

private:
    std::shared_ptr<Texture> _page;
    std::string _name;
    double _size = 0;
    double _lineHeight = 0;
    double _baseline = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, double> _kernings;
    char32_t _fallback = 0;

    void parse(const pugi::xml_node& root);
    static std::unordered_map<std::string, std::shared_ptr<BitmapFont>>& registry();
};

} // namespace plat
