/*
 * Builds textures from raw pixels, decoded pictures or files, and cuts sub-textures out of
 * existing ones. The loaders form a chain: fromFile reads the bytes, fromBytes picks a decoder by
 * signature, fromImage unpacks the picture and fromPixels creates the TextureData. fromTexture
 * stores no new pixels; it points another region at the parent's data.
 */
#include "platform/display/Texture.h"

#include "platform/io/AtfTexture.h"
#include "platform/io/ImageCodec.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace plat {

// A scale of zero, below zero or NaN becomes 1, because width() and height() divide by it.
Texture::Texture(std::shared_ptr<TextureData> data, const Rectangle& pixelRegion,
                 std::optional<Rectangle> frame, double scale)
    : _data(std::move(data)), _region(pixelRegion), _frame(frame), _scale(scale > 0.0 ? scale : 1.0)
{
    if (!_data) {
        throw std::invalid_argument("Texture :: no texture data");
    }
    // A region at x 64, 64 pixels wide, in data 256 wide gives u0 0.25 and u1 0.5. TextureData
    // rejects sizes below 1, so the divisors are positive.
    double w = _data->width(), h = _data->height();
    _u0 = static_cast<float>(_region.x / w);
    _v0 = static_cast<float>(_region.y / h);
    _u1 = static_cast<float>(_region.right() / w);
    _v1 = static_cast<float>(_region.bottom() / h);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> pixels,
                                             double scale)
{
    auto data = std::make_shared<TextureData>(width, height, std::move(pixels));
    return std::make_shared<Texture>(std::move(data), Rectangle(0, 0, width, height), std::nullopt, scale);
}

std::shared_ptr<Texture> Texture::fromImage(RgbaImage image, double scale)
{
    return fromPixels(image.width, image.height, std::move(image.pixels), scale);
}

std::shared_ptr<Texture> Texture::fromBytes(std::span<const std::uint8_t> bytes, double scale)
{
    if (AtfTexture::isAtf(bytes)) {
        return fromImage(AtfTexture::decode(bytes), scale);
    }
    return fromImage(ImageCodec::decode(bytes), scale);
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, double scale)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Texture::fromFile :: cannot open >> " + path);
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        return fromBytes(bytes, scale);
    } catch (const std::exception& e) {
        throw std::runtime_error("Texture::fromFile :: " + path + " >> " + e.what());
    }
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame)
{
    if (!parent) {
        throw std::invalid_argument("Texture::fromTexture :: no parent texture");
    }
    double s = parent->_scale;
    // The region arrives in points and the parent's region is in data pixels, so nested
    // sub-textures add up: with scale 2 and a parent at pixel 100, a region at x 10, 20 wide,
    // starts at pixel 120 and is 40 wide.
    Rectangle pixels(parent->_region.x + region.x * s, parent->_region.y + region.y * s, region.width * s,
                     region.height * s);
    auto texture = std::make_shared<Texture>(parent->_data, pixels, frame, s);
    texture->_ownsData = false;
    return texture;
}

void Texture::dispose()
{
    if (_data && _ownsData) {
        _data->dispose();
    }
}

} // namespace plat
