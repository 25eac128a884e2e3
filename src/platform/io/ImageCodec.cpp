/*
 * Turns PNG and JPEG bytes into tightly packed RGBA pixels, and such pixels back into PNG, using
 * libpng for PNG and SDL_image for JPEG. The leading signature bytes choose the format, then the
 * size is read from the header and checked against the cap before a pixel buffer of that size is
 * made. Header probing is a separate path that decodes nothing and reports bad input by an empty
 * result or a message, while decoding and encoding throw ImageCodecError. The functions keep no
 * state between calls.
 */
#include "platform/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

namespace plat {

namespace {

// Takes long long so that an unsigned 32-bit PNG size or a JPEG size arrives without turning
// negative. The cap is inclusive: a side of 8192 passes, 8193 or 0 throws. The first argument only
// names the calling method in the message.
void checkSize(const char* what, long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > ImageCodec::MAX_DIMENSION ||
        height > ImageCodec::MAX_DIMENSION) {
        throw ImageCodecError(std::string("ImageCodec::") + what + " :: bad picture size >> " +
                              std::to_string(width) + " x " + std::to_string(height));
    }
}

// Lets a unique_ptr free the surface on every way out of decodeJpeg, including the throws between
// loading and copying.
struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Closing a stream made over constant memory releases the stream object only; the picture bytes
// stay with the caller.
struct StreamCloser
{
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using StreamPtr = std::unique_ptr<SDL_RWops, StreamCloser>;

struct JpegSize
{
    long long width = 0;
    long long height = 0;
};

// Reads the size from the first frame header, walking the markers that come before it, so that
// a forged size is refused before the decoder allocates for it. Null when there is no frame
// header before the image data or the end.
std::optional<JpegSize> jpegFrameSize(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 2; // past the start-of-image marker
    while (at < bytes.size()) {
        // Each segment has to begin with 0xFF. Another byte here means that a length led to the
        // wrong place, so the walk gives up instead of searching on.
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        while (at < bytes.size() && bytes[at] == 0xFF) {
            ++at; // fill bytes
        }
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue; // markers without a length
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) {
            return std::nullopt; // image data or the end before any frame header
        }
        // The length is big-endian and counts its own two bytes, but not the marker. With the
        // position on the length field, adding it therefore lands exactly on the next marker.
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
        // Frame headers lie in 0xC0 to 0xCF, except for three codes in that range that mark other
        // segments: 0xC4, 0xC8 and 0xCC.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Seven bytes are needed from here: two of length, one of sample precision, two of
            // height and two of width.
            if (length < 7 || at + 7 > bytes.size()) {
                return std::nullopt;
            }
            // Height is stored before width, so the later pair is the width. The bytes 0x02 0x80
            // give 2 * 256 + 128 = 640.
            return JpegSize{static_cast<long long>(bytes[at + 5]) << 8 | bytes[at + 6],
                            static_cast<long long>(bytes[at + 3]) << 8 | bytes[at + 4]};
        }
        // A length below 2 would not even cover its own field, and the jump would land inside it.
        if (length < 2) {
            return std::nullopt;
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

bool ImageCodec::isPng(std::span<const std::uint8_t> bytes)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

// The third byte is the 0xFF that opens the first marker after the start-of-image pair.
bool ImageCodec::isJpeg(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

namespace {

// Big-endian 16-bit read without a bounds check: the caller must have made sure that at + 1 is
// inside the span.
int be16(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] << 8 | b[at + 1];
}

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> b)
{
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // name, 4 of width and 4 of height. The signature itself is not compared here; probeSize has
    // done that.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto be32 = [&](std::size_t at) {
        // The top byte is widened before its shift, so a value from 0x80000000 up stays positive
        // instead of overflowing an int.
        return static_cast<long long>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    const long long width = be32(16), height = be32(20);
    // The result holds ints, so a larger value is refused rather than narrowed.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// Walks the JPEG markers to the first start-of-frame, which holds the picture's size.
std::optional<ImageSize> jpegSize(std::span<const std::uint8_t> b)
{
    // Here the position rests on the marker's 0xFF, not behind the marker as in jpegFrameSize, so
    // the offsets below are two larger. The loop condition covers the marker and its length field.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            at += 2; // markers without a length
            continue;
        }
        const int length = be16(b, at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Nine bytes from the 0xFF: two of marker, two of length, one of precision, two of
            // height and two of width.
            if (at + 9 > b.size() || length < 7) {
                return std::nullopt;
            }
            const int height = be16(b, at + 5), width = be16(b, at + 7);
            if (width <= 0 || height <= 0) {
                return std::nullopt;
            }
            return ImageSize{width, height};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The 2 is for the marker, which the length leaves out: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

} // namespace

// The size is reported as the header gives it, without applying MAX_DIMENSION; a caller that wants
// a cap uses checkLimits or decodes.
std::optional<ImageSize> ImageCodec::probeSize(std::span<const std::uint8_t> bytes)
{
    if (isPng(bytes)) {
        return pngSize(bytes);
    }
    if (isJpeg(bytes)) {
        return jpegSize(bytes);
    }
    return std::nullopt;
}

// The byte count is tested first, as it needs no parsing. The limits are inclusive, so a file of
// exactly maxBytes passes. The reason is returned, not thrown.
std::string ImageCodec::checkLimits(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    if (bytes.size() > limits.maxBytes) {
        return "picture file too large >> " + std::to_string(bytes.size()) + " bytes";
    }
    const std::optional<ImageSize> size = probeSize(bytes);
    if (!size) {
        return "no readable PNG or JPEG header >> " + std::to_string(bytes.size()) + " bytes";
    }
    if (size->width > limits.maxWidth || size->height > limits.maxHeight) {
        return "picture too large >> " + std::to_string(size->width) + " x " + std::to_string(size->height);
    }
    return {};
}

RgbaImage ImageCodec::decode(std::span<const std::uint8_t> bytes)
{
    if (isPng(bytes)) {
        return decodePng(bytes);
    }
    if (isJpeg(bytes)) {
        return decodeJpeg(bytes);
    }
    throw ImageCodecError("ImageCodec::decode :: not a PNG or JPEG picture >> " +
                          std::to_string(bytes.size()) + " bytes");
}

RgbaImage ImageCodec::decodePng(std::span<const std::uint8_t> bytes)
{
    // libpng's simplified interface expects a zeroed structure with its version set before the
    // first call.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecError("ImageCodec::decodePng :: unreadable PNG >> " + message);
    }
    // The header has been read, but no pixels yet. The libpng structure has no destructor, so a
    // refused size must free it before the exception goes on.
    try {
        checkSize("decodePng", image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    // The format must be set after the header read, which fills in the file's own, and before
    // PNG_IMAGE_SIZE, which depends on it. With RGBA a 2 x 3 picture needs 2 * 3 * 4 = 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which matches the buffer size above.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecError("ImageCodec::decodePng :: damaged PNG >> " + message);
    }
    png_image_free(&image);
    return out;
}

RgbaImage ImageCodec::decodeJpeg(std::span<const std::uint8_t> bytes)
{
    // The SDL memory stream takes its length as an int, so a longer span is refused before the
    // cast below.
    if (!isJpeg(bytes) || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ImageCodecError("ImageCodec::decodeJpeg :: not a JPEG picture >> " +
                              std::to_string(bytes.size()) + " bytes");
    }
    const std::optional<JpegSize> size = jpegFrameSize(bytes);
    if (!size) {
        throw ImageCodecError("ImageCodec::decodeJpeg :: unreadable JPEG >> no frame header");
    }
    checkSize("decodeJpeg", size->width, size->height);
    // The stream reads the caller's bytes in place. The loader leaves it open, and this pointer
    // closes it.
    StreamPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) {
        throw ImageCodecError(std::string("ImageCodec::decodeJpeg :: no memory stream >> ") + SDL_GetError());
    }
    // The JPEG loader itself: the library's format guessing would hand bytes that merely start
    // like a JPEG to any of its other parsers.
    SurfacePtr loaded(IMG_LoadJPG_RW(rw.get()));
    if (!loaded) {
        throw ImageCodecError(std::string("ImageCodec::decodeJpeg :: unreadable JPEG >> ") + IMG_GetError());
    }
    // The decoder reads the header by itself, so the size it arrived at is checked too before the
    // pixel buffer is sized from it.
    checkSize("decodeJpeg", loaded->w, loaded->h);
    // RGBA32 names the byte order in memory, R, G, B, A, whatever the endianness of the machine.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw ImageCodecError(std::string("ImageCodec::decodeJpeg :: conversion failed >> ") +
                              SDL_GetError());
    }
    RgbaImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the surface's pitch may include padding, while the result
    // has exactly width * 4 bytes per row.
    for (int row = 0; row < out.height; ++row) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * out.width * 4,
                    src + row * rgba->pitch, static_cast<std::size_t>(out.width) * 4);
    }
    return out;
}

std::vector<std::uint8_t> ImageCodec::encodePng(const RgbaImage& source)
{
    checkSize("encodePng", source.width, source.height);
    // libpng is given only a pointer and the dimensions, so a shorter buffer would be read past
    // its end.
    if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height * 4) {
        throw ImageCodecError("ImageCodec::encodePng :: pixel count does not match the size >> " +
                              std::to_string(source.pixels.size()));
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call only works out the size needed; the second call writes the
    // bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecError("ImageCodec::encodePng :: encoder failed >> " + message);
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecError("ImageCodec::encodePng :: encoder failed >> " + message);
    }
    png_image_free(&image);
    // The second call stores the number of bytes written in size, and the vector is cut to it.
    out.resize(size);
    return out;
}

void ImageCodec::writePng(const RgbaImage& image, const std::string& path)
{
    // Encoding comes before opening, because opening truncates: a picture that cannot be encoded
    // leaves an existing file as it was.
    std::vector<std::uint8_t> bytes = encodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open makes the write fail as well, so one test covers both.
    if (!file) {
        throw ImageCodecError("ImageCodec::writePng :: cannot write >> " + path);
    }
}

} // namespace plat
