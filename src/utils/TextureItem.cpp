/*
 * Takes over a drawn bitmap with its names and frame box, and starts at (0, 0) until moveTo places
 * it.
 */
#include "utils/TextureItem.h"

#include <stdexcept>

namespace vk::utils {

TextureItem::TextureItem(std::shared_ptr<plat::RgbaBitmap> graphic, std::string textureName,
                         std::string frameName, int frameX, int frameY, int frameWidth, int frameHeight)
    : _graphic(std::move(graphic)), _textureName(std::move(textureName)), _frameName(std::move(frameName)),
      _frameX(frameX), _frameY(frameY), _frameWidth(frameWidth), _frameHeight(frameHeight)
{
    // The message reads the member, since the textureName parameter has already been moved from.
    if (!_graphic) {
        throw std::invalid_argument("TextureItem :: no bitmap >> " + _textureName);
    }
    // Copied here because freeGraphic() later drops the pointer.
    _width = _graphic->width();
    _height = _graphic->height();
}

void TextureItem::moveTo(int x, int y)
{
    _x = x;
    _y = y;
}

} // namespace vk::utils
