// Our compressed texture container (".atf" files): a 16-byte header (magic "TATF", width,
// height, format, all little-endian) followed by the zlib-deflated RGBA8 pixels.
#pragma once

#include "platform/io/ImageCodec.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace plat {

class AtfError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AtfTexture
{
public:
    static constexpr std::size_t HEADER_SIZE = 16;
    // The only pixel format so far: straight RGBA8, rows from the top.
    static constexpr std::uint8_t FORMAT_RGBA8 = 0;

    static bool isAtf(std::span<const std::uint8_t> bytes);
    // Throws AtfError for a bad header, unknown format, damaged data or a pixel count that does
    // not match the header.
    static RgbaImage decode(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> encode(const RgbaImage& image, int level = 9);
};

} // namespace plat
