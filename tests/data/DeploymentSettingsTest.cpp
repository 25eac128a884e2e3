/*
 * Checks where the client finds its servers: built-in defaults, one server address that sets
 * several roots, or a JSON file laid over the defaults. The settings object holds the values until
 * apply copies them into the static Config members. problem gives an empty text for acceptable
 * settings and otherwise a message that begins with the refused setting. A file that cannot be
 * used is reported by an exception instead.
 */
#include "data/DeploymentSettings.h"

#include "data/Config.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::TempDir;
using vk::data::Config;
using vk::data::DeploymentSettings;

TEST(DeploymentSettingsTest, DefaultsPointAtTheLocalServer)
{
    DeploymentSettings settings = DeploymentSettings::defaults();
    EXPECT_EQ(settings.restfulGateway, "http://127.0.0.1:8080/");
    EXPECT_EQ(settings.assetServer, "http://127.0.0.1:8080/assets/");
    // The list is compared with its order and its repeated first entry, so removing the duplicate
    // would fail here.
    EXPECT_EQ(settings.policyFiles, (std::vector<std::string>{"http://127.0.0.1:8080/crossdomain.xml",
                                                              "http://127.0.0.1:8080/crossdomain.xml",
                                                              "https://127.0.0.1:8080/crossdomain.xml"}));
    EXPECT_EQ(settings.socialGraph, "http://127.0.0.1:8080/graph/")
        << "the local server stands in for the graph";
    EXPECT_EQ(settings.problem(), "");
    settings.apply();
    EXPECT_EQ(Config::SOCIAL_GRAPH, settings.socialGraph);
    EXPECT_EQ(Config::RESTFUL_GATEWAY, settings.restfulGateway);
    EXPECT_EQ(Config::ASSET_SERVER, settings.assetServer);
    EXPECT_EQ(Config::POLICY_FILES, settings.policyFiles);
}

TEST(DeploymentSettingsTest, AServerRootMustBeHttpsOrLoopbackHttp)
{
    struct Case
    {
        const char* gateway;
        const char* assets;
        const char* refusedRoot; // "" when the settings are fine
        // Rows that leave this out get an acceptable graph address, so only the gateway or the
        // asset root can be the cause of a refusal.
        const char* graph = "https://graph.example/";
    };
    const Case cases[] = {
        {"https://game.example/api/", "https://cdn.example/", ""},
        {"http://localhost:7000/", "http://127.0.0.1:7000/assets/", "", "http://127.0.0.1:7001/"},
        {"http://game.example/", "https://cdn.example/", "restfulGateway"},
        {"https://game.example/", "http://cdn.example/", "assetServer"},
        {"https://game.example/", "file:///etc/", "assetServer"},
        {"", "https://cdn.example/", "restfulGateway"},
        {"https://game.example/", "https://cdn.example/", "socialGraph", "http://graph.example/"},
    };
    for (const Case& c : cases) {
        // Starting from fresh defaults keeps one row's addresses out of the next.
        DeploymentSettings settings = DeploymentSettings::defaults();
        settings.restfulGateway = c.gateway;
        settings.assetServer = c.assets;
        settings.socialGraph = c.graph;
        const std::string problem = settings.problem();
        if (std::string(c.refusedRoot).empty()) {
            EXPECT_EQ(problem, "") << c.gateway;
        } else {
            // rfind with position 0 matches only at the start, so this checks that the message
            // opens with the name of the refused setting.
            EXPECT_EQ(problem.rfind(c.refusedRoot, 0), 0u) << problem;
            EXPECT_NE(problem.find("https"), std::string::npos)
                << "the message says what is allowed: " << problem;
        }
    }
}

TEST(DeploymentSettingsTest, OneServerGivesTheGatewayTheAssetRootAndItsOwnGraph)
{
    DeploymentSettings settings = DeploymentSettings::defaults();
    // The address has no closing slash, and the expected roots show that one is added before
    // assets/, graph/ and the policy file name.
    settings.useServer("https://play.example:8443");
    EXPECT_EQ(settings.restfulGateway, "https://play.example:8443/");
    EXPECT_EQ(settings.assetServer, "https://play.example:8443/assets/");
    EXPECT_EQ(settings.policyFiles.front(), "https://play.example:8443/crossdomain.xml");
    EXPECT_EQ(settings.socialGraph, "https://play.example:8443/graph/");
    // A graph host of its own stays when the server changes.
    settings.socialGraph = "https://graph.example/";
    // The graph followed the server above because it still pointed at the local default. Once it
    // has been set to another host, useServer leaves it alone.
    settings.useServer("http://127.0.0.1:9000/");
    EXPECT_EQ(settings.socialGraph, "https://graph.example/");
}

TEST(DeploymentSettingsTest, FileOverridesTheDefaultsItNames)
{
    TempDir dir;
    // The file names no policy files and no customer service address. The first is then derived
    // from the gateway, the second comes from the defaults.
    auto file = dir.write("settings.json", R"({"restfulGateway": "https://game.example/gw",
        "assetServer": "https://cdn.example/", "supportUrl": "https://help.example/",
        "socialGraph": "https://graph.example"})");
    DeploymentSettings settings = DeploymentSettings::fromFile(file);
    // Loading keeps the text as written, without a closing slash. The slash is added by apply, so
    // code that needs complete roots must read them from Config.
    EXPECT_EQ(settings.restfulGateway, "https://game.example/gw");
    EXPECT_EQ(settings.supportUrl, "https://help.example/");
    EXPECT_EQ(settings.emailCS, DeploymentSettings::defaults().emailCS);
    // The policy file sits at the root of the gateway's host, so the path gw is dropped.
    EXPECT_EQ(settings.policyFiles.front(), "https://game.example/crossdomain.xml");
    settings.apply();
    EXPECT_EQ(Config::RESTFUL_GATEWAY, "https://game.example/gw/") << "roots end in a slash";
    EXPECT_EQ(Config::SOCIAL_GRAPH, "https://graph.example/");
}

TEST(DeploymentSettingsTest, BrokenFilesAreRefusedNamingWhatIsWrong)
{
    TempDir dir;
    struct Case
    {
        const char* content; // null: no file at all
        const char* message;
    };
    // A misspelled key is an error, not something to skip, since the intended setting would
    // otherwise silently keep its default. For lists, both the container and its entries are
    // checked for type.
    const Case cases[] = {
        {nullptr, "cannot read"},
        {"{ not json", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"restfulGatway": "https://x.example/"})", "unknown setting restfulGatway"},
        {R"({"assetServer": 7})", "assetServer is not a text"},
        {R"({"policyFiles": "https://x.example/crossdomain.xml"})", "policyFiles is not a list"},
        {R"({"policyFiles": [1]})", "policyFiles holds a non-text"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own file name, so the check on the message below cannot be satisfied
        // by a name from an earlier case.
        const std::string name = "s" + std::to_string(n++) + ".json";
        // The slash operator only builds a path, so a null content leaves the file missing.
        auto file = c.content ? dir.write(name, c.content) : dir / name;
        try {
            DeploymentSettings::fromFile(file);
            // Reached only if nothing was thrown, which would mean the bad file was accepted.
            ADD_FAILURE() << "accepted " << (c.content ? c.content : "a missing file");
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}
