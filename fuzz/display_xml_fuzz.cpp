// Atlas and font XML from outside (downloaded or cached files): any bytes either parse or throw
// the format's own error, never crash.
#include "platform/display/BitmapFont.h"
#include "platform/display/TextLayout.h"
#include "platform/display/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto page = plat::Texture::fromPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        plat::TextureAtlas atlas(page, text);
        atlas.getTextures("");
    } catch (const plat::AtlasFormatError&) {
    }
    try {
        plat::BitmapFont font(page, text);
        plat::TextLayout::Options options;
        options.width = 100;
        options.height = 40;
        options.autoScale = true;
        plat::TextLayout::arrange(font, plat::TextLayout::decodeUtf8(text), options);
    } catch (const plat::FontFormatError&) {
    }
    return 0;
}
