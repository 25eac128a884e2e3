#include "platform/movie/RsvgDocument.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAROC_MOVIE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSAROC_MOVIE_ASAN 1
#endif

#ifdef TESSAROC_MOVIE_ASAN
// fontconfig, which librsvg (through pango) and cairo use to find fonts, keeps pattern caches
// it never frees; the leak checker of sanitizer builds would report them at every exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace plat {

namespace {

// Takes a GError out of librsvg as text and frees it.
std::string takeMessage(GError* error)
{
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) {
        g_error_free(error);
    }
    return message;
}

} // namespace

RsvgDocument::RsvgDocument(std::string_view svg)
{
    GError* error = nullptr;
    _handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!_handle) {
        throw std::runtime_error("RsvgDocument :: librsvg could not read the document >> " +
                                 takeMessage(error));
    }
}

RsvgDocument::~RsvgDocument()
{
    if (_handle) {
        g_object_unref(_handle);
    }
}

MovieRect RsvgDocument::inkRect(const std::string& id) const
{
    RsvgRectangle viewport{0, 0, 1, 1};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    std::string ref = "#" + id;
    if (!rsvg_handle_get_geometry_for_layer(_handle, ref.c_str(), &viewport, &ink, &logical, &error)) {
        throw std::runtime_error("RsvgDocument::inkRect :: librsvg could not measure >> " + id + ": " +
                                 takeMessage(error));
    }
    if (!(ink.width > 0) || !(ink.height > 0)) {
        return {};
    }
    return {ink.x, ink.y, ink.width, ink.height};
}

void RsvgDocument::render(cairo_t* cr, double width, double height) const
{
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(_handle, cr, &viewport, &error)) {
        throw std::runtime_error("RsvgDocument::render :: librsvg could not draw >> " + takeMessage(error));
    }
}

} // namespace plat
