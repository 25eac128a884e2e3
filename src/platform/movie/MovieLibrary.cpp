#include "platform/movie/MovieLibrary.h"

#include "platform/core/Log.h"
#include "platform/movie/MovieSymbolCache.h"

#include <stdexcept>

namespace plat {

namespace {

// Symbols of one movie look up the symbols they use in the shared namespace, whichever movie
// holds them.
void resolveIn(MovieFile& movie, ClassRegistry& registry)
{
    movie.setResolver([&registry](const std::string& name) -> std::shared_ptr<MovieNode> {
        if (!registry.isA<MovieNode>(name)) {
            return nullptr;
        }
        return registry.create<MovieNode>(name);
    });
}

// A movie whose symbols were registered from the cache: its text is parsed at the first instance
// of any of them, exactly as an eager load would have parsed it.
class DeferredMovie
{
public:
    DeferredMovie(std::string svg, std::string source, ClassRegistry& registry, MovieSymbolCache cache,
                  MovieSymbolCache::Entry cached)
        : _svg(std::move(svg)), _source(std::move(source)), _registry(registry), _cache(std::move(cache)),
          _cached(std::move(cached))
    {
    }

    std::shared_ptr<MovieNode> createSymbol(const std::string& name)
    {
        if (!_movie) {
            parse();
        }
        return _movie->createSymbol(name);
    }

private:
    void parse()
    {
        MovieSymbolCache::Entry found;
        // The problems were reported at load, from the cache.
        try {
            _movie = MovieFile::parse(_svg, _source, found.problems);
        } catch (const MovieFormatError&) {
            _cache.forget(_source); // an entry for a text that was never a movie
            throw;
        }
        resolveIn(*_movie, _registry);
        found.symbols = _movie->symbolNames();
        if (found != _cached) {
            // Only a parser that changed within one version gets here: the next start parses anew.
            Log::error("MovieLibrary", "load :: the cached symbols of a movie were stale, dropped >> %s",
                       _source);
            _cache.forget(_source);
        }
        std::string().swap(_svg);
    }

    std::string _svg;
    std::string _source;
    ClassRegistry& _registry;
    MovieSymbolCache _cache;
    MovieSymbolCache::Entry _cached;
    std::shared_ptr<MovieFile> _movie;
};

// Registers each symbol not registered yet; the others are reported and skipped.
template <class Make>
void registerSymbols(const std::vector<std::string>& names, const std::string& source,
                     ClassRegistry& registry, MovieLoadResult& result, Make make)
{
    for (const std::string& name : names) {
        if (registry.contains(name)) {
            result.errors.push_back("MovieLibrary::load :: symbol already registered, skipped >> " + name +
                                    " in " + source);
            continue;
        }
        registry.add<MovieNode>(name, make(name));
        result.symbols.push_back(name);
    }
}

} // namespace

MovieLoadResult MovieLibrary::load(std::string_view svg, const std::string& source, ClassRegistry& registry,
                                   const MovieSymbolCache* cache)
{
    MovieLoadResult result;
    if (cache) {
        if (std::optional<MovieSymbolCache::Entry> cached = cache->find(svg, source)) {
            result.errors = cached->problems;
            std::vector<std::string> names = cached->symbols;
            auto deferred = std::make_shared<DeferredMovie>(std::string(svg), source, registry, *cache,
                                                            std::move(*cached));
            registerSymbols(names, source, registry, result, [deferred](const std::string& name) {
                return [deferred, name] { return deferred->createSymbol(name); };
            });
            result.deferred = true;
            return result;
        }
    }
    std::shared_ptr<MovieFile> movie;
    try {
        movie = MovieFile::parse(svg, source, result.errors);
    } catch (const MovieFormatError& error) {
        result.errors.emplace_back(error.what());
        return result;
    }
    if (cache) {
        cache->store(svg, source, {movie->symbolNames(), result.errors});
    }
    resolveIn(*movie, registry);
    std::shared_ptr<const MovieFile> shared = movie;
    registerSymbols(shared->symbolNames(), source, registry, result, [shared](const std::string& name) {
        return [shared, name] { return shared->createSymbol(name); };
    });
    result.movie = std::move(shared);
    return result;
}

} // namespace plat
