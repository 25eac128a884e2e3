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

struct MovieLoadResult
{
    // The parsed movie; null when the text could not be read as one.
    std::shared_ptr<const MovieFile> movie;
    // Symbols registered by this load, in file order.
    std::vector<std::string> symbols;
    // Everything that went wrong, one line each, for the caller's log: a text that is no movie,
    // problems inside symbols, and symbols skipped because their name was already registered.
    std::vector<std::string> errors;

    bool ok() const { return movie != nullptr; }
};

class MovieLibrary
{
public:
    // Parses svg and registers its symbols. A symbol whose name is already registered (by an
    // earlier movie or a class of the program) is skipped and reported; the earlier one stays.
    // The registry keeps the movie for as long as it keeps the symbols.
    static MovieLoadResult load(std::string_view svg, const std::string& source,
                                ClassRegistry& registry = ClassRegistry::instance());
};

} // namespace plat
