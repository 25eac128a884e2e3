/*
 * Turns a node and what is visible below it into one SVG document, has librsvg render it on a
 * cairo surface, and hands the pixels to the target bitmap. The writer walks the tree from the
 * root, adding to a body and a block of definitions, and carries the product of the transforms so
 * far because filters are worked out in target pixels. The root's own transform and colour
 * transform stay out of the document: the caller's matrix replaces the first, and draw applies the
 * caller's colour transform to the finished pixels.
 */
#include "platform/movie/MovieRenderer.h"

#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieGraphic.h"
#include "platform/movie/MovieTextField.h"
#include "platform/movie/RsvgDocument.h"
#include "platform/movie/SvgSyntax.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace plat {

namespace {

using S = SvgSyntax;

// Lets a unique_ptr give up the surface on each way out of draw, a throw included.
struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Grows a rectangle to whole pixels so that partly covered edge pixels are kept: x 1.2 with width
// 3 ends at 4.2 and becomes x 1 with width 4.
MovieRect roundedOut(const MovieRect& rect)
{
    double left = std::floor(rect.x);
    double top = std::floor(rect.y);
    return {left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top};
}

// Writes the document of one drawing. Nodes with filters (or a colour transform beyond plain
// opacity) are drawn inside a group that sits in the target's pixel space, so that filter
// amounts are target pixels whatever the transforms above them.
class DocumentWriter
{
public:
    std::string write(const MovieNode& node, int width, int height, const MovieMatrix& matrix)
    {
        // Filtered nodes ask for their bounds during the walk, so the whole tree is measured once
        // beforehand.
        MovieGraphic::measureBelow(node);
        // Only children are tested for visibility, so a hidden root is still written.
        writeNode(node, MovieMatrix{}, matrix, true);
        std::string w = std::to_string(width);
        std::string h = std::to_string(height);
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "width=\"" +
               w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\"><defs>" + _defs + "</defs>" +
               _body + "</svg>";
    }

private:
    std::string _defs;
    std::string _body;
    // Definitions already in _defs; without it two instances of a symbol would write the same id
    // twice.
    std::unordered_set<const MovieDefinitions::Entry*> _written;
    // Counts the filters written, which keeps the ids f0, f1 and so on distinct within the
    // document.
    int _filters = 0;

    // above maps the parent's space to target pixels; transform is the node's own.
    void writeNode(const MovieNode& node, const MovieMatrix& above, const MovieMatrix& transform, bool root)
    {
        MovieMatrix toTarget = above * transform;
        // Leaving here drops the node with everything below it, which keeps infinite or NaN
        // numbers out of the markup.
        if (!toTarget.isFinite()) {
            return;
        }
        MovieColorTransform color = root ? MovieColorTransform{} : node.colorTransform();
        if (!color.isFinite()) {
            return;
        }
        bool tinted = !color.isAlphaOnly();
        // A tinted node keeps opacity 1 because its alpha travels in the colour matrix; using both
        // would turn a multiplier of 0.5 into 0.25.
        double opacity = tinted ? 1 : std::clamp(color.alphaMultiplier, 0.0, 1.0);
        if (opacity <= 0) {
            return;
        }
        std::string opacityAttribute = opacity < 1 ? " opacity=\"" + S::formatNumber(opacity) + "\"" : "";

        // The plain case nests inside the parent's group, so it writes only the node's own
        // transform; toTarget is still passed on for filtered nodes further down.
        if (node.filters().empty() && !tinted) {
            _body += "<g";
            if (!transform.isIdentity()) {
                _body += " transform=\"" + transform.toSvg() + "\"";
            }
            _body += opacityAttribute + ">";
            writeContent(node, toTarget);
            _body += "</g>";
            return;
        }

        MovieRect drawn = toTarget.transformRect(node.localBounds());
        // Without an inverse the enclosing transforms could not be undone for the filter group.
        if (drawn.isEmpty() || !above.isInvertible()) {
            return;
        }
        std::string filter = writeFilter(node.filters(), tinted ? &color : nullptr, drawn);
        bool lifted = !above.isIdentity();
        if (lifted) {
            // Cancels the enclosing groups so that the filter's units are target pixels: under a
            // scale of 2, a blur of 6 stays 6 pixels instead of becoming 12.
            _body += "<g transform=\"" + above.inverted().toSvg() + "\">";
        }
        // SVG applies opacity after the filter on the same element, so the drawing and its shadow
        // fade together. The inner group then brings back the full transform for the content.
        _body += "<g filter=\"url(#" + filter + ")\"" + opacityAttribute + "><g transform=\"" +
                 toTarget.toSvg() + "\">";
        writeContent(node, toTarget);
        _body += "</g></g>";
        if (lifted) {
            _body += "</g>";
        }
    }

