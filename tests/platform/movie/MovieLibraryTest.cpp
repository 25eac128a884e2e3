/*
 * Loads SVG movies into a class registry, then creates symbols from it by name and checks the
 * instances or the errors. Problems surface at two moments: unreadable text and bad attributes are
 * reported in the load result, while symbols that are unresolved, contain themselves or grow too
 * large load well and throw on create. Load order matters, since the first holder of a name keeps
 * it.
 */
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieRenderer.h"

#include "MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace plat;
using movie_test::MovieTest;

namespace {

// Wraps the body in a root that declares both namespaces, because the bodies below mix plain SVG
// elements with tm: attributes.
std::string movie(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:tm=\"urn:tessaroc:movie\">" + body + "</svg>";
}

// Looks for a fragment in the messages, so a check holds whatever their order and the rest of
// their wording.
bool anyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(MovieTest, LoadRegistersEverySymbolAsAMovieNode)
{
    MovieLoadResult result = load("interface.svg");
    ASSERT_TRUE(result.ok());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    // Vectors compare element by element, so this also fixes the order in which the symbols are
    // listed.
    EXPECT_EQ(result.symbols, (std::vector<std::string>{"Badge", "Panel.TestPanel", "ActionBase.Attack_1"}));
    EXPECT_TRUE(registry.isA<MovieNode>("Panel.TestPanel"));

    auto first = create("Panel.TestPanel");
    auto second = create("Panel.TestPanel");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "each create makes a new instance";
    EXPECT_EQ(first->symbolName(), "Panel.TestPanel");
}

TEST_F(MovieTest, MissingSymbolIsAClearError)
{
    load("interface.svg");
    // Caught by hand because the message itself is checked; FAIL covers the case where nothing is
    // thrown.
    try {
        create("Panel.Nowhere");
        FAIL() << "no error";
    } catch (const ClassNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("Panel.Nowhere"), std::string::npos) << error.what();
    }

    // A symbol that uses one no loaded movie has: the error names both.
    ASSERT_TRUE(loadText(movie("<g id=\"Outer\"><use href=\"#Ghost\"/></g>"), "outer.svg").ok());
    // The load above succeeded despite the unknown reference: uses are resolved on create, so
    // Ghost is missed only here.
    try {
        create("Outer");
        FAIL() << "no error";
    } catch (const ClassNotFoundError& error) {
        std::string what = error.what();
        EXPECT_NE(what.find("Ghost"), std::string::npos) << what;
        EXPECT_NE(what.find("Outer"), std::string::npos) << what;
    }
}

TEST_F(MovieTest, SymbolsOfOtherMoviesAreSharedAndALaterDuplicateIsSkipped)
{
    ASSERT_TRUE(
        loadText(movie("<g id=\"Shared\"><rect tm:name=\"first\" width=\"1\" height=\"1\"/></g>"), "a.svg")
            .ok());
    // Shared is already taken by a.svg, so this load registers just User and reports one error,
    // yet still counts as ok.
    MovieLoadResult second =
        loadText(movie("<g id=\"Shared\"><rect tm:name=\"second\" width=\"1\" height=\"1\"/></g>"
                       "<g id=\"User\"><use tm:name=\"inner\" href=\"#Shared\"/></g>"),
                 "b.svg");
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.symbols, std::vector<std::string>{"User"});
    ASSERT_EQ(second.errors.size(), 1u);
    EXPECT_NE(second.errors[0].find("Shared"), std::string::npos);
    EXPECT_NE(second.errors[0].find("b.svg"), std::string::npos);

    // The earlier symbol stays, also for a movie that uses the name.
    auto user = create("User");
    auto inner = user->asContainer()->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->symbolName(), "Shared");
    // The child's name tells the two definitions apart: "first" comes from a.svg, "second" would
    // come from b.svg.
    EXPECT_NE(inner->asContainer()->getChildByName("first"), nullptr);

    // A program class of the same name wins too.
    registry.add<int>("Taken", [] { return std::make_shared<int>(1); });
    // The program's factory must stay in place: the load lists no symbol, and create still returns
    // its 1.
    MovieLoadResult third = loadText(movie("<g id=\"Taken\"/>"), "c.svg");
    EXPECT_TRUE(third.symbols.empty());
    EXPECT_EQ(*registry.create<int>("Taken"), 1);
}

TEST_F(MovieTest, TextThatIsNoMovieFailsWithWhatAndWhere)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // Well-formed, but deep enough to overflow the stack of a recursive reader.
    std::string deep;
    // Opening and closing tags balance, so it is the depth that gets the text refused and not a
    // mismatch.
    for (int i = 0; i < 200000; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < 200000; ++i) {
        deep += "</g>";
    }
    for (const Case& c : std::vector<Case>{{"<svg><g id=\"A\"></svg>", "malformed XML"},
                                           {"", "malformed XML"},
                                           {"<html><g id=\"A\"/></html>", "root element is not svg"},
                                           {movie("<g id=\"Deep\">" + deep + "</g>"), "nested deeper"}}) {
        MovieLoadResult result = loadText(c.text, "broken.svg");
        EXPECT_FALSE(result.ok()) << c.expected;
        // Fatal, because the checks after it index the first error.
        ASSERT_EQ(result.errors.size(), 1u) << c.expected;
        EXPECT_NE(result.errors[0].find(c.expected), std::string::npos) << result.errors[0];
        EXPECT_NE(result.errors[0].find("broken.svg"), std::string::npos) << result.errors[0];
    }
    // A failed load may leave no symbol behind, even though the html text holds a complete g with
    // an id.
    EXPECT_TRUE(registry.names().empty());
}

