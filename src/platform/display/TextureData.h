// The pixels behind one or more textures: straight RGBA8 kept on the CPU side for the life of
// the data, so that a renderer can upload them again after it lost its device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class TextureData : public std::enable_shared_from_this<TextureData>
{
public:
    // Takes width x height x 4 bytes; throws std::invalid_argument when the count differs.
    TextureData(int width, int height, std::vector<std::uint8_t> pixels);
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    // A number no other texture data of this run has: renderers key their uploads by it.
    std::uint64_t id() const { return _id; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }

    // Linear filtering when drawn scaled (the default); off draws the nearest pixel.
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool on) { _smoothing = on; }

    // Frees the pixels; renderers drop their upload when they next see the data disposed.
    void dispose();
    bool disposed() const { return _disposed; }

private:
    std::uint64_t _id;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    bool _smoothing = true;
    bool _disposed = false;
};

} // namespace plat
