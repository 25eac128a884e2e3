/*
 * Runs AssetCore against in-memory row storage, a recording package loader and a recording stage,
 * with time moved by a test clock. A typical test fills storage or the package, requests a group
 * by key or a scene by name, steps the clock until the callback has run, then checks the group's
 * contents and which paths were asked of which source. AssetCore, the game hub and Config are
 * process-wide state, so the fixture rebuilds them before each test and takes them down
 * afterwards. Several tests depend on the exact frame of a callback, so adding or removing a clock
 * step can change what they prove.
 */
#include "controller/AssetCore.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/QuestManager.h"
#include "data/Config.h"
#include "loader/AssetLoader.h"
#include "platform/display/AssetSet.h"
#include "platform/movie/MovieContainer.h"
#include "support/AssetRowStorage.h"
#include "support/LogCapture.h"
#include "support/RecordingStage.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

using vk::controller::AssetCore;
using vk::controller::GameManager;
using vk::data::Config;
using Rows = testing_support::AssetRowStorage;
using Set = std::shared_ptr<plat::AssetSet>;

namespace {

using OverlayStage = testing_support::RecordingStage;

} // namespace

class AssetCoreTest : public ::testing::Test
{
protected:
    // Requests that finish on a later frame make no progress here until a test steps this clock
    // with frames, run or until.
    testing_support::TestClock clock;
    OverlayStage stage;
    // Answers for files under /pkg/ and for full web addresses. Its urls list keeps the requested
    // paths in order, including those it has no file for.
    std::shared_ptr<testing_support::PackageLoader> package =
        std::make_shared<testing_support::PackageLoader>();
    // Non-owning view of the storage handed to GameManager in SetUp. It dangles once TearDown
    // resets storageManager.
    Rows* storage = nullptr;
    AssetCore* core = nullptr;

    void SetUp() override
    {
        // Drops any hub left behind earlier, so that createInstance starts from a fresh one.
        GameManager::destroyInstance();
        GameManager& hub = GameManager::createInstance();
        hub.gameStage = &stage;
        auto rows = std::make_unique<Rows>();
        // The raw pointer has to be taken before the move below, which leaves rows null.
        storage = rows.get();
        GameManager::storageManager = std::move(rows);
        // Gives the loading text its pattern: with 100% put in for {0} it reads "Loading 100%",
        // the string the scene test waits for.
        GameManager::languageManager().parse("loading2|Loading {0}\n");
        Config::STATIC_SERVER = "/pkg/";
        Config::ASSET_SERVER = "https://cdn.test/";
        Config::ASSET_VERSION = "7";
        Config::VERSION_SUFFIX = "";
        core = &AssetCore::i();
        core->setUrlLoader(package);
    }
    void TearDown() override
    {
        // AssetCore goes first, while the hub, the stage and the row storage it works with still
        // exist.
        AssetCore::destroyInstance();
        vk::loader::AssetLoader::reset();
        GameManager::languageManager().reset();
        GameManager::destroyInstance();
        GameManager::storageManager.reset();
        // The web scene test switches the game type and SetUp does not set it, so it is put back
        // here for the tests that follow.
        Config::GAME_TYPE = Config::GAME_MOBILE;
    }

    // Caches a picture and its atlas description under folder + name.
    void cacheAtlas(const std::string& folder, const std::string& name)
    {
        // Rows are keyed by the full path, so folder must end in a slash: "assets/ui/" and "panel"
        // give "assets/ui/panel.atf" and "assets/ui/panel.xml".
        storage->rows[folder + name + ".atf"] = Rows::atfRow(folder + name + ".atf");
        storage->rows[folder + name + ".xml"] = Rows::xmlRow(folder + name + ".xml", Rows::atlasXml(name));
    }
};