TEST_F(MovieTest, SymbolThatContainsItselfOrExplodesIsRefused)
{
    ASSERT_TRUE(
        loadText(movie("<g id=\"Loop\"><g><use href=\"#Loop\"/></g></g>"
                       "<g id=\"Ping\"><use href=\"#Pong\"/></g><g id=\"Pong\"><use href=\"#Ping\"/></g>"))
            .ok());
    // Loop reaches itself through a plain nested g and Ping through Pong, so both a direct and an
    // indirect cycle must be found.
    for (const char* name : {"Loop", "Ping"}) {
        try {
            create(name);
            FAIL() << name;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("contains itself"), std::string::npos) << error.what();
        }
    }

    // Each level uses the next one four times: 4^12 nodes from a file of a few hundred bytes.
    std::string body;
    for (int level = 0; level < 12; ++level) {
        std::string next = "#L" + std::to_string(level + 1);
        body += "<g id=\"L" + std::to_string(level) + "\">";
        for (int i = 0; i < 4; ++i) {
            body += "<use href=\"" + next + "\"/>";
        }
        body += "</g>";
    }
    body += "<g id=\"L12\"><rect width=\"1\" height=\"1\"/></g>";
    // A chain of symbols each holding the next one.
    for (int level = 0; level < 40; ++level) {
        body += "<g id=\"C" + std::to_string(level) + "\"><use href=\"#C" + std::to_string(level + 1) +
                "\"/></g>";
    }
    body += "<g id=\"C40\"/>";
    ASSERT_TRUE(loadText(movie(body), "bomb.svg").ok());
    // L0 would expand to 16,777,216 leaves, while L11 holds just four and can still be built
    // below.
    EXPECT_THROW(create("L0"), std::runtime_error);
    // C0 has one child per level and so few nodes, but it nests 40 uses; depth is therefore
    // limited apart from the node count. C20, with 20 uses below it, is accepted.
    EXPECT_THROW(create("C0"), std::runtime_error);
    EXPECT_NE(create("C20"), nullptr);
    // Building state is left clean: a good symbol still works afterwards.
    EXPECT_NE(create("L11"), nullptr);
}

TEST_F(MovieTest, ActiveOrOutsideContentIsRemovedAndReported)
{
    MovieLoadResult result =
        loadText(movie("<script>alert(1)</script>"
                       "<g id=\"Unsafe\">"
                       "<rect tm:name=\"box\" width=\"10\" height=\"10\" onclick=\"alert(2)\" "
                       "fill=\"url(http://x.test/p#a)\"/>"
                       "<image tm:name=\"remote\" href=\"http://x.test/a.png\" width=\"5\" height=\"5\"/>"
                       "<image tm:name=\"local\" xlink:href=\"file:///etc/passwd\" width=\"5\" height=\"5\"/>"
                       "<foreignObject><p>html</p></foreignObject>"
                       "<g tm:name=\"inner\"><style>rect { fill: red }</style><script>x()</script></g>"
                       "</g>"),
                 "unsafe.svg");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.symbols, std::vector<std::string>{"Unsafe"});
    // Removed elements are reported by their tag and outside references by their address, each
    // somewhere in the list.
    for (const char* reported :
         {"script", "foreignObject", "http://x.test/a.png", "file:///etc/passwd", "style"}) {
        EXPECT_TRUE(anyContains(result.errors, reported)) << reported;
    }

    auto symbol = create("Unsafe");
    // Writing the symbol back as SVG shows what survived the load, so a fragment absent here did
    // not reach the drawing.
    std::string drawn = MovieRenderer::toSvg(*symbol, 10, 10);
    for (const char* gone : {"script", "onclick", "x.test", "file:", "foreignObject", "style"}) {
        EXPECT_EQ(drawn.find(gone), std::string::npos) << gone << " in " << drawn;
    }
    EXPECT_NE(symbol->asContainer()->getChildByName("box"), nullptr) << "the rest of the symbol stays";
}

TEST_F(MovieTest, MalformedAttributesAreReportedAndIgnored)
{
    MovieLoadResult result =
        loadText(movie("<g id=\"Odd\" transform=\"scale(2)\">"
                       "<rect tm:name=\"a\" width=\"4\" height=\"4\" transform=\"translate(1 x)\"/>"
                       "<rect tm:name=\"b\" width=\"4\" height=\"4\" tm:filters=\"glow(3)\"/>"
                       "<g tm:name=\"c\" tm:frames=\"two\" fill=\"red\"/>"
                       "<text tm:name=\"d\" tm:field=\"wide\" tm:align=\"middle\">t</text>"
                       "</g>"),
                 "odd.svg");
    ASSERT_TRUE(result.ok());
    // Covers unreadable values as well as attributes that the node does not take, such as
    // transform on Odd and fill on c.
    for (const char* reported : {"attribute ignored on a symbol", "translate(1 x)", "glow(3)", "two",
                                 "attribute ignored on a container", "wide", "middle"}) {
        EXPECT_TRUE(anyContains(result.errors, reported)) << reported;
    }
    EXPECT_TRUE(anyContains(result.errors, "odd.svg Odd/a")) << "problems name the file and the node";

    auto symbol = create("Odd");
    auto odd = symbol->asContainer();
    // A bad list is dropped as a whole: the readable 1 in translate(1 x) is not kept, and the node
    // stays at identity.
    EXPECT_TRUE(odd->getChildByName("a")->transform().isIdentity());
    EXPECT_TRUE(odd->getChildByName("b")->filters().empty());
    // The refused tm:field and tm:align values do not cost the node its kind.
    EXPECT_EQ(odd->getChildByName("d")->kind(), MovieNode::Kind::TextField);
}