    void writeContent(const MovieNode& node, const MovieMatrix& toTarget)
    {
        if (const auto* container = node.asContainer()) {
            // Later children are painted over earlier ones, and a hidden child takes its whole
            // subtree with it.
            for (const auto& child : container->children()) {
                if (child->visible()) {
                    writeNode(*child, toTarget, child->transform(), false);
                }
            }
        } else if (const auto* field = node.asTextField()) {
            writeTextField(*field);
        } else if (const auto* graphic = dynamic_cast<const MovieGraphic*>(&node)) {
            MovieGraphic::appendDefinitions(graphic->data(), _defs, _written);
            _body += graphic->data().markup;
        }
    }

    void writeTextField(const MovieTextField& field)
    {
        const MovieTextFormat& format = field.defaultTextFormat();
        // Written as a negated comparison so that a NaN size is refused too.
        if (field.text().empty() || !(format.size > 0)) {
            return;
        }
        // A nested viewport clips the text to the field's box.
        _body += "<svg x=\"0\" y=\"0\" width=\"" + S::formatNumber(field.fieldWidth()) + "\" height=\"" +
                 S::formatNumber(field.fieldHeight()) + "\" overflow=\"hidden\">";
        // The meaning of x follows the anchor: the start, middle or end of the line. In a field
        // 100 wide, centred text gets x 50, and right-aligned text stops one gutter short of 100.
        std::string x = S::formatNumber(MovieTextField::GUTTER);
        std::string anchor = "start";
        if (format.align == MovieTextFormat::Align::Center) {
            x = S::formatNumber(field.fieldWidth() / 2);
            anchor = "middle";
        } else if (format.align == MovieTextFormat::Align::Right) {
            x = S::formatNumber(field.fieldWidth() - MovieTextField::GUTTER);
            anchor = "end";
        }
        // The font name is free text and is escaped to keep the attribute whole; xml:space keeps
        // runs of spaces that SVG would otherwise collapse.
        std::string style = " font-family=\"" + S::escape(format.font) + "\" font-size=\"" +
                            S::formatNumber(format.size) + "\" fill=\"" + S::formatColor(format.color) +
                            "\"" + (format.bold ? " font-weight=\"bold\"" : "") +
                            (format.italic ? " font-style=\"italic\"" : "") + " text-anchor=\"" + anchor +
                            "\" xml:space=\"preserve\"";
        // SVG places text by its baseline, not its top, hence the ascent below the gutter.
        double baseline = MovieTextField::GUTTER + field.ascent();
        double lineHeight = field.lineHeight();
        for (const std::string& line : field.lines()) {
            if (!line.empty()) {
                _body += "<text x=\"" + x + "\" y=\"" + S::formatNumber(baseline) + "\"" + style + ">" +
                         S::escape(line) + "</text>";
            }
            // Advances for an empty line as well, so blank lines keep their height.
            baseline += lineHeight;
        }
        _body += "</svg>";
    }