TEST_F(AssetCoreTest, NamesAndLoadablePaths)
{
    // Only the last extension is cut, so "a.b.png" keeps "a.b". Percent escapes are decoded, a
    // query after the extension is dropped, and a backslash separates folders just as a slash
    // does.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"assets/textures/common/icongroup.atf", "icongroup"},
        {"assets/sounds/main/Dozov Uziz.mp3", "Dozov Uziz"},
        {"https://news.test/a/Dozov%20Uziz.mp3", "Dozov Uziz"},
        {"a.b.png", "a.b"},
        {"file.jpeg?x=1", "file"},
        {"C:\\pics\\logo.png", "logo"},
    };
    for (const auto& [path, name] : names) {
        EXPECT_EQ(AssetCore::getName(path), name) << path;
    }
    // In turn: no extension, an extension of five letters, nothing before the dot, and a slash
    // after the extension. Each must throw rather than return a partial name.
    for (const std::string bad : {"assets/textures/noext", "photo.jpegx", ".png", "dir.png/"}) {
        try {
            AssetCore::getName(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Could not extract name from String '" + bad + "'");
        }
    }

    // Six entries give five paths, because the empty one is dropped. Only relative paths get the
    // prefix; those with a scheme or a leading slash pass through unchanged.
    EXPECT_EQ(AssetCore::resolveLoadingItems({"a/b.png", "", "https://x.test/c.jpg", "file:///d.png", "e.xml",
                                              "/cache/1.0/UIMainX.png"}),
              (std::vector<std::string>{"/pkg/a/b.png", "https://x.test/c.jpg", "file:///d.png", "/pkg/e.xml",
                                        "/cache/1.0/UIMainX.png"}))
        << "a file of the cache folder is loaded from its own path";
    // A second argument replaces the configured prefix for this call.
    EXPECT_EQ(AssetCore::resolveLoadingItems({"a.png"}, std::string("/root/")),
              std::vector<std::string>{"/root/a.png"});
}

TEST_F(AssetCoreTest, GroupsTakeTheDatabaseFirstAndThePackageForTheRest)
{
    testing_support::LogCapture log;
    cacheAtlas("assets/ui/", "panel");
    // An atlas whose description is cached but whose picture is not.
    storage->rows["assets/ui/orphan.xml"] = Rows::xmlRow("assets/ui/orphan.xml", Rows::atlasXml("orphan"));
    package->addPicture("/pkg/assets/ui/orphan.png");
    // A damaged row counts as not cached: the package copy is taken.
    storage->rows["assets/ui/broken.png"] = Rows::Row{"assets/ui/broken.png", "png", "2", {1, 2, 3}, 4, 4};
    package->addPicture("/pkg/assets/ui/broken.png");
    package->add("/pkg/assets/sounds/hit.mp3", "ID3 tone");
    package->addPicture("https://news.test/pic.png");

    // Doubles as the completion flag: it stays null until the callback delivers the group.
    Set got;
    // Of these eight paths, three are served from rows (both panel files and orphan.xml). The
    // other five go to the package in list order, broken.png among them although it has a row.
    core->getAssets("ui",
                    {"assets/ui/panel.atf", "assets/ui/panel.xml", "assets/ui/orphan.xml",
                     "assets/ui/orphan.png", "assets/ui/broken.png", "assets/sounds/hit.mp3",
                     "https://news.test/pic.png", "assets/ui/missing.png"},
                    [&](const Set& group) { got = group; });
    EXPECT_TRUE(core->isLoading("ui"));
    ASSERT_TRUE(clock.until([&] { return got != nullptr; }));

    EXPECT_EQ(package->urls,
              (std::vector<std::string>{"/pkg/assets/ui/orphan.png", "/pkg/assets/ui/broken.png",
                                        "/pkg/assets/sounds/hit.mp3", "https://news.test/pic.png",
                                        "/pkg/assets/ui/missing.png"}))
        << "cached paths are never queued";
    // The cached pair becomes one atlas. The picture is reached through its regions, such as
    // panel_a, and not under its own name.
    EXPECT_TRUE(got->getTextureAtlas("panel"));
    EXPECT_FALSE(got->getTexture("panel")) << "the atlas holds its picture";
    EXPECT_TRUE(got->getTexture("panel_a"));
    // Cached descriptions are matched with cached pictures only. The orphan picture arrives later
    // from the package and so ends up as a plain texture.
    EXPECT_FALSE(got->getTextureAtlas("orphan")) << "the cached description found no cached picture";
    EXPECT_TRUE(got->getTexture("orphan"));
    EXPECT_TRUE(got->getTexture("broken"));
    EXPECT_TRUE(got->getSound("hit"));
    EXPECT_TRUE(got->getTexture("pic"));
    EXPECT_FALSE(got->getTexture("missing")) << "a file found nowhere is left out";
    EXPECT_EQ(core->getGroup("ui"), got);
    EXPECT_FALSE(core->isLoading("ui"));
    EXPECT_TRUE(log.contains("createAssetFromCache :: cached file unreadable >> assets/ui/broken.png"));
    // Only missing.png counts as left out. The damaged row logs its own message and is then
    // replaced by the package copy.
    EXPECT_EQ(log.count("file not loaded, left out >> "), 1u);
    EXPECT_TRUE(log.contains("getAssets :: file not loaded, left out >> /pkg/assets/ui/missing.png"));
}

