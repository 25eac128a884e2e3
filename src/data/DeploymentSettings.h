// Where this installation of the game talks to: the game server's gateway, the asset server, the
// social network's graph host (profile pictures), the store pages and the support addresses. Read from a JSON
// settings file (or the defaults for the local server), optionally pointed at one server root from the
// command line, and checked before the game starts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk::data {

class DeploymentSettings
{
public:
    // The local game server of the source tree (scripts/play.sh passes its real port).
    static constexpr const char* LOCAL_SERVER = "http://127.0.0.1:8080/";
    // The asset server's folder below a game server root.
    static constexpr const char* ASSET_FOLDER = "assets/";
    // The social graph's folder below a game server root: the local server stands in for the
    // graph host of the local social provider (plat::SocialNetwork's picture root).
    static constexpr const char* GRAPH_FOLDER = "graph/";

    std::string restfulGateway;
    std::string assetServer;
    std::string socialGraph;
    std::string emailCS;
    std::string appStoreUrl;
    std::string googlePlayUrl;
    std::string supportUrl;
    std::vector<std::string> policyFiles;

    // The settings of the local server.
    static DeploymentSettings defaults();
    // The defaults overlaid with the fields of a JSON object file: "restfulGateway",
    // "assetServer", "socialGraph", "emailCS", "appStoreUrl", "googlePlayUrl", "supportUrl" (texts) and
    // "policyFiles" (a list of texts). Throws std::runtime_error naming the file and what is
    // wrong: unreadable, not JSON, not an object, an unknown key, a value of the wrong type.
    static DeploymentSettings fromFile(const std::filesystem::path& file);

    // One server for everything: the gateway at root and the asset server at root + "assets/";
    // the policy files follow, and so does the social graph while it is the server's own
    // (root + "graph/"), not a graph host of its own.
    void useServer(const std::string& root);

    // Why the game must not start with these settings ("" when they are fine): the gateway, the
    // asset server and the social graph host must be https roots, or http roots on a loopback
    // host.
    std::string problem() const;

    // Writes the settings into Config; the gateway, asset and graph roots get a closing "/" when
    // they lack one.
    void apply() const;

private:
    void derivePolicyFiles();
};

} // namespace vk::data
