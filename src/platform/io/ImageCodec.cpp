#include "platform/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace plat {

namespace {

void checkSize(const char* what, long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > ImageCodec::MAX_DIMENSION ||
        height > ImageCodec::MAX_DIMENSION) {
        throw ImageCodecError(std::string("ImageCodec::") + what + " :: bad picture size >> " +
                              std::to_string(width) + " x " + std::to_string(height));
    }
}

struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

bool ImageCodec::isPng(std::span<const std::uint8_t> bytes)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool ImageCodec::isJpeg(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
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
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecError("ImageCodec::decodePng :: unreadable PNG >> " + message);
    }
    try {
        checkSize("decodePng", image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        throw ImageCodecError(std::string("ImageCodec::decodeJpeg :: no memory stream >> ") + SDL_GetError());
    }
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, "JPG"));
    if (!loaded) {
        throw ImageCodecError(std::string("ImageCodec::decodeJpeg :: unreadable JPEG >> ") + IMG_GetError());
    }
    checkSize("decodeJpeg", loaded->w, loaded->h);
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
    for (int row = 0; row < out.height; ++row) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * out.width * 4,
                    src + row * rgba->pitch, static_cast<std::size_t>(out.width) * 4);
    }
    return out;
}

std::vector<std::uint8_t> ImageCodec::encodePng(const RgbaImage& source)
{
    checkSize("encodePng", source.width, source.height);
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
    out.resize(size);
    return out;
}

void ImageCodec::writePng(const RgbaImage& image, const std::string& path)
{
    std::vector<std::uint8_t> bytes = encodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw ImageCodecError("ImageCodec::writePng :: cannot write >> " + path);
    }
}

} // namespace plat
