// One parsed movie file: an SVG document whose top-level groups are symbols named by class.
// Creates instances of its symbols; instances of other symbols inside them (<use>) come from
// a resolver, normally the shared class registry. The format is described in
// docs/movie-format.md. A movie is data only: nothing in it runs, and it may refer to nothing
// outside itself.
#pragma once

#include "platform/movie/MovieNode.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

struct MovieDefinitions;

// Raised for a text that is no movie at all (malformed XML, no <svg> root).
class MovieFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class MovieFile
{
public:
    // Gives a new instance of a symbol by class name, or nullptr when there is none.
    using Resolver = std::function<std::shared_ptr<MovieNode>(const std::string& symbol)>;

    // Largest frame count of a clip.
    static constexpr int MAX_FRAMES = 10000;
    // Deepest nesting of elements in a file.
    static constexpr int MAX_DEPTH = 100;
    // Deepest nesting of symbols inside symbols.
    static constexpr std::size_t MAX_SYMBOL_DEPTH = 32;
    // Largest number of nodes one symbol instance may have, nested symbols included.
    static constexpr std::size_t MAX_INSTANCE_NODES = 50000;
    // Largest blur or shadow distance, in pixels.
    static constexpr double MAX_FILTER_AMOUNT = 255;

    // Parses a movie. Throws MovieFormatError when the text cannot be read as a movie (or nests
    // deeper than MAX_DEPTH); a
    // problem inside a symbol (an unknown element, a bad attribute, a reference outside the
    // file) is added to problems, the offending part is left out and the rest loads.
    static std::shared_ptr<MovieFile> parse(std::string_view svg, const std::string& source,
                                            std::vector<std::string>& problems);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Where the movie came from, for messages.
    const std::string& source() const { return _source; }
    // Symbol names in file order.
    const std::vector<std::string>& symbolNames() const { return _order; }
    bool hasSymbol(const std::string& name) const { return _symbols.count(name) > 0; }

    // A new instance of the symbol, at frame 1. Throws ClassNotFoundError for a symbol this
    // file lacks or a missing symbol it uses, and std::runtime_error for a symbol that
    // contains itself, nests symbols deeper than MAX_SYMBOL_DEPTH or grows beyond
    // MAX_INSTANCE_NODES.
    std::shared_ptr<MovieNode> createSymbol(const std::string& name) const;

    // Where <use> of other symbols is looked up; without one, in this file only.
    void setResolver(Resolver resolver) { _resolver = std::move(resolver); }

private:
    struct NodeTemplate;
    class Parser;

    MovieFile() = default;
    std::shared_ptr<MovieNode> instantiate(const NodeTemplate& node) const;

    std::string _source;
    std::vector<std::string> _order;
    std::unordered_map<std::string, std::unique_ptr<NodeTemplate>> _symbols;
    std::shared_ptr<MovieDefinitions> _definitions;
    Resolver _resolver;
};

} // namespace plat
