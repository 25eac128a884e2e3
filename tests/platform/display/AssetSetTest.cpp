// The asset set: naming rules, a progress that always ends at 1, pairing of atlas and font XMLs
// with their textures, failed files left out, and purge.
#include "platform/display/AssetSet.h"
#include "platform/io/ImageCodec.h"

#include "platform/io/LocalHttpServer.h"

#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace plat;

namespace {

// Gives all four bytes of each pixel the value 200, so a 2 by 2 picture has 16 bytes before
// encoding. The cast comes first so that the product is computed in std::size_t, not in int.
std::string png(int w, int h)
{
    RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
    auto bytes = ImageCodec::encodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// Records the progress ratios of one load and turns frames until the last of them is 1. The
// callback keeps a pointer to this object, which therefore has to outlive the load.
struct Load
{
    std::vector<double> ratios;
    void run(AssetSet& set, testing_support::TestClock& clock)
    {
        set.loadQueue([this](double r) { ratios.push_back(r); });
        EXPECT_TRUE(ratios.empty()) << "called back inside loadQueue";
        // Comparing with exactly 1.0 is sound because the end of a load is reported as 1 itself,
        // not as a rounded sum. The limit of 10 stops a load that never ends from hanging the
        // test.
        EXPECT_TRUE(clock.until([this] { return !ratios.empty() && ratios.back() == 1.0; }, 10));
    }
};

} // namespace

TEST(AssetSetTest, NamesAreBaseNames)
{
    struct Case
    {
        const char* url;
        const char* name;
    };
    // A name is the last path segment, after a slash or a backslash, without its query and with
    // percent escapes decoded. Then a single extension goes: "a.b.png" becomes "a.b", not "a". An
    // address without an extension keeps its whole segment, as "picture" does.
    const Case cases[] = {
        {"assets/textures/common/icongroup.atf", "icongroup"},
        {"assets/sounds/main/Dozov%20Uziz.mp3", "Dozov Uziz"},
        {"a.b.png", "a.b"},
        {"http://host/x/file.jpeg?x=1", "file"},
        {"C:\\pics\\photo.jpg", "photo"},
        {"https://graph.example/123/picture?type=square", "picture"},
        {"archive.tar.gzipped", "archive.tar.gzipped"}, // "gzipped" is too long for an extension
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetSet::getName(c.url), c.name) << c.url;
    }
}

TEST(AssetSetTest, EmptyQueueStillReportsOneOnALaterFrame)
{
    testing_support::TestClock clock;
    AssetSet set;
    Load load;
    load.run(set, clock);
    // Load::run has already checked that nothing was reported inside loadQueue, so this single 1
    // came on a later frame.
    EXPECT_EQ(load.ratios, std::vector<double>{1.0});
    EXPECT_FALSE(set.isLoading());
}

