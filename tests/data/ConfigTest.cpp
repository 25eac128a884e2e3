/*
 * Checks the application's identity, cache path and allowed server roots, along with a few scene
 * and panel names. Config keeps its values in static members, so each test sets those it depends
 * on and does not rely on the order of the tests.
 */
#include "data/Config.h"
#include "data/PanelData.h"
#include "data/SceneData.h"
#include "platform/core/Application.h"

#include <gtest/gtest.h>

using vk::data::Config;

TEST(ConfigTest, DescriptorSetsIdentityAndAssetVersion)
{
    Config::applyDescriptor({"com.x.y", "Game", "2.3.4"});
    EXPECT_EQ(Config::APP_ID, "com.x.y");
    EXPECT_EQ(Config::APP_NAME, "Game");
    EXPECT_EQ(Config::VERSION, "2.3.4");
    EXPECT_EQ(Config::ASSET_VERSION, "2.3.4");
}

TEST(ConfigTest, CacheFolderWithAndWithoutCacheDirectory)
{
    Config::APP_ID = "app";
    Config::VERSION = "1.0";
    // With a cache directory the path includes the application id and the version. The fallback
    // directory gets the version alone.
    EXPECT_EQ(Config::cacheFolder(std::filesystem::path("/c"), "/s"), "/c/app/1.0/");
    EXPECT_EQ(Config::cacheFolder(std::nullopt, "/s"), "/s/1.0/");
}

TEST(ConfigTest, ServerRootsMustBeHttpsOrLoopback)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    // The host must match as a whole: 127.0.0.1.evil and localhost.evil begin like loopback names
    // but are refused. Loopback excuses plain http only, not ftp, and https still needs a host.
    const Case cases[] = {
        {"https://game.example/", true},      {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},          {"http://[::1]:9/", true},
        {"http://game.example/", false},      {"ftp://127.0.0.1/", false},
        {"http://127.0.0.1.evil/", false},    {"https://", false},
        {"http://localhost.evil:80/", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config::isAllowedServerRoot(c.url), c.allowed) << c.url;
    }
}

TEST(ConfigTest, SceneAndPanelNames)
{
    EXPECT_TRUE(vk::data::SceneData::isScene("ArenaResult"));
    EXPECT_FALSE(vk::data::SceneData::isScene("QuestPanel"));
    EXPECT_EQ(vk::data::PanelData::GUARDIAN, vk::data::PanelData::GUARDIAN_PANEL);
    EXPECT_EQ(Config::SOURCE_PACKAGE_VIEW(), Config::SOURCE_PACKAGE + "view.");
}
