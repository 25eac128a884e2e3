// One frame's drawing as quads grouped into batches: consecutive quads that share texture data,
// blend mode and clip rectangle form one batch, which a renderer sends in one draw call.
#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/TextureData.h"

#include <cstdint>
#include <vector>

namespace plat {

// One corner of a quad in output pixels, its colour (tint times alpha) and texture coordinate.
// The layout matches the vertex type of the SDL renderer, which draws these arrays as they are.
struct Vertex
{
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// A clip rectangle in whole output pixels; enabled false means no clipping.
struct ClipRect
{
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

struct DrawBatch
{
    const TextureData* texture; // null: untextured (solid colour) quads
    BlendMode blend;            // never Auto
    ClipRect clip;
    std::uint32_t firstVertex;
    std::uint32_t quadCount;
};

class DrawList
{
public:
    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    void addQuad(const Vertex (&corners)[4], const TextureData* texture, BlendMode blend,
                 const ClipRect& clip);
    void clear();

    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<DrawBatch>& batches() const { return _batches; }
    std::size_t quadCount() const { return _vertices.size() / 4; }

    // Triangle indices for quadCount quads, the same for every batch (counted from the batch's
    // first vertex): 0 1 2, 1 3 2, then 4 5 6, ...
    static const std::vector<int>& indices(std::size_t quadCount);

private:
    std::vector<Vertex> _vertices;
    std::vector<DrawBatch> _batches;
};

} // namespace plat