    // A filter element for the chain, in target pixels, over the area the chain covers.
    std::string writeFilter(const std::vector<MovieFilter>& filters, const MovieColorTransform* color,
                            const MovieRect& drawn)
    {
        std::string id = "f" + std::to_string(_filters++);
        MovieRect area = drawn;
        // Follows the output of the latest filter, while area gathers the drawing and every
        // output, so no intermediate result is cut off.
        MovieRect covered = drawn;
        std::string primitives;
        // Names the result the next primitive reads. A blur followed by a shadow goes from
        // SourceGraphic to b0 and then to m1.
        std::string input = "SourceGraphic";
        int step = 0;
        for (const MovieFilter& filter : filters) {
            covered = filter.coveredRect(covered);
            area = area.united(covered);
            std::string n = std::to_string(step++);
            // With no blur on either axis, the shadow is made straight from the input.
            std::string blurred = input;
            if (filter.blurX > 0 || filter.blurY > 0) {
                blurred = "b" + n;
                // A third of the blur amount serves as the standard deviation, so a blur of 6 is
                // written as 2.
                primitives += "<feGaussianBlur in=\"" + input + "\" stdDeviation=\"" +
                              S::formatNumber(filter.blurX / 3) + " " + S::formatNumber(filter.blurY / 3) +
                              "\" result=\"" + blurred + "\"/>";
            }
            if (filter.type == MovieFilter::Type::Blur) {
                input = blurred;
                continue;
            }
            // Any type but Blur puts a coloured copy beneath the picture: the blurred shape is
            // moved, a flood of the filter's colour is kept only where that shape has alpha, and
            // the input is merged on top.
            primitives += "<feOffset in=\"" + blurred + "\" dx=\"" + S::formatNumber(filter.offsetX()) +
                          "\" dy=\"" + S::formatNumber(filter.offsetY()) + "\" result=\"o" + n + "\"/>";
            primitives += "<feFlood flood-color=\"" + S::formatColor(filter.color) + "\" flood-opacity=\"" +
                          S::formatNumber(std::clamp(filter.alpha, 0.0, 1.0)) + "\" result=\"c" + n + "\"/>";
            primitives +=
                "<feComposite in=\"c" + n + "\" in2=\"o" + n + "\" operator=\"in\" result=\"s" + n + "\"/>";
            // feMerge paints its nodes in order, so the input has to come last to lie over the
            // shadow.
            primitives += "<feMerge result=\"m" + n + "\"><feMergeNode in=\"s" + n +
                          "\"/><feMergeNode in=\"" + input + "\"/></feMerge>";
            input = "m" + n;
        }
        // Comes after the chain, so the tint colours shadows and glows along with the drawing.
        if (color) {
            // Builds one row of the matrix: four multipliers, of which only the channel's own is
            // set, and an offset brought from 0-255 to SVG's 0-1. For red, a multiplier of 0.5 and
            // an offset of 51 give "0.5 0 0 0 0.2".
            auto row = [](double multiplier, double offset, int column) {
                std::string values;
                for (int i = 0; i < 4; ++i) {
                    values += (i == column ? S::formatNumber(multiplier) : std::string("0")) + " ";
                }
                return values + S::formatNumber(offset / 255.0) + " ";
            };
            primitives += "<feColorMatrix in=\"" + input + "\" type=\"matrix\" values=\"" +
                          row(color->redMultiplier, color->redOffset, 0) +
                          row(color->greenMultiplier, color->greenOffset, 1) +
                          row(color->blueMultiplier, color->blueOffset, 2) +
                          row(color->alphaMultiplier, color->alphaOffset, 3) + "\"/>";
        }
        area = roundedOut(area);
        // The area is given outright because SVG's default region reaches only a tenth beyond the
        // drawing and would cut a wide blur. Filters also default to linear RGB, which would shift
        // the colours, so sRGB is named.
        _defs += "<filter id=\"" + id + "\" filterUnits=\"userSpaceOnUse\" x=\"" + S::formatNumber(area.x) +
                 "\" y=\"" + S::formatNumber(area.y) + "\" width=\"" + S::formatNumber(area.width) +
                 "\" height=\"" + S::formatNumber(area.height) + "\" color-interpolation-filters=\"sRGB\">" +
                 primitives + "</filter>";
        return id;
    }
};

} // namespace

std::string MovieRenderer::toSvg(const MovieNode& node, int width, int height, const MovieMatrix& matrix)
{
    return DocumentWriter().write(node, width, height, matrix);
}

void MovieRenderer::draw(const MovieNode& node, RgbaBitmap& target, const MovieMatrix& matrix,
                         const MovieColorTransform* colorTransform)
{
    if (target.empty()) {
        return;
    }
    RsvgDocument document(toSvg(node, target.width(), target.height(), matrix));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width(), target.height()));
    // cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("MovieRenderer::draw :: cairo could not make a surface >> " +
                                 std::to_string(target.width()) + " x " + std::to_string(target.height()));
    }
    {
        // The inner block ends the context before the pixels are read.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        document.render(cr.get(), target.width(), target.height());
    }
    // cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface.get());
    const std::uint8_t* pixels = cairo_image_surface_get_data(surface.get());
    // Rows may be padded, so the distance between them is asked for, not computed from the width.
    int stride = cairo_image_surface_get_stride(surface.get());
    if (!colorTransform || colorTransform->isIdentity()) {
        target.drawPremultiplied(pixels, stride);
        return;
    }
    // The tint is applied on a separate layer so that pixels already in the target are not
    // coloured as well.
    RgbaBitmap layer(target.width(), target.height());
    layer.drawPremultiplied(pixels, stride);
    std::uint8_t* p = layer.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(layer.width()) * layer.height(); i < n;
         ++i, p += 4) {
        // Only what the node covers changes: an alpha offset does not fill the empty area.
        if (p[3] != 0) {
            colorTransform->apply(p[0], p[1], p[2], p[3]);
        }
    }
    target.drawBitmap(layer, 0, 0);
}

} // namespace plat