TEST_F(AssetCoreTest, OneLoadIsSharedByEveryRequesterOfAKey)
{
    package->addPicture("/pkg/a.png");
    std::vector<std::string> calls;
    // The inner lambda copies who, because the argument is a temporary that is gone by the time
    // the callback runs. The calls list is captured by reference and must outlive the requests.
    auto note = [&](const std::string& who) { return [&calls, who](const Set&) { calls.push_back(who); }; };
    core->getAssets("k", {"a.png"}, note("first"));
    core->getAssets("k", {"other.png"}, note("joined1"));
    core->loadAssets("k", {}, note("joined2"));
    ASSERT_TRUE(clock.until([&] { return calls.size() == 3; }));
    // Those who joined are served in the order they joined, and the requester that started the
    // load comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"joined1", "joined2", "first"}));
    EXPECT_EQ(package->urls, std::vector<std::string>{"/pkg/a.png"}) << "joiners' lists are not read";

    // A finished group asked for twice in one frame: both are served once, on a later frame.
    calls.clear();
    core->getAssets("k", {}, note("again1"));
    core->getAssets("k", {}, note("again2"));
    EXPECT_TRUE(calls.empty());
    // Three frames leave room for a wrongly repeated call to show up in the list.
    clock.frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"again1", "again2"}));
    EXPECT_EQ(package->urls.size(), 1u);

    // An absent key with no files completes empty, on a later frame.
    Set empty;
    // The callback still receives a real set with nothing in it, not a null one, so callers can
    // query it without a check.
    core->getAssets("nothing", {}, [&](const Set& group) { empty = group; });
    EXPECT_FALSE(empty);
    ASSERT_TRUE(clock.until([&] { return empty != nullptr; }));
    EXPECT_TRUE(empty->getTextureNames().empty());
}

