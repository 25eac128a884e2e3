/*
 * Runs the bulk loader on files in a temporary folder and on URLs of a local HTTP server, and
 * checks the results, errors and progress it reports. The fixture's listeners collect the events
 * in shared members, while the tests move the load along by stepping the clock or pumping the
 * client until a condition holds. COMPLETE must never arrive inside start, so each test starts
 * first and steps afterwards. Some server routes hold back their answer until the test releases
 * them, which keeps a load half done for as long as needed. The image decoder and the application
 * directory are shared by the whole process, so they are set before each fixture test and reset
 * after it.
 */
#include "platform/io/BulkLoader.h"
#include "platform/io/Files.h"

#include "LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

using io_test::LocalHttpServer;
using io_test::pumpUntil;
using plat::BulkLoader;
using plat::Event;
using testing_support::TempDir;
using testing_support::TestClock;

namespace {

// What the display layer's decoder would give: here only the size of the file.
struct FakePicture
{
    std::size_t bytes;
};

// Members are destroyed in reverse order of declaration, so the loader goes before the client it
// points to, and the client before the server.
class BulkLoaderTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir temp{"tessaroc-bulk"};
    LocalHttpServer server;
    plat::HttpClient client;
    BulkLoader loader{"AssetLoader-1", &client};

    std::vector<double> progress;
    std::vector<BulkLoader::ItemError> errors;
    // Counts the COMPLETE events of the fixture's loader, so that a second one is noticed as well
    // as a missing one.
    int completions = 0;

    void SetUp() override
    {
        // Relative names such as "assets/lang/en.txt" are looked up under the temporary folder
        // from here on.
        plat::Files::instance().setApplicationDirectory(temp.path());
        temp.write("assets/lang/en.txt", "loading2=Loading {0}");
        temp.write("assets/textures/atlas.xml", R"(<TextureAtlas imagePath="atlas.png"/>)");
        // The element is never closed, so this file can be read but does not parse.
        temp.write("assets/broken.xml", "<TextureAtlas>");
        // The body repeats the path after /v5/, so each URL has its own predictable content:
        // /v5/textures/icon.png answers "PNGDATA:textures/icon.png".
        server.routes().Get(R"(/v5/(.*))", [](const httplib::Request& req, httplib::Response& res) {
            if (req.matches[1] == "missing.png") {
                res.status = 404;
                return;
            }
            res.set_content("PNGDATA:" + std::string(req.matches[1]), "application/octet-stream");
        });
        // Half of a 4000-byte file at once, the rest once the test releases it.
        server.routes().Get("/half.bin", [this](const httplib::Request&, httplib::Response& res) {
            // The full length of 4000 is announced at once, which lets the loader work out a
            // fraction while the body is incomplete. The provider is called first with offset 0
            // and then with 2000, where it blocks until the release.
            res.set_content_provider(4000, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= 2000) {
                                             server.waitForRelease();
                                         }
                                         sink.write(std::string(2000, 'h').data(), 2000);
                                         return true;
                                     });
        });
        server.start();
        BulkLoader::setImageDecoder([](const std::vector<std::uint8_t>& bytes) -> std::any {
            // The length is tested first, because begin() + 8 would run past the end of a shorter
            // file. An empty result tells the loader that the bytes are no picture.
            if (bytes.size() < 8 || std::string(bytes.begin(), bytes.begin() + 8) != "PNGDATA:") {
                return {};
            }
            return FakePicture{bytes.size()};
        });
        loader.addEventListener(BulkLoader::PROGRESS,
                                [this](Event& e) { progress.push_back(e.dataAs<double>()); });
        loader.addEventListener(BulkLoader::ERROR,
                                [this](Event& e) { errors.push_back(e.dataAs<BulkLoader::ItemError>()); });
        loader.addEventListener(Event::COMPLETE, [this](Event&) { ++completions; });
    }
    void TearDown() override
    {
        // The decoder is static and would otherwise stay in place for tests that run later.
        BulkLoader::setImageDecoder({});
        plat::Files::instance().useDefaultDirectories();
    }

    // Waits for the first COMPLETE only. The count is not reset, so a second load in the same test
    // would not be waited for. The result is false when the wait ends without one, so callers
    // assert it.
    bool runToCompletion()
    {
        return pumpUntil(client, clock, [this] { return completions > 0; });
    }
};

} // namespace

