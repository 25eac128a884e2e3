// Loads movie files into the one symbol namespace of the program: every symbol of a movie is
// registered in the class registry as a factory of MovieNode, under its class name, so that
// ClassRegistry::create<MovieNode>("Panel.QuestPanel") makes a new instance.
#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class MovieSymbolCache;

struct MovieLoadResult
{
    // The parsed movie; null when the text could not be read as one, or when it was deferred.
    std::shared_ptr<const MovieFile> movie;
    // Set when the symbols came from the cache: the movie is parsed at the first instance of one.
    bool deferred = false;
    // Symbols registered by this load, in file order.
    std::vector<std::string> symbols;
    // Everything that went wrong, one line each, for the caller's log: a text that is no movie,
    // problems inside symbols, and symbols skipped because their name was already registered.
    std::vector<std::string> errors;

    bool ok() const { return movie != nullptr || deferred; }
};

class MovieLibrary
{
public:
    // Parses svg and registers its symbols. A symbol whose name is already registered (by an
    // earlier movie or a class of the program) is skipped and reported; the earlier one stays.
    // The registry keeps the movie for as long as it keeps the symbols.
    // With a cache that knows this text, the symbols and problems come from it and the text is
    // parsed at the first instance instead; otherwise what the parse found is stored in it. Either
    // way the same symbols are registered, the same errors reported and the same instances made.
    static MovieLoadResult load(std::string_view svg, const std::string& source,
                                ClassRegistry& registry = ClassRegistry::instance(),
                                const MovieSymbolCache* cache = nullptr);
};

} // namespace plat