TEST_F(AssetCoreTest, ServerGroupsDownloadTheMissesOnceAndNeverReadThePackage)
{
    // g1 is stored locally, the next rows exist only on the server, and lost.atf exists in neither
    // place. That separates a cache hit, a download and a file that cannot be found.
    cacheAtlas("assets/guardian/", "g1");
    storage->server["assets/guardian/g2.atf"] = Rows::atfRow("assets/guardian/g2.atf");
    storage->server["assets/guardian/g2.xml"] = Rows::xmlRow("assets/guardian/g2.xml", Rows::atlasXml("g2"));
    storage->server["https://news.test/n.png"] = Rows::pngRow("https://news.test/n.png", 2, 3);
    // Unknown descriptions from the server are logged and skipped, not thrown.
    storage->server["assets/guardian/odd.xml"] = Rows::xmlRow("assets/guardian/odd.xml", "<Font/>");
    testing_support::LogCapture log;
    const std::vector<std::string> files = {"assets/guardian/g1.atf",  "assets/guardian/g1.xml",
                                            "assets/guardian/g2.atf",  "assets/guardian/g2.xml",
                                            "https://news.test/n.png", "assets/guardian/odd.xml",
                                            "assets/guardian/lost.atf"};
    Set got;
    core->loadAssets("guardians", files, [&](const Set& group) { got = group; });
    ASSERT_TRUE(clock.until([&] { return got != nullptr; }));

    // The seven files minus the two cached for g1 leave five, sent as a single request in list
    // order. A full web address travels in the same batch as the relative paths.
    ASSERT_EQ(storage->downloads.size(), 1u);
    EXPECT_EQ(storage->downloads[0].server, "https://cdn.test/7/");
    EXPECT_EQ(storage->downloads[0].files,
              (std::vector<std::string>{"assets/guardian/g2.atf", "assets/guardian/g2.xml",
                                        "https://news.test/n.png", "assets/guardian/odd.xml",
                                        "assets/guardian/lost.atf"}));
    EXPECT_TRUE(package->urls.empty());
    EXPECT_TRUE(got->getTextureAtlas("g1"));
    EXPECT_TRUE(got->getTextureAtlas("g2"));
    ASSERT_TRUE(got->getTexture("n"));
    EXPECT_EQ(got->getTexture("n")->width(), 2);
    EXPECT_FALSE(got->getTexture("lost"));
    // This is milder than for a description already in the cache, where the same problem is thrown
    // out of getAssets.
    EXPECT_TRUE(log.contains("loadAssetFromCache.processXmls XML contents not recognized: Font"));

    // Once destroyed, the key asks the server again for what it still lacks.
    core->destroyAsset("guardians");
    EXPECT_FALSE(core->getGroup("guardians"));
    // Without this reset the wait below would succeed at once on the first group.
    got = nullptr;
    core->loadAssets("guardians", files, [&](const Set& group) { got = group; });
    ASSERT_TRUE(clock.until([&] { return got != nullptr; }));
    ASSERT_EQ(storage->downloads.size(), 2u);
    // The g2 files and n.png are not requested again. Destroying a group frees the loaded set but
    // leaves the stored rows in place.
    EXPECT_EQ(storage->downloads[1].files, (std::vector<std::string>{"assets/guardian/lost.atf"}))
        << "the odd description was not stored as a row by the stand-in server either";
}

TEST_F(AssetCoreTest, AFullyCachedServerGroupStillAnswersOnALaterFrame)
{
    cacheAtlas("assets/icons/", "i1");
    Set got;
    core->loadAssets("icons", {"assets/icons/i1.atf", "assets/icons/i1.xml"},
                     [&](const Set& group) { got = group; });
    EXPECT_FALSE(got) << "never inside the request";
    // One frame is enough, as there is nothing to download.
    clock.frames(1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->getTextureAtlas("i1"));
    EXPECT_TRUE(storage->downloads.empty());
}

