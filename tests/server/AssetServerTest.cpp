// The asset server: files under /assets/<version>/<path>, unsafe paths refused, and the asset
// update announced at login.
#include "AssetServer.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using server::AssetServer;
using testing_support::LocalServer;
using testing_support::TempDir;

namespace {

// Exercises the asset server at three levels. The static path checks are run on plain strings, a
// fixture then fills an asset folder and sends requests to a running local server, and the last
// asset case constructs servers from bad update files and expects them to throw. The fixture puts
// the same file name in the base folder and in a version folder with different contents, so the
// reply body tells which folder answered. A separate case reads the picture route of a default
// server.
TEST(AssetServerTest, OnlyPlainRelativePathsAreSafe)
{
    struct Case
    {
        const char* path;
        bool safe;
    };
    // Each refused entry breaks a rule of its own, such as an empty path, a leading slash, a dot
    // segment, an empty segment, a backslash, a drive colon or a control character.
    const Case cases[] = {
        {"textures/a.png", true}, {"a.xml", true},     {"lang/en.txt", true}, {"", false},
        {"/etc/passwd", false},   {"../a.png", false}, {"a/../b", false},     {"a/./b", false},
        {"a//b", false},          {"a/", false},       {"a\\b.png", false},   {"..", false},
        {"c:/x", false},          {"a\nb", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(AssetServer::safeRelative(c.path), c.safe) << c.path;
    }
    EXPECT_TRUE(AssetServer::safeVersion("1.0.3"));
    for (const char* bad : {"", "..", ".", "1/2", "1.0 beta"}) {
        EXPECT_FALSE(AssetServer::safeVersion(bad)) << bad;
    }
}

class AssetFilesTest : public ::testing::Test
{
protected:
    // Must stay declared before local: members are initialised in declaration order, and the
    // callback handed to local writes into this folder.
    TempDir outside{"tessaroc-outside"};
    LocalServer local{[this](server::ServerOptions& options) {
        auto root = options.dataDir.parent_path() / "assets";
        std::filesystem::create_directories(root / "textures");
        std::filesystem::create_directories(root / "1.0.7" / "textures");
        std::ofstream(root / "textures" / "a.png") << "packaged";
        std::ofstream(root / "textures" / "b.xml") << "<TextureAtlas/>";
        std::ofstream(root / "1.0.7" / "textures" / "a.png") << "updated";
        outside.write("secret.txt", "do not serve");
        // The link's own path is plain and passes a check of its text; only looking at where the
        // file really lies can refuse it.
        std::filesystem::create_symlink(outside / "secret.txt", root / "textures" / "link.png");
        auto update = options.dataDir.parent_path() / "update.json";
        std::ofstream(update) << R"({"version": "1.0.7", "files": ["textures/a.png", "textures/b.xml"]})";
        options.assetsDir = root;
        options.assetUpdateFile = update;
    }};
};

TEST_F(AssetFilesTest, FilesComeFromTheVersionFolderFirstThenTheFolderItself)
{
    auto updated = local.get("assets/1.0.7/textures/a.png");
    EXPECT_EQ(updated.status, 200);
    EXPECT_EQ(updated.body, "updated");
    // No 1.0.6 folder exists, so the request falls back to the base folder instead of failing.
    EXPECT_EQ(local.get("assets/1.0.6/textures/a.png").body, "packaged");
    EXPECT_EQ(local.get("assets/1.0.7/textures/b.xml").body, "<TextureAtlas/>");
    EXPECT_EQ(local.get("assets/1.0.7/textures/missing.png").status, 404);
    // The game names packaged files by their package path, which starts with the folder's name.
    EXPECT_EQ(local.get("assets/1.0.6/assets/textures/a.png").body, "packaged");
    EXPECT_EQ(local.get("assets/1.0.7/assets/textures/a.png").body, "updated");
}

TEST_F(AssetFilesTest, PathsLeavingTheFolderAreRefused)
{
    // The percent forms decode to dots, a slash and a backslash, so a check made before decoding
    // would miss them.
    for (const char* path :
         {"assets/1.0.7/../update.json", "assets/1.0.7/%2e%2e/update.json", "assets/..%2fstate/server.db",
          "assets/1.0.7/textures%5ca.png", "assets/1.0.7//etc/passwd", "assets/1.0.7/textures/link.png",
          "assets/1.0.7", "assets/%2e%2e/state/server.key"}) {
        auto reply = local.get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_NE(reply.body, "do not serve") << path;
    }
}

TEST_F(AssetFilesTest, TheUpdateIsAnnouncedToClientsThatLackItsVersion)
{
    auto fresh = LocalServer::dataOf(local.post("account/create", {{"asset_version", "1.0.0"}}));
    EXPECT_EQ(fresh["assets"], json({{"version", "1.0.7"}, {"files", {"textures/a.png", "textures/b.xml"}}}));
    auto current = LocalServer::dataOf(local.post("account/create", {{"asset_version", "1.0.7"}}));
    EXPECT_FALSE(current.contains("assets"));
}

TEST(AssetUpdateFileTest, AnUpdateWithAnUnsafePathStopsTheServer)
{
    // In order: an unsafe file path, an unsafe version, no version at all, and a file list that is
    // not an array.
    for (const char* text :
         {R"({"version": "1.0", "files": ["../a.png"]})", R"({"version": "../x", "files": []})",
          R"({"files": ["a.png"]})", R"({"version": "1.0", "files": "a.png"})"}) {
        TempDir dir;
        server::ServerOptions options;
        options.dataDir = dir / "state";
        options.assetUpdateFile = dir.write("update.json", text);
        options.log = false;
        EXPECT_THROW(server::GameServer{options}, std::runtime_error) << text;
    }
}

} // namespace

// The social graph's stand-in: every user of the local network has the one drawn picture.
TEST(SocialGraphTest, EveryUserGetsTheDrawnPictureAndOddPathsNothing)
{
    LocalServer local;
    auto picture = local.get("graph/100002/picture?type=square");
    EXPECT_EQ(picture.status, 200);
    // Guards the substr below, which throws when its start lies past the end. A PNG begins with
    // one non-text byte, so the letters start at index 1.
    ASSERT_GE(picture.body.size(), 8u);
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    EXPECT_EQ(local.get("graph/fb-7001/picture").body, picture.body);
    for (const char* path : {"graph/../picture", "graph/1%2f2/picture", "graph//picture", "graph/1/photo"}) {
        EXPECT_EQ(local.get(path).status, 404) << path;
    }
}
