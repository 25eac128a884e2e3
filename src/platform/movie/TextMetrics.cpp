/*
 * Measures text with cairo on a 1 by 1 pixel scratch surface that is never drawn on. Both public
 * methods go through context(), which builds the surface and its cairo context on first use and
 * selects face and size again on every call, so a measurement never depends on the format asked
 * for before it.
 */
#include "platform/movie/TextMetrics.h"

#include <cairo.h>

#include <memory>
#include <string>

namespace plat {

namespace {

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// One scratch context for every measurement: the program has one thread.
cairo_t* context(const MovieTextFormat& format)
{
    static std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    // Runs once. Metric hinting is off so that advances and line heights keep their fractions
    // instead of being rounded to whole pixels.
    static std::unique_ptr<cairo_t, ContextDeleter> cr = [] {
        std::unique_ptr<cairo_t, ContextDeleter> created(cairo_create(surface.get()));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(created.get(), options);
        cairo_font_options_destroy(options);
        return created;
    }();
    cairo_select_font_face(cr.get(), format.font.c_str(),
                           format.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           format.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), format.size > 0 ? format.size : 0);
    return cr.get();
}

} // namespace

TextMetrics::Line TextMetrics::line(const MovieTextFormat& format)
{
    cairo_font_extents_t extents{};
    cairo_font_extents(context(format), &extents);
    return {extents.ascent, extents.descent};
}

double TextMetrics::advance(const MovieTextFormat& format, std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    // cairo takes a null-terminated string, which a string_view does not promise; a null character
    // inside text ends the measurement there.
    std::string copy(text);
    cairo_text_extents_t extents{};
    cairo_text_extents(context(format), copy.c_str(), &extents);
    // The advance counts trailing spaces, which the ink width would leave out.
    return extents.x_advance;
}

} // namespace plat