TEST_F(AssetCoreTest, AnUnknownCachedDescriptionIsThrownAndLeavesTheKeyFree)
{
    storage->rows["assets/x/font.xml"] = Rows::xmlRow("assets/x/font.xml", "<font/>");
    // A complete, valid atlas in the same list, so the error can come only from font.xml.
    cacheAtlas("assets/x/", "ok");
    const std::vector<std::string> files = {"assets/x/font.xml", "assets/x/ok.atf", "assets/x/ok.xml"};
    try {
        core->getAssets("x", files, [](const Set&) {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "XML contents not recognized: font");
    }
    // If the key stayed marked as loading after the throw, later requests would join it and wait
    // for ever.
    EXPECT_FALSE(core->isLoading("x")) << "nobody can join a group that will never finish";
    // CutScene has an empty list of its own, so the error comes from the extra files passed in. It
    // reaches the caller of preloadScene in the same way.
    EXPECT_THROW(core->preloadScene("CutScene", {}, false, files), std::runtime_error);
}

TEST_F(AssetCoreTest, AGroupLoadingThroughASceneChangeNeverCallsTheClosedScene)
{
    package->addPicture("/pkg/slow.png");
    package->addPicture("/pkg/done.png");
    // Stands for a requester that lives longer than the scene. It must stay alive until the slow
    // group finishes, or its callback would be dropped too.
    plat::Owner longLived;
    int sceneCalls = 0;
    int ownerCalls = 0;
    core->getAssets("done", {"done.png"}, [](const Set&) {});
    // Lets the done group finish before the scene change, so that one finished and one loading
    // group are there to compare.
    clock.frames(2);
    ASSERT_TRUE(core->getGroup("done"));

    // Without an owner token the callback belongs to the current scene. It is dropped when the
    // scene changes, though the load itself goes on.
    core->getAssets("slow", {"slow.png"}, [&](const Set&) { ++sceneCalls; });
    core->getAssets(
        "slow", {}, [&](const Set&) { ++ownerCalls; }, longLived.token());
    int preloads = 0;
    core->preloadScene("AccountLink", [&](const Set& set) {
        ++preloads;
        // A scene without a list hands its callback a null set, unlike an empty group, which is a
        // real set.
        EXPECT_FALSE(set);
    });
    EXPECT_EQ(preloads, 1) << "a scene without a list is called back at once";
    EXPECT_FALSE(core->getGroup("done")) << "finished groups go with the scene";
    EXPECT_TRUE(core->isLoading("slow")) << "a loading group is left alone";

    clock.frames(3);
    EXPECT_EQ(sceneCalls, 0);
    EXPECT_EQ(ownerCalls, 1) << "a requester with its own owner is still served";
    EXPECT_TRUE(core->getGroup("slow")) << "the group outlives the scene change";

    // A preload overtaken by the next one never calls back either.
    int firstPreload = 0;
    core->preloadScene(
        "LandingScene", [&](const Set&) { ++firstPreload; }, false);
    // Two frames stop well short of the half-second wait before a scene callback, so the first
    // preload is still pending when the next one starts. The full second run afterwards would be
    // long enough for it to fire.
    clock.frames(2);
    core->preloadScene(
        "CutScene", [](const Set&) {}, false);
    clock.run(1.0);
    EXPECT_EQ(firstPreload, 0);
}

TEST_F(AssetCoreTest, WebScenesKeepTheGroups)
{
    Config::GAME_TYPE = Config::GAME_WEB;
    testing_support::LogCapture log;
    // An empty list still creates a finished group, which is enough to see whether the scene
    // change removes it.
    core->getAssets("kept", {}, [](const Set&) {});
    clock.frames(2);
    core->preloadScene("AccountLink", {});
    EXPECT_TRUE(core->getGroup("kept"));
    EXPECT_TRUE(log.contains("give up to destroy assets in web version"));
}

TEST_F(AssetCoreTest, DestroyingAGroupServesItsWaitersEmpty)
{
    package->addPicture("/pkg/a.png");
    core->getAssets("g", {"a.png"}, [](const Set&) {});
    clock.frames(2);
    ASSERT_TRUE(core->getGroup("g"));

    std::vector<bool> served;
    for (int n = 0; n < 2; ++n) {
        // The group is finished but its callbacks wait for a later frame, so both requests are
        // still pending when destroyAsset runs. The callback uses the set without a check, so it
        // must get an empty set and not null.
        core->getAssets("g", {},
                        [&](const Set& group) { served.push_back(group->getTexture("a") != nullptr); });
    }
    core->destroyAsset("g");
    EXPECT_EQ(served, (std::vector<bool>{false, false})) << "called back at once, with nothing in the set";
    // Steps past the frame on which the two requests would normally have been answered.
    clock.frames(3);
    EXPECT_EQ(served.size(), 2u) << "and never again";
    EXPECT_FALSE(core->getGroup("g"));

    // A group that is loading is not touched.
    int loaded = 0;
    core->getAssets("g", {"a.png"}, [&](const Set& group) { loaded += group->getTexture("a") ? 1 : 0; });
    // The request above has just started a load, so this call must change nothing and the picture
    // still has to arrive.
    core->destroyAsset("g");
    EXPECT_TRUE(core->isLoading("g"));
    clock.frames(3);
    EXPECT_EQ(loaded, 1);
    // One request for the first load and one for the reload. The destroyAsset call made during
    // loading did not cause a third.
    EXPECT_EQ(package->urls.size(), 2u) << "a destroyed key loads anew";
}

TEST_F(AssetCoreTest, ScenesLoadTheirListWithTheOverlayAndCallBackHalfASecondLater)
{
    // The scene's pictures are all stored as rows, because a picture without one would be asked of
    // the package and change the expected urls below.
    cacheAtlas("assets/textures/village/", "menubtn");
    storage->rows["assets/textures/background/village.png"] =
        Rows::pngRow("assets/textures/background/village.png", 8, 8);
    storage->rows["assets/textures/background/village.xml"] =
        Rows::xmlRow("assets/textures/background/village.xml", Rows::atlasXml("village"));
    storage->rows["assets/textures/village/menubtn.png"] =
        Rows::atfRow("assets/textures/village/menubtn.png");
    package->add("/pkg/assets/sounds/main/Dozov Uziz.mp3", "ID3 music");
    package->add("/pkg/assets/sounds/battle/drop.mp3", "ID3 drop");
    package->addPicture("/pkg/assets/textures/cut/one.png");

    Set got;
    int calls = 0;
    core->preloadScene("MainScene",
                       [&](const Set& set) {
                           ++calls;
                           got = set;
                       },
                       true, {"assets/textures/cut/one.png"});
    // The empty check guards back() until the first text arrives. Reaching 100% marks the end of
    // loading, not the callback, which is still half a second away.
    ASSERT_TRUE(
        clock.until([&] { return !stage.loading.empty() && stage.loading.back() == "Loading 100%"; }));
    // The extra file passed to preloadScene is requested before the scene's own sounds.
    EXPECT_EQ(package->urls, (std::vector<std::string>{"/pkg/assets/textures/cut/one.png",
                                                       "/pkg/assets/sounds/main/Dozov Uziz.mp3",
                                                       "/pkg/assets/sounds/battle/drop.mp3"}))
        << "every picture was cached; the sounds always come from the package";
    EXPECT_EQ(calls, 0);
    // 0.45 seconds stays under the half-second wait, and a further 0.1 makes 0.55 and passes it.
    clock.run(0.45);
    EXPECT_EQ(calls, 0);
    clock.run(0.1);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got, core->sceneAssets());
    EXPECT_TRUE(got->getTextureAtlas("village"));
    EXPECT_TRUE(got->getSound("Dozov Uziz"));
    EXPECT_TRUE(got->getSound("drop"));
    EXPECT_TRUE(got->getTexture("one"));

    // The next scene frees this set.
    core->preloadScene("AccountLink", {});
    EXPECT_FALSE(core->sceneAssets());
    EXPECT_FALSE(got->getTextureAtlas("village"));
}

