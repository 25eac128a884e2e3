// Draws movie nodes into bitmaps. A node is written out as one small standalone SVG document
// (its subtree at the current frames, the definitions it uses, its filters) and drawn by
// librsvg onto a cairo surface, then converted to straight RGBA.
#pragma once

#include "platform/movie/MovieColorTransform.h"
#include "platform/movie/MovieMatrix.h"
#include "platform/movie/MovieNode.h"
#include "platform/movie/RgbaBitmap.h"

#include <string>

namespace plat {

class MovieRenderer
{
public:
    // Draws node over target: its content at the current frames, with its own filters, mapped
    // by matrix into target's pixels. The node's own transform, colour transform and visibility
    // are not applied (pass node.transform() as matrix to draw it as its parent would);
    // colorTransform, when given, applies to the whole drawing. Its children use theirs.
    // Throws std::runtime_error when librsvg cannot draw the document.
    static void draw(const MovieNode& node, RgbaBitmap& target, const MovieMatrix& matrix = {},
                     const MovieColorTransform* colorTransform = nullptr);

    // The document draw() renders for a target of width x height, for debugging.
    static std::string toSvg(const MovieNode& node, int width, int height, const MovieMatrix& matrix = {});
};

} // namespace plat
