/*
 * Builds one set of service addresses in steps and copies it into Config. defaults() starts from
 * the local server, fromFile() overlays a JSON file on that, and useServer() moves the server
 * roots to another host. The policy file URLs are derived from the gateway and asset roots, so
 * they are computed again after those roots change, unless the file lists its own. Neither
 * problem() nor apply() calls the other: the caller asks problem() first and applies the settings
 * only on an empty answer.
 */
#include "data/DeploymentSettings.h"

#include "data/Config.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vk::data {

using nlohmann::json;

namespace {

constexpr const char* POLICY_FILE = "crossdomain.xml";

// An empty root stays empty instead of turning into "/"; the test also keeps back() off an empty
// string, where it is undefined.
std::string withSlash(std::string root)
{
    if (!root.empty() && root.back() != '/') {
        root.push_back('/');
    }
    return root;
}

// "host[:port]" of a URL, or "" when it has none.
std::string authorityOf(const std::string& url)
{
    auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        return {};
    }
    auto start = scheme + 3;
    return url.substr(start, url.find('/', start) - start);
}

std::string schemeOf(const std::string& url)
{
    auto scheme = url.find("://");
    return scheme == std::string::npos ? std::string() : url.substr(0, scheme);
}

} // namespace

DeploymentSettings DeploymentSettings::defaults()
{
    DeploymentSettings settings;
    settings.emailCS = "support@tessaroc.invalid";
    settings.appStoreUrl = "https://apps.tessaroc.invalid/ios";
    settings.googlePlayUrl = "https://apps.tessaroc.invalid/android";
    settings.supportUrl = "https://support.tessaroc.invalid/";
    // socialGraph is still empty here, which useServer() takes as the server's own graph, so this
    // one call fills all three roots and the policy list.
    settings.useServer(LOCAL_SERVER);
    return settings;
}

DeploymentSettings DeploymentSettings::fromFile(const std::filesystem::path& file)
{
    const std::string where = " >> " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("DeploymentSettings::fromFile :: cannot read the settings file" + where);
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text or an empty file gives a discarded value, so the error
    // thrown below can name the file.
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        throw std::runtime_error("DeploymentSettings::fromFile :: the settings file is not JSON" + where);
    }
    if (!doc.is_object()) {
        throw std::runtime_error("DeploymentSettings::fromFile :: the settings file is not a JSON object" +
                                 where);
    }

    DeploymentSettings settings = defaults();
    // Ties each text key to the member it fills; a new text setting needs a row here, or its key
    // is refused as unknown.
    const std::pair<const char*, std::string DeploymentSettings::*> texts[] = {
        {"restfulGateway", &DeploymentSettings::restfulGateway},
        {"assetServer", &DeploymentSettings::assetServer},
        {"socialGraph", &DeploymentSettings::socialGraph},
        {"emailCS", &DeploymentSettings::emailCS},
        {"appStoreUrl", &DeploymentSettings::appStoreUrl},
        {"googlePlayUrl", &DeploymentSettings::googlePlayUrl},
        {"supportUrl", &DeploymentSettings::supportUrl},
    };
    bool policyGiven = false;
    for (const auto& [key, value] : doc.items()) {
        if (key == "policyFiles") {
            if (!value.is_array()) {
                throw std::runtime_error("DeploymentSettings::fromFile :: policyFiles is not a list" + where);
            }
            // The file's list replaces the one from defaults(). An empty list is accepted and
            // stays empty, because policyGiven is set all the same.
            settings.policyFiles.clear();
            for (const json& entry : value) {
                if (!entry.is_string()) {
                    throw std::runtime_error("DeploymentSettings::fromFile :: policyFiles holds a non-text" +
                                             where);
                }
                settings.policyFiles.push_back(entry.get<std::string>());
            }
            policyGiven = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, member] : texts) {
            if (key == name) {
                if (!value.is_string()) {
                    throw std::runtime_error("DeploymentSettings::fromFile :: " + key + " is not a text" +
                                             where);
                }
                settings.*member = value.get<std::string>();
                known = true;
            }
        }
        // A misspelt key would quietly leave the local default in place.
        if (!known) {
            throw std::runtime_error("DeploymentSettings::fromFile :: unknown setting " + key + where);
        }
    }
    // Runs after the loop because the list depends on the final gateway and asset roots.
    if (!policyGiven) {
        settings.derivePolicyFiles();
    }
    return settings;
}

void DeploymentSettings::useServer(const std::string& root)
{
    // Must be worked out before restfulGateway changes, since it compares the graph with the old
    // root. A graph at the old root + "graph/" moves along; another host is kept.
    const bool serversGraph = socialGraph.empty() || socialGraph == restfulGateway + GRAPH_FOLDER;
    restfulGateway = withSlash(root);
    if (serversGraph) {
        socialGraph = restfulGateway + GRAPH_FOLDER;
    }
    // Replaces the asset root, and then the policy list, even if fromFile() read other values for
    // them.
    assetServer = restfulGateway + ASSET_FOLDER;
    derivePolicyFiles();
}

void DeploymentSettings::derivePolicyFiles()
{
    // The game server's over its own scheme; the asset server's over http and https.
    policyFiles.clear();
    const std::string gateway = authorityOf(restfulGateway);
    if (!gateway.empty()) {
        policyFiles.push_back(schemeOf(restfulGateway) + "://" + gateway + "/" + POLICY_FILE);
    }
    const std::string assets = authorityOf(assetServer);
    if (!assets.empty()) {
        policyFiles.push_back("http://" + assets + "/" + POLICY_FILE);
        policyFiles.push_back("https://" + assets + "/" + POLICY_FILE);
    }
}

std::string DeploymentSettings::problem() const
{
    const std::pair<const char*, const std::string*> roots[] = {
        {"restfulGateway", &restfulGateway}, {"assetServer", &assetServer}, {"socialGraph", &socialGraph}};
    // Reports the first root that fails, in the order listed; the store, support and policy URLs
    // are not checked.
    for (const auto& [name, root] : roots) {
        if (!Config::isAllowedServerRoot(*root)) {
            return std::string(name) + " must be an https URL, or http on 127.0.0.1 or localhost >> " + *root;
        }
    }
    return {};
}

void DeploymentSettings::apply() const
{
    Config::RESTFUL_GATEWAY = withSlash(restfulGateway);
    Config::ASSET_SERVER = withSlash(assetServer);
    Config::SOCIAL_GRAPH = withSlash(socialGraph);
    Config::EMAIL_CS = emailCS;
    Config::APP_STORE_URL = appStoreUrl;
    Config::GOOGLE_PLAY_URL = googlePlayUrl;
    Config::SUPPORT_URL = supportUrl;
    // Goes out as held: a root assigned directly does not update this list.
    Config::POLICY_FILES = policyFiles;
}

} // namespace vk::data
