// The movie cache: a start whose movie is unchanged registers the same symbols and reports the same
// problems without parsing, and its instances are the parsed ones; anything else about the cache
// (another text, another version, a damaged or stale entry) ends in a parse as without it.
#include "platform/movie/MovieSymbolCache.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "support/TempDir.h"

#include "MovieTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace plat;

namespace {

// Everything of a node tree that a parse decides, one line per node.
std::string describe(const MovieNode& node, int depth = 0)
{
    std::ostringstream out;
    const MovieRect bounds = node.getBounds();
    out << std::string(depth * 2, ' ') << static_cast<int>(node.kind()) << " " << node.name() << " ["
        << node.symbolName() << "] " << node.x() << "," << node.y() << " " << bounds.width << "x"
        << bounds.height;
    if (const MovieContainer* container = node.asContainer()) {
        out << " frames " << container->totalFrames() << "\n";
        for (const auto& child : container->children()) {
            out << describe(*child, depth + 1);
        }
    } else {
        out << "\n";
    }
    return out.str();
}

// A movie with symbols that use each other and one problem inside a symbol.
const std::string SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\">"
    "<g id=\"Plate\"><rect tm:name=\"bg\" width=\"40\" height=\"20\" fill=\"#204060\"/></g>"
    "<g id=\"Panel.Cached\"><use tm:name=\"plate\" href=\"#Plate\" x=\"5\" y=\"6\"/>"
    "<script>alert(1)</script>"
    "<g tm:name=\"anim\" tm:frames=\"3\"><circle tm:name=\"dot\" r=\"4\"/></g></g>"
    "</svg>";

class MovieSymbolCacheTest : public ::testing::Test
{
protected:
    testing_support::TempDir dir;
    MovieSymbolCache cache{dir / "movies", "1.0.0"};

    MovieLoadResult load(ClassRegistry& registry, const MovieSymbolCache* with, const std::string& svg = SVG)
    {
        return MovieLibrary::load(svg, "Panels", registry, with);
    }
};

} // namespace

TEST_F(MovieSymbolCacheTest, AnUnchangedMovieLoadsFromTheCacheAsItWouldParse)
{
    ClassRegistry first;
    const MovieLoadResult storing = load(first, &cache);
    EXPECT_FALSE(storing.deferred) << "nothing kept yet: parsed";
    EXPECT_TRUE(std::filesystem::exists(cache.fileFor("Panels")));

    // A name taken already is skipped and reported the same way from the cache.
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "Plate taken" : "all free");
        ClassRegistry parsedHere, cachedHere;
        if (taken) {
            parsedHere.add<int>("Plate", [] { return std::make_shared<int>(7); });
            cachedHere.add<int>("Plate", [] { return std::make_shared<int>(7); });
        }
        const MovieLoadResult parsed = load(parsedHere, nullptr);
        const MovieLoadResult cached = load(cachedHere, &cache);
        EXPECT_TRUE(cached.deferred);
        EXPECT_TRUE(cached.ok());
        EXPECT_EQ(cached.movie, nullptr) << "not parsed at load";
        EXPECT_EQ(cached.symbols, parsed.symbols);
        EXPECT_EQ(cached.errors, parsed.errors);
        ASSERT_FALSE(cached.errors.empty()) << "the script is reported";
        if (!taken) {
            const std::string expected = describe(*parsedHere.create<MovieNode>("Panel.Cached"));
            EXPECT_EQ(describe(*cachedHere.create<MovieNode>("Panel.Cached")), expected);
            EXPECT_EQ(describe(*cachedHere.create<MovieNode>("Panel.Cached")), expected)
                << "a second instance";
            EXPECT_EQ(describe(*first.create<MovieNode>("Panel.Cached")), expected);
        }
    }
}

TEST_F(MovieSymbolCacheTest, AnotherTextOrVersionOrADamagedEntryIsParsedAndKeptAnew)
{
    ClassRegistry seed;
    load(seed, &cache);
    const std::filesystem::path file = cache.fileFor("Panels");
    const std::string good = testing_support::TempDir::read(file);

    const std::string edited = [&] {
        std::string text = good;
        text.replace(text.find("Panel.Cached"), 12, "Panel.Forged");
        return text;
    }();
    struct Case
    {
        const char* name;
        std::string entry;
        std::string svg;
        std::string version;
    };
    const std::vector<Case> cases = {
        {"another text", good, SVG + " ", "1.0.0"},
        {"another version", good, SVG, "1.0.1"},
        {"cut short", good.substr(0, good.size() / 2), SVG, "1.0.0"},
        {"edited", edited, SVG, "1.0.0"},
        {"not JSON", "\x89PNG garbage", SVG, "1.0.0"},
        {"wrong kinds", R"({"key":1,"symbols":"Plate","problems":null,"check":[]})", SVG, "1.0.0"},
        {"empty", "", SVG, "1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.entry;
        MovieSymbolCache other(dir / "movies", c.version);
        ClassRegistry registry;
        const MovieLoadResult result = MovieLibrary::load(c.svg, "Panels", registry, &other);
        EXPECT_FALSE(result.deferred);
        ASSERT_NE(result.movie, nullptr);
        EXPECT_EQ(result.symbols, (std::vector<std::string>{"Plate", "Panel.Cached"}));

        ClassRegistry again;
        EXPECT_TRUE(MovieLibrary::load(c.svg, "Panels", again, &other).deferred) << "kept anew";
    }
}

// Problems quote the file: from a damaged one they may not be UTF-8, and cannot be kept as text.
TEST_F(MovieSymbolCacheTest, AMovieWhoseProblemsAreNotUtf8IsParsedAtEveryStart)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\">"
                            "<g id=\"Odd\"><g x\x93\x91:tm=\"1\"/><tm:odd\x93/></g></svg>";
    ClassRegistry parsedHere;
    const MovieLoadResult parsed = load(parsedHere, nullptr, svg);
    ASSERT_TRUE(parsed.ok());
    ASSERT_FALSE(parsed.errors.empty());
    for (int start = 0; start < 2; ++start) {
        ClassRegistry registry;
        const MovieLoadResult result = load(registry, &cache, svg);
        EXPECT_FALSE(result.deferred);
        EXPECT_EQ(result.symbols, parsed.symbols);
        EXPECT_EQ(result.errors, parsed.errors);
    }
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor("Panels")));
}

// Only a parser changed within one version makes an entry stale: what the parse finds at the first
// instance wins from then on, and the entry is dropped so that the next start parses.
TEST_F(MovieSymbolCacheTest, AStaleEntryIsDroppedWhenTheMovieIsParsed)
{
    std::vector<std::string> lines;
    Log::Sink previous = Log::setSink(
        [&lines](Log::Level, std::string_view, const std::string& message) { lines.push_back(message); });
    cache.store(SVG, "Panels", {{"Plate", "Panel.Cached", "Panel.Gone"}, {}});
    ClassRegistry registry;
    const MovieLoadResult result = load(registry, &cache);
    ASSERT_TRUE(result.deferred);
    EXPECT_EQ(result.symbols.size(), 3u);
    EXPECT_TRUE(result.errors.empty());

    EXPECT_EQ(registry.create<MovieNode>("Plate")->symbolName(), "Plate");
    Log::setSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the cached symbols of a movie were stale, dropped >> Panels"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor("Panels")));
    EXPECT_THROW(registry.create<MovieNode>("Panel.Gone"), ClassNotFoundError);

    ClassRegistry next;
    EXPECT_FALSE(load(next, &cache).deferred);
}
