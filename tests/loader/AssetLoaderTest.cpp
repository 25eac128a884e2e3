/*
 * Checks how requests for part movies are loaded, shared, answered and refused. A test writes a
 * movie to a temporary directory or points the configuration at the fixtures, makes its requests,
 * then runs the test clock until the callbacks have come. Requests for the same path join one
 * load, and each request is called back once, whether its symbol was created, was absent or the
 * load failed. Loaded movies outlive the requests that asked for them, so the fixture resets the
 * loader after each test.
 */
#include "loader/AssetLoader.h"

#include "data/Config.h"
#include "platform/core/UncaughtError.h"
#include "platform/movie/MovieContainer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "utils/OnceLoader.h"

#include <gtest/gtest.h>

using vk::loader::AssetLoader;
namespace fs = std::filesystem;

namespace {

// The smallest movie with a single symbol: for "908" it holds one group whose id is "908_hair",
// the symbol the retry test asks for.
std::string partMovie(const std::string& gear)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"" + gear +
           "_hair\"><rect width=\"4\" height=\"4\"/></g></svg>";
}

class PartMovieLoaderTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::vector<std::string> uncaught;
    plat::UncaughtErrorHandler previousHandler;

    void SetUp() override
    {
        // The handler is shared by the whole process and the new one captures this fixture, so the
        // previous one is kept and put back in TearDown.
        previousHandler =
            plat::setUncaughtErrorHandler([this](const std::string& what) { uncaught.push_back(what); });
    }
    void TearDown() override
    {
        // Drops what the loader holds, so a movie loaded in one test can't serve a request in the
        // next.
        AssetLoader::reset();
        plat::setUncaughtErrorHandler(previousHandler);
    }
    static std::shared_ptr<plat::MovieContainer> holder() { return std::make_shared<plat::MovieContainer>(); }
    std::string fixtureMovie() const
    {
        return testing_support::TempDir::read(std::string(TESSAROC_TEST_FIXTURES) + "/loader/head_907.svg");
    }
};

} // namespace

TEST_F(PartMovieLoaderTest, OneLoadServesEveryRequestInTheOrderMade)
{
    const std::string path = dir.write("head_907.svg", fixtureMovie()).string();
    auto hair = holder();
    auto backHair = holder();
    std::vector<std::string> calls;
    auto first = AssetLoader::create(path, hair, "907_hair", [&](AssetLoader& loader) {
        calls.push_back("first");
        ASSERT_NE(loader.displayObj(), nullptr);
        EXPECT_EQ(loader.displayObj()->parent(), hair.get());
    });
    auto second = AssetLoader::create(path, backHair, "907_back_hair", [&](AssetLoader& loader) {
        calls.push_back("second");
        EXPECT_EQ(backHair->getChildAt(0), loader.displayObj());
        // Thrown between two other callbacks, to show that the third is still called and that the
        // error ends up in the uncaught-error handler.
        throw std::runtime_error("a caller's fault");
    });
    auto third =
        AssetLoader::create(path, holder(), "907_hair", [&](AssetLoader&) { calls.push_back("third"); });
    EXPECT_EQ(second->onceLoader(), first->onceLoader())
        << "requests made while it loads join the first load";
    // While the movie is loading, create returns without calling back; the callbacks come once the
    // clock runs.
    EXPECT_TRUE(calls.empty());

    ASSERT_TRUE(clock.until([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}))
        << "a callback that throws keeps no one else waiting";
    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_NE(uncaught[0].find("a caller's fault"), std::string::npos);
    EXPECT_NE(first->swf(), nullptr) << "the first request keeps the movie";
    EXPECT_EQ(second->displayObj(), nullptr) << "a joined request lets go of its fields after its callback";
    EXPECT_EQ(second->path(), "");
    // The request has let go of its display object, but the object stays in the holder it was
    // added to.
    EXPECT_EQ(backHair->numChildren(), 1);

    // The file is not read again: with it gone, a new request is served inside the call.
    fs::remove(path);
    auto late = holder();
    bool served = false;
    AssetLoader::create(path, late, "907_back_hair", [&](AssetLoader& loader) {
        served = true;
        EXPECT_NE(loader.displayObj(), nullptr);
    });
    // Checked before the clock runs again, which proves the callback came during create itself.
    EXPECT_TRUE(served);
    EXPECT_EQ(late->numChildren(), 1);
    // Extra frames leave room for a stray second callback to show up in the count.
    clock.frames(5);
    EXPECT_EQ(calls.size(), 3u) << "every callback comes once";
}

