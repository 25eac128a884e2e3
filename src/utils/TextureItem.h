// One frame drawn while baking an atlas: its bitmap, its name in the atlas, the frame label
// written with it, the frame box it belongs in, and its place on the canvas.
#pragma once

#include "platform/movie/RgbaBitmap.h"

#include <memory>
#include <string>

namespace vk::utils {

class TextureItem
{
public:
    TextureItem(std::shared_ptr<plat::RgbaBitmap> graphic, std::string textureName, std::string frameName,
                int frameX = 0, int frameY = 0, int frameWidth = 0, int frameHeight = 0);

    // The drawn frame; null once freed.
    const std::shared_ptr<plat::RgbaBitmap>& graphic() const { return _graphic; }
    const std::string& textureName() const { return _textureName; }
    // The frame label, "" for none.
    const std::string& frameName() const { return _frameName; }
    // The frame box relative to the bitmap: its x and y minus the bitmap's, and its size (0 when
    // the frame has none).
    int frameX() const { return _frameX; }
    int frameY() const { return _frameY; }
    int frameWidth() const { return _frameWidth; }
    int frameHeight() const { return _frameHeight; }

    // The place on the canvas.
    int x() const { return _x; }
    int y() const { return _y; }
    void moveTo(int x, int y);
    // The bitmap's size (kept after the bitmap is freed).
    int width() const { return _width; }
    int height() const { return _height; }

    void freeGraphic() { _graphic = nullptr; }

private:
    std::shared_ptr<plat::RgbaBitmap> _graphic;
    std::string _textureName;
    std::string _frameName;
    int _frameX;
    int _frameY;
    int _frameWidth;
    int _frameHeight;
    int _x = 0;
    int _y = 0;
    int _width;
    int _height;
};

} // namespace vk::utils
