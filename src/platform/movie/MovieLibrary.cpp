#include "platform/movie/MovieLibrary.h"

#include <stdexcept>

namespace plat {

MovieLoadResult MovieLibrary::load(std::string_view svg, const std::string& source, ClassRegistry& registry)
{
    MovieLoadResult result;
    std::shared_ptr<MovieFile> movie;
    try {
        movie = MovieFile::parse(svg, source, result.errors);
    } catch (const MovieFormatError& error) {
        result.errors.emplace_back(error.what());
        return result;
    }
    // Symbols used inside this movie come from the shared namespace, whichever movie holds them.
    movie->setResolver([&registry](const std::string& name) -> std::shared_ptr<MovieNode> {
        if (!registry.isA<MovieNode>(name)) {
            return nullptr;
        }
        return registry.create<MovieNode>(name);
    });
    std::shared_ptr<const MovieFile> shared = movie;
    for (const std::string& name : shared->symbolNames()) {
        if (registry.contains(name)) {
            result.errors.push_back("MovieLibrary::load :: symbol already registered, skipped >> " + name +
                                    " in " + source);
            continue;
        }
        registry.add<MovieNode>(name, [shared, name] { return shared->createSymbol(name); });
        result.symbols.push_back(name);
    }
    result.movie = std::move(shared);
    return result;
}

} // namespace plat