TEST_F(PartMovieLoaderTest, NothingToCreateStillCallsBack)
{
    const std::string path = dir.write("head_907.svg", fixtureMovie()).string();
    struct Case
    {
        const char* what;
        bool withHolder;
        const char* clsName;
    };
    const std::vector<Case> cases = {{"no holder", false, "907_hair"},
                                     {"no symbol name", true, ""},
                                     {"a symbol the movie lacks", true, "907_body"}};
    // One counter per case, so that a callback missing from one request can't be made up for by a
    // double call to another.
    std::vector<int> calls(cases.size(), 0);
    std::vector<std::shared_ptr<plat::MovieContainer>> holders;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        holders.push_back(cases[i].withHolder ? holder() : nullptr);
        // The index is captured by value because the callback runs after the loop has moved on;
        // calls and cases outlive the wait and are captured by reference.
        AssetLoader::create(path, holders[i], cases[i].clsName, [&calls, i, &cases](AssetLoader& loader) {
            ++calls[i];
            EXPECT_EQ(loader.displayObj(), nullptr) << cases[i].what;
        });
    }
    ASSERT_TRUE(clock.until([&] { return calls == std::vector<int>(cases.size(), 1); }));
    // With a holder but no such symbol, nothing is added to the holder, and the log names both the
    // symbol and the path.
    EXPECT_EQ(holders[2]->numChildren(), 0);
    EXPECT_TRUE(log.contains("err >> ")) << log.text();
    EXPECT_TRUE(log.contains("907_body")) << log.text();
    EXPECT_TRUE(log.contains(":: path >> " + path)) << log.text();
}

TEST_F(PartMovieLoaderTest, FailedLoadCallsEveryWaiterBackAndALaterRequestLoadsAgain)
{
    struct Case
    {
        const char* what;
        const char* gear;
        const char* content; // null: no file at all
    };
    // Both cases must end alike: a path with no file behind it, and a file that exists but can't
    // be read as a movie.
    for (const Case& c :
         {Case{"a missing file", "908", nullptr}, Case{"a file that is no movie", "909", "<html>"}}) {
        const fs::path file = dir / (std::string("head_") + c.gear + ".svg");
        if (c.content) {
            dir.write(file.filename().string(), c.content);
        }
        const std::string path = file.string();
        const std::string symbol = std::string(c.gear) + "_hair";
        int waiting = 0;
        bool retried = false;
        auto onFailed = [&](AssetLoader& loader) {
            ++waiting;
            EXPECT_EQ(loader.displayObj(), nullptr) << c.what;
        };
        AssetLoader::create(path, holder(), symbol, [&](AssetLoader& loader) {
            onFailed(loader);
            // A request made from the callback starts a load of its own instead of joining the
            // failed one, so it too is answered.
            AssetLoader::create(path, holder(), symbol, [&](AssetLoader&) { retried = true; });
        });
        // Joins the first request's load, so a single failure has to answer two waiters. The retry
        // made inside the first callback is counted apart, in retried.
        AssetLoader::create(path, holder(), symbol, onFailed);
        ASSERT_TRUE(clock.until([&] { return waiting == 2 && retried; })) << c.what;
        EXPECT_TRUE(log.contains("failed items >> ")) << log.text();

        // Once the file is there, the next request loads it.
        dir.write(file.filename().string(), partMovie(c.gear));
        std::shared_ptr<plat::MovieNode> made;
        AssetLoader::create(path, holder(), symbol, [&](AssetLoader& loader) { made = loader.displayObj(); });
        ASSERT_TRUE(clock.until([&] { return made != nullptr; })) << c.what;
        // A few more frames show that the later success doesn't call the two failed waiters again.
        clock.frames(3);
        EXPECT_EQ(waiting, 2) << c.what;
    }
}

TEST_F(PartMovieLoaderTest, PartMovieNamesFromServerDataNeverBecomePaths)
{
    // The directory is a static setting shared with other tests, so its value is saved here and
    // restored at the end.
    const std::string previous = vk::data::Config::APP_DIR;
    vk::data::Config::APP_DIR = std::string(TESSAROC_TEST_FIXTURES) + "/";
    // Some of these, such as "../loader/head_907", would lead to a movie that does exist in the
    // fixtures, so it is the name that is refused and not a missing file. The accented name is
    // split in two so that the hex escape doesn't swallow the following "a", and the last one
    // needs its explicit length of 6 to keep the zero byte and the "x" after it.
    const std::vector<std::string> refused = {"",
                                              "../loader/head_907",
                                              "loader/head_907",
                                              "head_907.svg",
                                              "head 907",
                                              "..",
                                              "head\\907",
                                              "h\xC3\xA9"
                                              "ad",
                                              "%2e%2e%2f",
                                              "head_907\n",
                                              std::string("head\0x", 6)};
    for (const std::string& name : refused) {
        bool called = false;
        auto request =
            AssetLoader::createPart("loader/", name, holder(), "907_hair", [&](AssetLoader& loader) {
                called = true;
                EXPECT_EQ(loader.displayObj(), nullptr);
            });
        // No clock runs in this loop, so a refused name must be answered within the call, with no
        // display object and no load started.
        EXPECT_TRUE(called) << "answered at once: " << name;
        EXPECT_EQ(request->onceLoader(), nullptr) << "nothing loaded for " << name;
    }
    // One log line for each refused name, the empty one included.
    EXPECT_EQ(log.count("createPart :: movie name refused >> "), refused.size());

    std::shared_ptr<plat::MovieNode> made;
    auto request = AssetLoader::createPart("loader/", "head_907", holder(), "907_hair",
                                           [&](AssetLoader& loader) { made = loader.displayObj(); });
    // An accepted name becomes the application directory, the given folder, the name and ".svg",
    // joined in that order.
    EXPECT_EQ(request->path(), vk::data::Config::APP_DIR + "loader/head_907.svg");
    EXPECT_TRUE(clock.until([&] { return made != nullptr; }));
    vk::data::Config::APP_DIR = previous;
}
