/*
 * Packs an RGBA image into the container and unpacks it again; both directions use the same fixed
 * offsets, with the sides at bytes 4 and 8, the format at byte 12 and the packed pixels from
 * HEADER_SIZE on. Decoding checks the header before it inflates anything, then holds the inflated
 * length against the header. Errors raised by Zlib while inflating are rethrown as AtfError, so a
 * caller of decode can treat bad data in one way.
 */
#include "platform/io/AtfTexture.h"

#include "platform/io/Zlib.h"

#include <cstring>
#include <string>

namespace plat {

namespace {

constexpr char MAGIC[4] = {'T', 'A', 'T', 'F'};

std::uint32_t readU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
    // sign bit of an int. Bytes 00 01 00 00 give 256.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void writeU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

bool AtfTexture::isAtf(std::span<const std::uint8_t> bytes)
{
    // The size test comes first so that memcmp, and the header reads decode makes afterwards, stay
    // inside the span.
    return bytes.size() >= HEADER_SIZE && std::memcmp(bytes.data(), MAGIC, 4) == 0;
}

RgbaImage AtfTexture::decode(std::span<const std::uint8_t> bytes)
{
    if (!isAtf(bytes)) {
        throw AtfError("AtfTexture::decode :: not a texture container >> " + std::to_string(bytes.size()) +
                       " bytes");
    }
    std::uint32_t width = readU32(bytes.data() + 4);
    std::uint32_t height = readU32(bytes.data() + 8);
    std::uint8_t format = bytes[12];
    if (format != FORMAT_RGBA8) {
        throw AtfError("AtfTexture::decode :: unknown pixel format >> " + std::to_string(format));
    }
    // The sides are bounded here, before they are multiplied and later narrowed to int.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(ImageCodec::MAX_DIMENSION) ||
        height > static_cast<std::uint32_t>(ImageCodec::MAX_DIMENSION)) {
        throw AtfError("AtfTexture::decode :: bad size >> " + std::to_string(width) + " x " +
                       std::to_string(height));
    }
    std::size_t expected = static_cast<std::size_t>(width) * height * 4;
    RgbaImage image;
    try {
        image.pixels = Zlib::uncompress(bytes.subspan(HEADER_SIZE), expected, expected);
    } catch (const ZlibError& e) {
        throw AtfError(std::string("AtfTexture::decode :: ") + e.what());
    }
    // A 2 x 3 image must give exactly 2 * 3 * 4 = 24 bytes.
    if (image.pixels.size() != expected) {
        throw AtfError("AtfTexture::decode :: pixel data does not match the size >> " +
                       std::to_string(image.pixels.size()) + " of " + std::to_string(expected) + " bytes");
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return image;
}

std::vector<std::uint8_t> AtfTexture::encode(const RgbaImage& image, int level)
{
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        throw AtfError("AtfTexture::encode :: pixels do not match the size >> " +
                       std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    std::vector<std::uint8_t> packed = Zlib::compress(image.pixels, level);
    // Bytes 13 to 15 of the header stay zero; decode does not read them.
    std::vector<std::uint8_t> out(HEADER_SIZE, 0);
    std::memcpy(out.data(), MAGIC, 4);
    writeU32(out.data() + 4, static_cast<std::uint32_t>(image.width));
    writeU32(out.data() + 8, static_cast<std::uint32_t>(image.height));
    out[12] = FORMAT_RGBA8;
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

} // namespace plat
