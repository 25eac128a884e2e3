/*
 * Appends quads in paint order and opens a new batch only when texture, blend mode or clip differs
 * from the last batch's, so equal quads apart from each other stay in separate batches.
 */
#include "platform/display/DrawList.h"

namespace plat {

void DrawList::addQuad(const Vertex (&corners)[4], const TextureData* texture, BlendMode blend,
                       const ClipRect& clip)
{
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().blend != blend ||
        !(_batches.back().clip == clip)) {
        // firstVertex is the vertex count before this quad goes in, so the batch must be pushed
        // before the insert.
        _batches.push_back({texture, blend, clip, static_cast<std::uint32_t>(_vertices.size()), 0});
    }
    _vertices.insert(_vertices.end(), corners, corners + 4);
    ++_batches.back().quadCount;
}

void DrawList::clear()
{
    _vertices.clear();
    _batches.clear();
}

const std::vector<int>& DrawList::indices(std::size_t quadCount)
{
    static std::vector<int> table;
    // The shared table only grows, so it may hold more indices than asked for.
    std::size_t have = table.size() / 6;
    if (have < quadCount) {
        table.reserve(quadCount * 6);
        for (std::size_t q = have; q < quadCount; ++q) {
            int base = static_cast<int>(q * 4);
            table.insert(table.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }
    return table;
}

} // namespace plat
