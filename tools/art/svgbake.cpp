// Rasterises one SVG document to a PNG at the document's own pixel size. Given the atlas XML of
// the page, it also copies every sub-texture's edge pixels one pixel outwards into the gap, so a
// texture sampled with filtering at its border never picks up its neighbour or the empty gap.
//
// Usage: svgbake input.svg output.png [atlas.xml]
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct HandleDeleter
{
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string takeError(GError* error)
{
    std::string text = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return text;
}

// Copies the pixel rows and columns along the rectangle's edges one pixel outwards, corners too.
void extrude(cairo_surface_t* surface, int x, int y, int w, int h)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    auto pixel = [&](int px, int py) -> std::uint32_t* {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride) + px;
    };
    auto copy = [&](int fromX, int fromY, int toX, int toY) {
        if (toX >= 0 && toY >= 0 && toX < width && toY < height) {
            *pixel(toX, toY) = *pixel(fromX, fromY);
        }
    };
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height) {
        throw std::runtime_error("svgbake :: sub-texture outside the page >> " + std::to_string(x) + "," +
                                 std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    for (int i = 0; i < w; ++i) {
        copy(x + i, y, x + i, y - 1);
        copy(x + i, y + h - 1, x + i, y + h);
    }
    for (int j = -1; j <= h; ++j) {
        const int row = std::clamp(y + j, y, y + h - 1);
        copy(x, row, x - 1, y + j);
        copy(x + w - 1, row, x + w, y + j);
    }
}

void extrudeAtlas(cairo_surface_t* surface, const char* atlasPath)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(atlasPath);
    if (!parsed) {
        throw std::runtime_error(std::string("svgbake :: cannot read atlas >> ") + atlasPath + ": " +
                                 parsed.description());
    }
    for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
        extrude(surface, sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                sub.attribute("width").as_int(), sub.attribute("height").as_int());
    }
}

void bake(const char* input, const char* output, const char* atlasPath)
{
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_file(input, &error));
    if (!handle) {
        throw std::runtime_error(std::string("svgbake :: cannot load >> ") + input + ": " + takeError(error));
    }
    double docWidth = 0;
    double docHeight = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &docWidth, &docHeight) == FALSE) {
        throw std::runtime_error(std::string("svgbake :: document has no pixel size >> ") + input);
    }
    const int width = static_cast<int>(std::ceil(docWidth));
    const int height = static_cast<int>(std::ceil(docHeight));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        RsvgRectangle viewport{0, 0, docWidth, docHeight};
        if (rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error) == FALSE) {
            throw std::runtime_error(std::string("svgbake :: cannot render >> ") + input + ": " +
                                     takeError(error));
        }
    }
    cairo_surface_flush(surface.get());
    if (atlasPath != nullptr) {
        extrudeAtlas(surface.get(), atlasPath);
        cairo_surface_mark_dirty(surface.get());
    }
    if (cairo_surface_write_to_png(surface.get(), output) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("svgbake :: cannot write >> ") + output);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: svgbake input.svg output.png [atlas.xml]\n");
        return 2;
    }
    try {
        bake(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