TEST_F(BulkLoaderTest, LoadsLocalFilesAndUrlsAndReportsEachFailure)
{
    // The queue mixes a path relative to the application directory, an absolute path and URLs, and
    // two of the items are bound to fail.
    loader.add("assets/lang/en.txt");
    loader.add(temp.path().string() + "/assets/textures/atlas.xml");
    loader.add(server.url("/v5/textures/icon.png"));
    loader.add(server.url("/v5/textures/icon.atf"), BulkLoader::Kind::Bytes);
    loader.add(server.url("/v5/missing.png"));
    loader.add("assets/none.png");
    loader.add("assets/lang/en.txt"); // queued once only
    // Seven calls but six items, as the repeated name is not queued again.
    EXPECT_EQ(loader.itemCount(), 6u);
    loader.start();
    // Local files could be ready at once, yet listeners must not be called from within start.
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(runToCompletion());
    // Extra frames give a mistaken second COMPLETE the chance to show up before the count is
    // checked.
    clock.frames(3);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loader.getText("assets/lang/en.txt"), "loading2=Loading {0}");
    // Results are looked up by the same string that was passed to add, here the absolute path.
    const pugi::xml_document* xml = loader.getXml(temp.path().string() + "/assets/textures/atlas.xml");
    ASSERT_TRUE(xml);
    EXPECT_STREQ(xml->document_element().attribute("imagePath").value(), "atlas.png");
    const FakePicture* picture = loader.getImage<FakePicture>(server.url("/v5/textures/icon.png"));
    ASSERT_TRUE(picture);
    // The decoder saw the whole body, prefix included: 8 + 17 = 25 bytes.
    EXPECT_EQ(picture->bytes, std::string("PNGDATA:textures/icon.png").size());
    const std::vector<std::uint8_t>* atf = loader.getBytes(server.url("/v5/textures/icon.atf"));
    ASSERT_TRUE(atf);
    EXPECT_EQ(std::string(atf->begin(), atf->end()), "PNGDATA:textures/icon.atf");
    EXPECT_FALSE(loader.getXml("assets/lang/en.txt")) << "a text item is no XML";

    ASSERT_EQ(errors.size(), 2u);
    // Failures are listed in the order the items were queued. The order of the ERROR events is not
    // checked, since a download and a local file may fail at different times.
    EXPECT_EQ(loader.failedItems(),
              (std::vector<std::string>{server.url("/v5/missing.png"), "assets/none.png"}));
    for (const auto& error : errors) {
        EXPECT_NE(error.message.find(error.url), std::string::npos) << error.message;
        EXPECT_FALSE(loader.getBytes(error.url));
    }
    ASSERT_FALSE(progress.empty());
    // Progress may repeat a value but never go back. It ends at 1.0 although two items failed, so
    // a failed item counts as dealt with.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(loader.finished());
}

TEST_F(BulkLoaderTest, ProgressIsWeightedAndAnEmptyQueueStillCompletes)
{
    // The weights add up to 3 + 1 + 2 = 6, and each item's share of the progress is its weight
    // divided by that sum.
    loader.add("assets/lang/en.txt", BulkLoader::Kind::Auto, 3.0);
    loader.add(server.url("/hold"), BulkLoader::Kind::Text, 1.0);
    loader.add(server.url("/half.bin"), BulkLoader::Kind::Bytes, 2.0);
    loader.start();
    // 3 of 6 from the local file, 1 of 6 from half of the partial download, nothing yet from /hold.
    ASSERT_TRUE(pumpUntil(client, clock, [&] { return !progress.empty() && progress.back() == 4.0 / 6.0; }))
        << (progress.empty() ? -1.0 : progress.back());
    EXPECT_EQ(completions, 0);
    // Lets both waiting answers finish, the one for /hold and the second half of half.bin.
    server.release();
    ASSERT_TRUE(runToCompletion());
    EXPECT_EQ(loader.getText(server.url("/hold")), "held");
    EXPECT_EQ(loader.getBytes(server.url("/half.bin"))->size(), 4000u);

    // A second loader with its own counter, because the fixture's listeners are attached to the
    // other one.
    BulkLoader empty("empty", &client);
    int emptyCompletions = 0;
    empty.addEventListener(Event::COMPLETE, [&](Event&) { ++emptyCompletions; });
    empty.start();
    EXPECT_EQ(emptyCompletions, 0) << "never inside start";
    clock.frames(1);
    EXPECT_EQ(emptyCompletions, 1);
    // With nothing queued there is no weight to divide by, and the progress has to read as done.
    EXPECT_DOUBLE_EQ(empty.progress(), 1.0);
}

