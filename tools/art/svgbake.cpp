// Rasterises one SVG document to a PNG (or a JPEG) at the document's own pixel size. Given the
// atlas XML of the page, it also copies every sub-texture's edge pixels one pixel outwards into
// the gap, so a texture sampled with filtering at its border never picks up its neighbour or the
// empty gap. With --palette the PNG holds at most 256 colours (a quarter of the bytes, for
// pictures drawn in flat colours); with --bounds it only measures: for each document, the box of
// its visible pixels.
//
// Usage: svgbake [--palette] input.svg output.png [atlas.xml]
//        svgbake input.svg output.jpg [quality]     (opaque pictures; quality 1-100, default 86)
//        svgbake --bounds input.svg...               (prints "x y width height" per file)
#include "quantize.h"

#include <cairo.h>
#include <cstddef> // jpeglib.h needs size_t and FILE declared before it
#include <cstdio>
#include <jpeglib.h>
#include <librsvg/rsvg.h>
#include <png.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The handle is a GObject, so it is released by dropping a reference rather than with delete.
struct HandleDeleter
{
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
// The context holds its own reference to the surface it draws on, and destroying it gives that
// reference back.
struct ContextDeleter
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the error: the message is copied before the error that holds it is freed. A
// null error yields a fixed text.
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
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast; only
    // then does px count whole 32-bit pixels.
    auto pixel = [&](int px, int py) -> std::uint32_t* {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride) + px;
    };
    // Targets outside the page are dropped, so a sub-texture may touch the page's border. Sources
    // need no test, as the check below guarantees that the rectangle lies within the page.
    auto copy = [&](int fromX, int fromY, int toX, int toY) {
        if (toX >= 0 && toY >= 0 && toX < width && toY < height) {
            *pixel(toX, toY) = *pixel(fromX, fromY);
        }
    };
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height) {
        throw std::runtime_error("svgbake :: sub-texture outside the page >> " + std::to_string(x) + "," +
                                 std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    // The top row goes up and the bottom row down, without the corners.
    for (int i = 0; i < w; ++i) {
        copy(x + i, y, x + i, y - 1);
        copy(x + i, y + h - 1, x + i, y + h);
    }
    // Running from -1 to h includes the corners, which take the nearest corner pixel through the
    // clamp. With y = 10 and h = 4, j = -1 fills row 9 from row 10, and j = 4 fills row 14 from
    // row 13.
    for (int j = -1; j <= h; ++j) {
        const int row = std::clamp(y + j, y, y + h - 1);
        copy(x, row, x - 1, y + j);
        copy(x + w - 1, row, x + w, y + j);
    }
}

// Works in place, one sub-texture after another, so neighbours need a gap of two pixels for each
// to have its own border; in a gap of one, the later sub-texture overwrites the earlier one's
// copy.
void extrudeAtlas(cairo_surface_t* surface, const char* atlasPath)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(atlasPath);
    if (!parsed) {
        throw std::runtime_error(std::string("svgbake :: cannot read atlas >> ") + atlasPath + ": " +
                                 parsed.description());
    }
    for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
        // A missing attribute reads as 0, so a sub-texture without a width or height is refused by
        // extrude() instead of being skipped.
        extrude(surface, sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                sub.attribute("width").as_int(), sub.attribute("height").as_int());
    }
}

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws the document on a new transparent surface and hands it to the caller, who owns it.
// Failures are thrown with the input path in the message, and the smart pointers release whatever
// exists by then.
Surface render(const char* input)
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
    // Rounds up so a fractional size loses nothing: 100.2 becomes 101 pixels. The viewport below
    // keeps the exact size, so the drawing isn't stretched to fill the extra part.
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
    // Finishes pending drawing, which cairo requires before the pixels are read directly, as all
    // the callers do.
    cairo_surface_flush(surface.get());
    return surface;
}

// Straight (not premultiplied) RGBA rows of a cairo ARGB32 surface.
std::vector<unsigned char> straightRgba(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            // Cairo stores each pixel as one 32-bit number in the machine's byte order, so
            // shifting finds alpha on top on any platform.
            const unsigned a = p >> 24;
            unsigned char* o = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            auto channel = [&](int shift) {
                const unsigned c = (p >> shift) & 0xFF;
                // Undoes the multiplication by alpha, rounding to nearest: 64 at alpha 128 gives
                // (64 * 255 + 64) / 128 = 128. Alpha 0 is handled apart, as there is nothing to
                // divide by.
                return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            };
            o[0] = channel(16);
            o[1] = channel(8);
            o[2] = channel(0);
            o[3] = static_cast<unsigned char>(a);
        }
    }
    return out;
}

