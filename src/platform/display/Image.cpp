/*
 * Draws a texture stretched to the quad's box, with a trimmed region placed where it sits inside
 * its frame. Only the first texture sets the box; later ones are scaled into it.
 */
#include "platform/display/Image.h"

#include "platform/display/Painter.h"

namespace plat {

// The base is built before _texture, so the size is read before the pointer is moved from.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0.0, texture ? texture->height() : 0.0), _texture(std::move(texture))
{
}

void Image::setTexture(std::shared_ptr<Texture> texture)
{
    bool wasEmpty = !_texture;
    _texture = std::move(texture);
    if (wasEmpty) {
        readjustSize();
    }
}

void Image::readjustSize()
{
    setQuadSize(_texture ? _texture->width() : 0.0, _texture ? _texture->height() : 0.0);
}

void Image::render(Painter& painter)
{
    if (!_texture) {
        return;
    }
    Rectangle box = localBounds();
    double texWidth = _texture->width(), texHeight = _texture->height();
    if (texWidth <= 0.0 || texHeight <= 0.0) {
        return;
    }
    // Region within the frame box (frame x, y are the region's offset negated), then scaled from
    // texture size to the image's box.
    double sx = box.width / texWidth, sy = box.height / texHeight;
    const Rectangle& region = _texture->region();
    double s = _texture->scale();
    Rectangle quad(0, 0, region.width / s, region.height / s);
    if (const auto& frame = _texture->frame()) {
        quad.x = -frame->x;
        quad.y = -frame->y;
    }
    // With a box 200 wide, a texture 100 wide, frame x -10 and a region 60 wide at scale 1, the
    // quad starts at 20 and is 120 wide.
    quad = {quad.x * sx, quad.y * sy, quad.width * sx, quad.height * sy};
    painter.drawQuad(quad, color(), _texture.get());
}

void Image::dispose()
{
    _texture.reset();
    Quad::dispose();
}

} // namespace plat