TEST(AssetSetTest, LoadsPairsAndSkipsFailures)
{
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    dir.write("textures/menubtn.png", png(64, 64));
    // The imagePath is what ties the atlas to its picture: "menubtn.png" leads to the texture
    // loaded as "menubtn".
    dir.write("textures/menubtn.xml", R"(<TextureAtlas imagePath="menubtn.png">
        <SubTexture name="btnA" x="0" y="0" width="32" height="32"/>
        <SubTexture name="btnB" x="32" y="0" width="32" height="32"/></TextureAtlas>)");
    dir.write("textures/bg 1.png", png(4, 4));
    dir.write("fonts/Small.png", png(16, 16));
    // The face differs from the file name on purpose. The font must be found as "SmallFont", while
    // its page is looked up through the file "Small.png".
    dir.write("fonts/Small.xml", R"(<font><info face="SmallFont" size="8"/><common lineHeight="8"/>
        <pages><page id="0" file="Small.png"/></pages><chars><char id="65" x="0" y="0" width="8" height="8" xadvance="8"/></chars></font>)");
    // These 14 bytes are not real audio. The set hands sounds out as raw bytes, so loading them
    // succeeds.
    dir.write("sounds/drop.mp3", "ID3 not really");
    dir.write("data/layout.xml", "<layout><row/></layout>");
    // The elements are never closed, so parsing fails and the file counts as failed.
    dir.write("data/broken.xml", "<layout><row>");
    // Without an extension the content ends up as a byte array.
    dir.write("data/picture", "\x01\x02raw");

    AssetSet set;
    // "bg%201.png" has to reach the file "bg 1.png", so the escape is decoded for the path as well
    // as for the name. The last entry has no file at all.
    for (const char* file : {"textures/menubtn.png", "textures/menubtn.xml", "textures/bg%201.png",
                             "fonts/Small.png", "fonts/Small.xml", "sounds/drop.mp3", "data/layout.xml",
                             "data/broken.xml", "data/picture", "data/missing.png"}) {
        set.enqueue((dir.path() / file).string());
    }
    EXPECT_EQ(set.numQueuedAssets(), 10u);
    Load load;
    load.run(set, clock);
    EXPECT_EQ(set.numQueuedAssets(), 0u);
    // The two failures must not hold the progress back or end it early: it never falls, and 1
    // comes exactly once.
    EXPECT_TRUE(std::is_sorted(load.ratios.begin(), load.ratios.end()));
    EXPECT_EQ(std::count(load.ratios.begin(), load.ratios.end(), 1.0), 1);

    auto atlas = set.getTextureAtlas("menubtn");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(set.getTextureNames(), (std::vector<std::string>{"bg 1", "btnA", "btnB"})); // the page went
    EXPECT_EQ(set.getTexture("btnB"), atlas->getTexture("btnB"));
    // The prefix matches btnA and btnB but not "bg 1".
    EXPECT_EQ(set.getTextures("btn").size(), 2u);
    ASSERT_NE(set.getBitmapFont("SmallFont"), nullptr);
    // The font can also be reached without the set, through BitmapFont itself. Purge has to undo
    // that too, as the last line checks.
    EXPECT_EQ(BitmapFont::getFont("SmallFont"), set.getBitmapFont("SmallFont"));
    ASSERT_NE(set.getSound("drop"), nullptr);
    EXPECT_EQ(set.getSound("drop")->bytes.size(), 14u);
    ASSERT_NE(set.getXml("layout"), nullptr);
    EXPECT_STREQ(set.getXml("layout")->document_element().name(), "layout");
    ASSERT_NE(set.getByteArray("picture"), nullptr);
    EXPECT_EQ(set.getXml("broken"), nullptr);
    EXPECT_EQ(set.failedUrls().size(), 2u); // the broken XML and the missing file

    // Holding the page here lets the test ask whether it was disposed after the set has let go of
    // it.
    auto page = atlas->texture();
    set.purge();
    EXPECT_TRUE(page->disposed());
    EXPECT_EQ(set.getTexture("bg 1"), nullptr);
    EXPECT_EQ(BitmapFont::getFont("SmallFont"), nullptr);
}

TEST(AssetSetTest, AtlasWithoutItsTextureMakesNoAtlas)
{
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    dir.write(
        "a.xml",
        R"(<TextureAtlas imagePath="absent.png"><SubTexture name="x" x="0" y="0" width="1" height="1"/></TextureAtlas>)");
    AssetSet set;
    set.enqueue((dir.path() / "a.xml").string());
    Load load;
    load.run(set, clock);
    // The XML itself is valid. Without its page, though, neither the atlas nor its region "x" may
    // appear.
    EXPECT_EQ(set.getTextureAtlas("absent"), nullptr);
    EXPECT_EQ(set.getTexture("x"), nullptr);
}