TEST_F(AssetCoreTest, SceneListsFollowTheTable)
{
    EXPECT_EQ(core->sceneFiles("LandingScene")->size(), 1u);
    EXPECT_EQ(core->sceneFiles("BattleScene")->size(), 12u);
    // An empty list and no list differ: CutScene has a list with nothing in it, while AccountLink
    // yields null and is called back at once by preloadScene.
    EXPECT_TRUE(core->sceneFiles("CutScene")->empty());
    EXPECT_FALSE(core->sceneFiles("AccountLink"));
    // The result scenes take the quest runner's background; without a runner, the first one.
    vk::controller::QuestManager::destroyInstance();
    // The background is the first entry of a result scene's list, and its number goes into the
    // file name: 3 gives bg3.jpg.
    EXPECT_EQ(core->sceneFiles("QuestResult")->front(), "assets/textures/battle/bg1.jpg");
    vk::controller::QuestManager::getInstance().battleBg = 3;
    EXPECT_EQ(core->sceneFiles("QuestResult")->front(), "assets/textures/battle/bg3.jpg");
    // TearDown does not touch the quest runner, so it is removed here. This also shows that the
    // number is looked up on each call and not remembered.
    vk::controller::QuestManager::destroyInstance();
    EXPECT_EQ(core->sceneFiles("QuestResult")->front(), "assets/textures/battle/bg1.jpg");
    // ArenaResult takes its number from this callback on the core and not from the quest runner,
    // which no longer exists at this point.
    core->battleBg = [] { return 4; };
    EXPECT_EQ(core->sceneFiles("ArenaResult")->front(), "assets/textures/battle/bg4.jpg");
}

