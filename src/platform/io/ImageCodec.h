// Image codecs of the platform: PNG and JPEG bytes to straight (not premultiplied) RGBA8 pixels,
// row-major from the top row down, and RGBA8 pixels back to PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Pixels of a decoded picture: width x height x 4 bytes in R, G, B, A order.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The pixel size a picture file says it has.
struct ImageSize
{
    int width = 0;
    int height = 0;
};

// Caps on a picture from outside (a profile picture from the social network): its file size, and
// the pixel size its header gives, checked before anything is decoded.
struct ImageLimits
{
    int maxWidth = 1024;
    int maxHeight = 1024;
    std::size_t maxBytes = 2u * 1024 * 1024;
};

// Raised for bytes that are no picture of a known format, or a damaged one.
class ImageCodecError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ImageCodec
{
public:
    // Larger pictures are refused: no texture of the game comes near, and a forged header must
    // not make the decoder allocate gigabytes.
    static constexpr int MAX_DIMENSION = 8192;

    static bool isPng(std::span<const std::uint8_t> bytes);
    static bool isJpeg(std::span<const std::uint8_t> bytes);

    // The size in the header of PNG or JPEG bytes, read without decoding; none for other bytes or
    // a header that cannot be read.
    static std::optional<ImageSize> probeSize(std::span<const std::uint8_t> bytes);
    // Why the bytes must not be decoded under the limits ("" when they may): too many bytes, no
    // readable PNG or JPEG header, or a pixel size beyond the caps.
    static std::string checkLimits(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

    // Decodes PNG or JPEG, chosen by the file signature; throws ImageCodecError.
    static RgbaImage decode(std::span<const std::uint8_t> bytes);
    static RgbaImage decodePng(std::span<const std::uint8_t> bytes);
    // Only the JPEG decoder sees the bytes, and only once their frame header gives a size within
    // MAX_DIMENSION.
    static RgbaImage decodeJpeg(std::span<const std::uint8_t> bytes);

    // Encodes RGBA8 pixels (with their transparency) as PNG; throws ImageCodecError.
    static std::vector<std::uint8_t> encodePng(const RgbaImage& image);
    // Encodes and writes a PNG file; throws ImageCodecError naming the path.
    static void writePng(const RgbaImage& image, const std::string& path);
};

} // namespace plat