TEST(AssetSetTest, PurgeDuringALoadAbandonsIt)
{
    testing_support::TestClock clock;
    testing_support::TempDir dir;
    dir.write("a.png", png(2, 2));
    AssetSet set;
    set.enqueue((dir.path() / "a.png").string());
    bool called = false;
    // No frame has been turned yet, so the load is still pending when the second loadQueue is
    // refused and when purge is called.
    set.loadQueue([&](double) { called = true; });
    EXPECT_THROW(set.loadQueue(nullptr), std::logic_error);
    set.purge();
    // A few frames give the abandoned load the chance to report late, which it must not do.
    clock.frames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(set.getTexture("a"), nullptr);
}

TEST(AssetSetTest, UsesItsOwnLoaderForUrls)
{
    struct FakeHttp : UrlLoader
    {
        std::vector<std::string> asked;
        void load(const std::string& url, Callback done) override
        {
            asked.push_back(url);
            // The failure is delivered from the frame clock because answering inside load could
            // call back within loadQueue, which Load::run forbids. The callback is captured by
            // value since load has returned by the time it runs.
            plat::FrameClock::main().delayCall([done] { done({false, {}, "offline"}); }, 0.0);
        }
    };
    testing_support::TestClock clock;
    auto http = std::make_shared<FakeHttp>();
    AssetSet set;
    set.setUrlLoader(http);
    set.enqueue("https://assets.example/1.0/a.png");
    Load load;
    load.run(set, clock);
    EXPECT_EQ(http->asked, std::vector<std::string>{"https://assets.example/1.0/a.png"});
    // The load still ran to 1, so a refused address ends up in the failed list instead of stalling
    // the queue.
    EXPECT_EQ(set.failedUrls().size(), 1u);
}

TEST(AssetSetTest, InRawModePicturesStayBytesUnderTheirNames)
{
    testing_support::TempDir dir;
    dir.write("face.png", png(8, 8));
    dir.write("a.xml", "<TextureAtlas imagePath=\"a.png\"/>");
    AssetSet set;
    set.setPictureMode(AssetSet::PictureMode::Raw);
    set.enqueue((dir.path() / "face.png").string());
    set.enqueue((dir.path() / "a.xml").string());
    Load load;
    testing_support::TestClock clock;
    load.run(set, clock);
    EXPECT_FALSE(set.getTexture("face"));
    // The picture is kept in its encoded form, which the PNG check on the bytes confirms.
    ASSERT_TRUE(set.getByteArray("face"));
    EXPECT_TRUE(ImageCodec::isPng(*set.getByteArray("face")));
    EXPECT_TRUE(set.getXml("a")) << "everything else loads as before";
}

TEST(AssetSetTest, LoadsHttpUrlsThroughThePlatformClient)
{
    testing_support::TestClock clock;
    io_test::LocalHttpServer server;
    server.routes().set_keep_alive_max_count(1); // no idle connection holds up the server's stop
    std::string picture = png(8, 4);
    server.routes().Get("/1.0/icons.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/png");
    });
    server.routes().Get("/1.0/icons.xml", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            R"(<TextureAtlas imagePath="icons.png"><SubTexture name="icon_gold" x="0" y="0" width="4" height="4"/></TextureAtlas>)",
            "text/xml");
    });
    server.start();
    AssetSet set;
    set.enqueue(server.url("/1.0/icons.png"));
    set.enqueue(server.url("/1.0/icons.xml"));
    // No route serves this path, so the request fails and should be the only one listed as failed.
    set.enqueue(server.url("/1.0/missing.png"));
    bool done = false;
    set.loadQueue([&](double ratio) { done = ratio == 1.0; });
    // The client and the clock are driven together, because the answers come from the one and the
    // progress reports from the other.
    EXPECT_TRUE(io_test::pumpUntil(plat::HttpClient::instance(), clock, [&] { return done; }));
    ASSERT_NE(set.getTexture("icon_gold"), nullptr);
    // The region is 4 wide and its page 8, so this is the icon and not the whole picture.
    EXPECT_DOUBLE_EQ(set.getTexture("icon_gold")->width(), 4);
    EXPECT_EQ(set.failedUrls(), std::vector<std::string>{server.url("/1.0/missing.png")});
}