// Closes the file on every way out, including a throw; unique_ptr doesn't call it for a null
// pointer.
struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// PNG at the strongest compression, as RGBA or as a palette: the pages are committed, so every
// byte counts.
void writePng(cairo_surface_t* surface, const char* output, bool palette)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<unsigned char> rgba = straightRgba(surface);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(output, "wb"));
    if (!file) {
        throw std::runtime_error(std::string("svgbake :: cannot write >> ") + output);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The conditions run left to right, so the jump buffer is touched only once both structures
    // exist. setjmp gives 0 when first called; a later libpng error comes back here with another
    // value and takes the same cleanup path.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(std::string("svgbake :: PNG encoding failed >> ") + output);
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    if (!palette) {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, &rgba[static_cast<std::size_t>(y) * width * 4]);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return;
    }
    // Widening before the multiplication keeps the pixel count from overflowing int on a large
    // page.
    const quantize::Palette reduced = quantize::reduce(rgba, static_cast<std::size_t>(width) * height);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    // A PNG palette holds only red, green and blue, so alpha goes into a separate table in the
    // same order.
    for (const auto& c : reduced.colours) {
        colours.push_back({c[0], c[1], c[2]});
        alphas.push_back(c[3]);
    }
    // At 8 bits, each pixel is one byte holding a palette position, so the indexes can be written
    // as rows unchanged.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Both tables have to be set before png_write_info, which writes the chunks that come ahead of
    // the picture data.
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &reduced.indexes[static_cast<std::size_t>(y) * width]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// JPEG of an opaque picture; transparent parts come out black.
void writeJpeg(cairo_surface_t* surface, const char* output, int quality)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<unsigned char> rgba = straightRgba(surface);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            // JPEG has no alpha, so the picture is laid over black: 200 at alpha 128 becomes 200 *
            // 128 / 255 = 100.
            rgb[i * 3 + c] = static_cast<unsigned char>(rgba[i * 4 + c] * a / 255);
        }
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(output, "wb"));
    if (!file) {
        throw std::runtime_error(std::string("svgbake :: cannot write >> ") + output);
    }
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // Installed before jpeg_create_compress, which can already report errors. This standard
    // handler prints a fatal error and ends the process, so such a failure doesn't reach the catch
    // in main.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file.get());
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Depends on the colour space set above and resets the other parameters, so quality and coding
    // options must follow it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    // Computes Huffman tables for this picture instead of using the standard ones, which makes the
    // file smaller without changing the image.
    jpeg.optimize_coding = TRUE;
    jpeg_start_compress(&jpeg, TRUE);
    // The library advances next_scanline itself with each row written, so the loop needs no
    // counter.
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(jpeg.next_scanline) * width * 3];
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    // Writes out what is still buffered, so it must come before the file is closed at the end of
    // the function.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The length test comes first, since the subtraction would wrap around for a text shorter than
    // the tail. The comparison respects case, so "page.JPG" doesn't count as ".jpg".
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The output name decides the format and with it the meaning of extra: a quality for ".jpg", an
// atlas path for anything else. The palette choice has no effect on a JPEG.
void bake(const char* input, const char* output, const char* extra, bool palette)
{
    Surface surface = render(input);
    if (endsWith(output, ".jpg")) {
        const int quality = extra != nullptr ? std::atoi(extra) : 86;
        // atoi returns 0 for text that doesn't start with a number, so such an argument is refused
        // here too. The default of 86 always passes, so extra isn't null when the message is
        // built.
        if (quality < 1 || quality > 100) {
            throw std::runtime_error(std::string("svgbake :: JPEG quality out of range >> ") + extra);
        }
        writeJpeg(surface.get(), output, quality);
        return;
    }
    if (extra != nullptr) {
        extrudeAtlas(surface.get(), extra);
        // extrude() writes into the pixel memory directly, so cairo has to be told that its
        // contents changed.
        cairo_surface_mark_dirty(surface.get());
        cairo_surface_flush(surface.get());
    }
    writePng(surface.get(), output, palette);
}

// The smallest box holding every pixel more than faintly visible (alpha above 2 of 255); an
// empty picture measures 0 0 0 0.
void printBounds(const char* input)
{
    Surface surface = render(input);
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Each limit starts beyond the opposite end, so the first visible pixel sets all four. If none
    // is found, right stays -1, which marks the empty picture.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) > 2) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        std::printf("0 0 0 0\n");
    } else {
        // Both edges belong to the box, hence the + 1: columns 3 to 7 are 5 wide.
        std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both options are recognised only as the first argument, so they can't be combined.
    const bool bounds = argc >= 2 && std::strcmp(argv[1], "--bounds") == 0;
    const bool palette = argc >= 2 && std::strcmp(argv[1], "--palette") == 0;
    if (palette) {
        // Drops the option so that input and output are at argv[1] and argv[2] in both forms and
        // the count check below serves both.
        --argc;
        ++argv;
    }
    // Measuring takes any number of files; with none it prints nothing and succeeds. A usage
    // mistake returns 2, which a calling script can tell from the 1 of a failed run.
    if (!bounds && argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: svgbake [--palette] input.svg output.png [atlas.xml]\n"
                             "       svgbake input.svg output.jpg [quality]\n"
                             "       svgbake --bounds input.svg...\n");
        return 2;
    }
    try {
        if (bounds) {
            // The files are measured in the order given, and the first failure ends the run after
            // the earlier boxes have been printed.
            for (int i = 2; i < argc; ++i) {
                printBounds(argv[i]);
            }
            return 0;
        }
        // A null extra means the default quality for a JPEG, or no edge copying for a PNG.
        bake(argv[1], argv[2], argc == 4 ? argv[3] : nullptr, palette);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
