/*
 * Runs AssetLoader on real files in a temporary directory, turning the test clock until a callback
 * has fired. Paths are queued first and load then starts the work. The error callback decides how
 * a failure ends: without one it is logged and the other files still complete, with one the first
 * failure stops the load. Both loading tests also let go of the loader from inside its own
 * callback.
 */
#include "utils/AssetLoader.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using vk::utils::AssetLoader;

namespace {

class FileLoaderTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

} // namespace

TEST_F(FileLoaderTest, NamesCountUpOverTheRun)
{
    // The counter is shared by the whole process, so the names are measured from its present
    // value: at 4, the next two loaders are AssetLoader-5 and AssetLoader-6.
    const int before = AssetLoader::instanceCounter;
    AssetLoader first;
    AssetLoader second;
    EXPECT_EQ(first.name(), "AssetLoader-" + std::to_string(before + 1));
    EXPECT_EQ(second.name(), "AssetLoader-" + std::to_string(before + 2));
}

TEST_F(FileLoaderTest, WithoutAnErrorCallbackAFailureIsLoggedAndTheOthersComplete)
{
    const std::string good = dir.write("good.txt", "hello").string();
    const std::string missing = (dir / "missing.txt").string();
    auto loader = std::make_shared<AssetLoader>();
    // Copied now because the test's pointer is gone by the time the log is checked.
    const std::string name = loader->name();
    loader->enqueue(missing);
    loader->enqueue(good);
    int completed = 0;
    std::optional<std::string> text;
    std::vector<double> progress;
    // The callback holds the loader and disposes it, as the language table does.
    loader->load(
        [&, loader] {
            ++completed;
            text = loader->loader().getText(good);
            loader->dispose();
        },
        [&](double fraction) { progress.push_back(fraction); });
    // From here on the test relies on the copy captured by the completion callback to keep the
    // loader alive.
    loader.reset();

    ASSERT_TRUE(clock.until([&] { return completed == 1; }));
    EXPECT_EQ(text, "hello");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(log.contains(name + " :: loadError :: e >> ")) << log.text();
    EXPECT_TRUE(log.contains("missing.txt")) << log.text();
    // A few more frames give a second completion the chance to show itself.
    clock.frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(FileLoaderTest, WithAnErrorCallbackTheFirstFailureEndsTheLoad)
{
    auto loader = std::make_unique<AssetLoader>();
    loader->enqueue(dir.write("a.txt", "a").string());
    loader->enqueue((dir / "missing.txt").string());
    loader->enqueue(dir.write("c.txt", "c").string());
    int completed = 0;
    std::vector<std::string> failed;
    loader->load([&] { ++completed; }, nullptr,
                 [&](const plat::BulkLoader::ItemError& error) {
                     failed.push_back(error.url);
                     loader.reset(); // a caller may drop the loader from inside its callback
                 });
    ASSERT_TRUE(clock.until([&] { return !failed.empty(); }));
    // Time enough for c.txt to load and completion to be reported, had the failure not ended the
    // load.
    clock.frames(10);
    EXPECT_EQ(failed, (std::vector<std::string>{(dir / "missing.txt").string()}));
    EXPECT_EQ(completed, 0);
}