TEST_F(BulkLoaderTest, DroppingTheQueueOnTheFirstErrorEndsTheLoad)
{
    // This download is still waiting on the server when the missing file below fails, so there is
    // a running transfer to stop.
    loader.add(server.url("/hold"));
    loader.add("assets/none.txt");
    loader.add("assets/lang/en.txt");
    // Empties the queue from inside the loader's own event, while it is still working through its
    // items. The fixture's listener also records the error, and the size check below shows that no
    // other follows.
    loader.addEventListener(BulkLoader::ERROR, [this](Event&) { loader.removeAll(); });
    loader.start();
    clock.frames(5);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(loader.itemCount(), 0u);
    EXPECT_EQ(client.pending(), 0u) << "the transfer still running is stopped";
    // The answer becomes available only after the queue was dropped. It must not bring the load
    // back to life or cause a COMPLETE.
    server.release();
    clock.frames(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(BulkLoaderTest, AListenerMayDestroyTheLoaderOnItsFirstError)
{
    auto owned = std::make_unique<BulkLoader>("AssetLoader-2", &client);
    owned->add("assets/none.txt");
    // A second missing file would raise a second error if the loader carried on after its
    // destruction.
    owned->add("assets/also-none.txt");
    int heard = 0;
    owned->addEventListener(BulkLoader::ERROR, [&](Event&) {
        ++heard;
        // Destroys the loader while it is still sending this event. The counter is raised before,
        // so the listener uses nothing of its own afterwards.
        owned.reset();
    });
    owned->start();
    clock.frames(3); // under the sanitizers a touch of the freed loader fails here
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(owned);
}

TEST_F(BulkLoaderTest, ContentThatDoesNotParseIsAnItemError)
{
    loader.add("assets/broken.xml");
    // The explicit kind overrides the .txt extension. The content starts with "loading2" and not
    // the expected prefix, so the decoder returns an empty result.
    loader.add("assets/lang/en.txt", BulkLoader::Kind::Image); // not a picture
    loader.start();
    ASSERT_TRUE(runToCompletion());
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 matches only at the start. The parser's own explanation follows the
    // colon and is left open.
    EXPECT_EQ(errors[0].message.rfind("BulkLoader :: XML does not parse >> assets/broken.xml: ", 0), 0u)
        << errors[0].message;
    EXPECT_EQ(errors[1].message, "BulkLoader :: image does not decode >> assets/lang/en.txt");

    // Without a decoder an image keeps its bytes for whoever decodes later.
    BulkLoader::setImageDecoder({});
    BulkLoader raw("raw", &client);
    raw.add("assets/lang/en.txt", BulkLoader::Kind::Image);
    raw.start();
    clock.frames(2);
    EXPECT_TRUE(raw.getBytes("assets/lang/en.txt"));
    // The bytes are there but no decoded picture is, so the missing decoder is not treated as an
    // error.
    EXPECT_FALSE(raw.getImageData("assets/lang/en.txt"));
}

TEST(BulkLoaderKindTest, KindFollowsTheExtensionBeforeAnyQuery)
{
    using K = BulkLoader::Kind;
    // The extension is matched without regard to case, and a query or fragment after it is
    // ignored. Unlisted extensions fall back to Bytes, as does "folder.v2/file", where the dot
    // belongs to the folder and the file has no extension.
    const std::pair<const char*, K> cases[] = {
        {"a/b.PNG", K::Image},          {"https://h/x.jpg?v=2", K::Image}, {"x.jpeg", K::Image},
        {"assets/t/atlas.xml", K::Xml}, {"lang/en.txt", K::Text},          {"data.json#top", K::Text},
        {"textures/a.atf", K::Bytes},   {"sounds/drop.mp3", K::Bytes},     {"folder.v2/file", K::Bytes},
    };
    for (const auto& [url, kind] : cases) {
        EXPECT_EQ(BulkLoader::kindFor(url), kind) << url;
    }
}
