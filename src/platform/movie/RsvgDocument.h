// A parsed SVG document in librsvg, owned for its scope; used by the movie code to measure
// and draw the small documents it writes. Internal to src/platform/movie.
#pragma once

#include "platform/movie/MovieRect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace plat {

class RsvgDocument
{
public:
    // Throws std::runtime_error with librsvg's message when it cannot read the text.
    explicit RsvgDocument(std::string_view svg);
    ~RsvgDocument();
    RsvgDocument(const RsvgDocument&) = delete;
    RsvgDocument& operator=(const RsvgDocument&) = delete;

    // The drawn area of the element with that id, in document units; empty when it draws nothing.
    MovieRect inkRect(const std::string& id) const;
    // Draws the whole document onto cr at a viewport of width x height units.
    void render(cairo_t* cr, double width, double height) const;

private:
    RsvgHandle* _handle = nullptr;
};

} // namespace plat