TEST_F(AssetCoreTest, PartLoadersDressFromTheGearRecordAndRefuseBadNames)
{
    testing_support::TempDir dir;
    // The trailing slash is needed, because asset paths are appended directly to it.
    Config::APP_DIR = dir.path().string() + "/";
    std::filesystem::create_directories(dir.path() / "assets/swf/head");
    std::filesystem::copy_file(std::string(TESSAROC_TEST_FIXTURES) + "/loader/head_907.svg",
                               dir.path() / "assets/swf/head/head_907.svg");
    GameManager& hub = *GameManager::i();
    // Links the gear id to its movie: the record's swf value head_907 leads to the copied
    // head_907.svg.
    hub.putAssetRecord(GameManager::getAssetType(1500907), 1500907, {{"id", 1500907}, {"swf", "head_907"}});
    // The first three names hold a path upwards, a slash and a space, and are refused as movie
    // names. The last is empty and counts as having no movie.
    const std::vector<std::pair<int, std::string>> bad = {
        {1500001, "../../etc/head_1"}, {1500002, "head_2/x"}, {1500003, "head 3"}, {1500004, ""}};
    for (const auto& [id, swf] : bad) {
        hub.putAssetRecord(GameManager::getAssetType(id), id, {{"id", id}, {"swf", swf}});
    }
    testing_support::LogCapture log;

    auto hair = std::make_shared<plat::MovieContainer>();
    auto back = std::make_shared<plat::MovieContainer>();
    int served = 0;
    // Hair and back hair use the same gear id but separate containers, and each container must end
    // up with exactly one child.
    core->getHair(hair, 1500907, [&](vk::loader::AssetLoader& part) {
        ++served;
        EXPECT_TRUE(part.displayObj());
    });
    core->getBackHair(back, 1500907, [&](vk::loader::AssetLoader& part) {
        ++served;
        EXPECT_TRUE(part.displayObj());
    });
    ASSERT_TRUE(clock.until([&] { return served == 2; }));
    EXPECT_EQ(hair->numChildren(), 1);
    EXPECT_EQ(back->numChildren(), 1);

    std::vector<int> empty;
    for (const auto& [id, swf] : bad) {
        core->getHair(std::make_shared<plat::MovieContainer>(), id,
                      [&, id = id](vk::loader::AssetLoader& part) {
                          EXPECT_FALSE(part.displayObj());
                          empty.push_back(id);
                      });
    }
    // No record was stored for this id, so it ends like the empty name: a callback with nothing to
    // display.
    core->getClothing(std::make_shared<plat::MovieContainer>(), 1499999, "body",
                      [&](vk::loader::AssetLoader& part) {
                          EXPECT_FALSE(part.displayObj());
                          empty.push_back(1499999);
                      });
    // The clock is not stepped after these requests, so the full list in request order shows that
    // each callback ran inside its own call.
    EXPECT_EQ(empty, (std::vector<int>{1500001, 1500002, 1500003, 1500004, 1499999}))
        << "each called back at once";
    // The three malformed names are logged as refused. The empty name and the id without a record
    // make up the two in the next check.
    EXPECT_EQ(log.count("createPart :: movie name refused >> "), 3u);
    EXPECT_EQ(log.count("no part movie for gear >> "), 2u);
}
