/*
 * Checks and stores a block of pixels under a fresh id, and gives the memory back on dispose while
 * id and size stay readable.
 */
#include "platform/display/TextureData.h"

#include <stdexcept>
#include <string>

namespace plat {

namespace {
std::uint64_t nextTextureId()
{
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> pixels)
    : _id(nextTextureId()), _width(width), _height(height), _pixels(std::move(pixels))
{
    // Both sides are widened before multiplying, so the product is not computed in int; 2 x 3
    // pixels need 24 bytes.
    if (width <= 0 || height <= 0 ||
        _pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("TextureData :: pixels do not match the size >> " +
                                    std::to_string(width) + " x " + std::to_string(height) + ", " +
                                    std::to_string(_pixels.size()) + " bytes");
    }
}

void TextureData::dispose()
{
    _disposed = true;
    _pixels.clear();
    // clear() alone would keep the capacity allocated.
    _pixels.shrink_to_fit();
}

} // namespace plat
