// A texture: a region of texture data, optionally placed inside a larger frame box (trimmed
// atlas frames keep their common size that way). Sub-textures share their parent's data.
#pragma once

#include "platform/display/Rectangle.h"
#include "platform/display/TextureData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct RgbaImage;

class Texture
{
public:
    // From straight RGBA8 pixels, width x height x 4 bytes. scale > 1 marks high-resolution
    // pixels: the texture's size in points is its pixel size divided by scale.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> pixels,
                                               double scale = 1.0);
    static std::shared_ptr<Texture> fromImage(RgbaImage image, double scale = 1.0);
    // From PNG, JPEG or ".atf" container bytes, told apart by their signatures; throws a
    // std::runtime_error naming what could not be decoded.
    static std::shared_ptr<Texture> fromBytes(std::span<const std::uint8_t> bytes, double scale = 1.0);
    // Reads and decodes a file; throws std::runtime_error naming the path.
    static std::shared_ptr<Texture> fromFile(const std::string& path, double scale = 1.0);
    // A texture for a region of parent (in the parent's points). frame, when given, is the box
    // the region sits in: its x and y are the region's offset from the box negated, as texture
    // atlases write them.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent,
                                                const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    Texture(std::shared_ptr<TextureData> data, const Rectangle& pixelRegion, std::optional<Rectangle> frame,
            double scale);

    // Size in points: the frame box when there is one, else the region.
    double width() const { return _frame ? _frame->width : _region.width / _scale; }
    double height() const { return _frame ? _frame->height : _region.height / _scale; }
    // The region in pixels of the data.
    const Rectangle& region() const { return _region; }
    // The frame box in points, relative to the region's top-left corner.
    const std::optional<Rectangle>& frame() const { return _frame; }
    double scale() const { return _scale; }

    const std::shared_ptr<TextureData>& data() const { return _data; }
    // The texture data, or null once disposed.
    const TextureData* drawableData() const { return _data && !_data->disposed() ? _data.get() : nullptr; }

    // Texture coordinates of the region, 0 to 1 across the data.
    float u0() const { return _u0; }
    float v0() const { return _v0; }
    float u1() const { return _u1; }
    float v1() const { return _v1; }

    // A texture made from pixels frees its data (and so every sub-texture of it goes blank); a
    // sub-texture leaves the shared data alone, since its parent (an atlas page) owns it.
    void dispose();
    bool disposed() const { return !_data || _data->disposed(); }

private:
    std::shared_ptr<TextureData> _data;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    double _scale;
    bool _ownsData = true;
    float _u0 = 0, _v0 = 0, _u1 = 1, _v1 = 1;
};

} // namespace plat
