// A movie node drawn from SVG markup as it stands in the movie: a vector shape, a static text
// or a bitmap. Its markup is shared by every instance of its symbol.
#pragma once

#include "platform/movie/MovieNode.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {

// The reusable definitions (gradients, clip paths, patterns...) of one movie file, under ids
// made unique across all loaded movies.
struct MovieDefinitions
{
    struct Entry
    {
        std::string markup;
        // Ids of other definitions this one refers to.
        std::vector<std::string> references;
    };
    std::unordered_map<std::string, Entry> entries;
};

// The markup of one graphic, shared by every instance.
struct MovieGraphicData
{
    std::string markup;
    // Ids of the definitions the markup refers to.
    std::vector<std::string> references;
    std::shared_ptr<const MovieDefinitions> definitions;
    // Drawn area in the graphic's own space, measured on first use.
    mutable std::optional<MovieRect> bounds;
};

class MovieGraphic : public MovieNode
{
public:
    // kind is Shape, StaticText or Bitmap.
    MovieGraphic(Kind kind, std::shared_ptr<const MovieGraphicData> data);

    const MovieGraphicData& data() const { return *_data; }

    // Measures, in one librsvg document, every graphic below root not measured yet.
    static void measureBelow(const MovieNode& root);
    // Appends to out the markup of every definition data needs (and those they need) that
    // is not in written yet.
    static void appendDefinitions(const MovieGraphicData& data, std::string& out,
                                  std::unordered_set<const MovieDefinitions::Entry*>& written);

protected:
    MovieRect computeBounds() const override;

private:
    std::shared_ptr<const MovieGraphicData> _data;
};

} // namespace plat
