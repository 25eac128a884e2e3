// A quad showing a texture at the texture's size (its frame box for trimmed atlas frames).
#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

#include <memory>

namespace plat {

class Image : public Quad
{
public:
    // A null texture makes an empty image that shows nothing until it gets one.
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Swaps the texture; the image keeps its current box unless readjustSize() is called.
    void setTexture(std::shared_ptr<Texture> texture);
    // Resizes the box to the texture's size.
    void readjustSize();

    void render(Painter& painter) override;
    // Releases the texture reference; shared textures stay alive for their other holders.
    void dispose() override;

private:
    std::shared_ptr<Texture> _texture;
};

} // namespace plat
