// A copy of the server's static data in a test folder, with the starter character changed so a
// test can own the items it needs from the start.
#pragma once

#include "ServerOptions.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace server_tests {

// Copies server/data into base/"data", merges starterChanges into starter.json; returns the folder.
inline std::filesystem::path copyData(const std::filesystem::path& base, const nlohmann::json& starterChanges)
{
    auto folder = base / "data";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(TESSAROC_SERVER_DATA_DIR)) {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(folder / "starter.json");
    nlohmann::json starter = nlohmann::json::parse(in);
    in.close();
    starter.update(starterChanges);
    std::ofstream(folder / "starter.json") << starter.dump(2);
    return folder;
}

// The packaged files stay served when the data moves to a copy (the server finds them beside its
// data folder by default).
inline void keepAssets(server::ServerOptions& options)
{
    if (options.assetsDir.empty()) {
        options.assetsDir =
            std::filesystem::path(TESSAROC_SERVER_DATA_DIR).parent_path().parent_path() / "assets";
    }
}

// Rewrites one JSON file of a copied data folder through edit.
inline void editData(const std::filesystem::path& folder, const std::string& file,
                     const std::function<void(nlohmann::json&)>& edit)
{
    std::ifstream in(folder / file);
    nlohmann::json data = nlohmann::json::parse(in);
    in.close();
    edit(data);
    std::ofstream(folder / file) << data.dump(2);
}

} // namespace server_tests

namespace server_tests {

// Options that start players with the given starter changes.
inline auto withStarter(nlohmann::json changes)
{
    return [changes](server::ServerOptions& options) {
        keepAssets(options);
        options.staticDir = copyData(options.dataDir.parent_path(), changes);
    };
}

// Options that serve a copy of the data with one file changed by edit.
inline auto withData(std::string file, std::function<void(nlohmann::json&)> edit)
{
    return [file = std::move(file), edit = std::move(edit)](server::ServerOptions& options) {
        keepAssets(options);
        options.staticDir = copyData(options.dataDir.parent_path(), nlohmann::json::object());
        editData(options.staticDir, file, edit);
    };
}

} // namespace server_tests
