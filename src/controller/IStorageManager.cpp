/*
 * Turns the loosely typed assets record of a login reply into an AssetUpdate, and chooses the
 * storage class for the configured game type.
 */
#include "controller/IStorageManager.h"

#include "data/Config.h"
#include "mobile/controller/StorageManager.h"
#include "platform/io/Json.h"
#include "web/controller/StorageManager.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

std::optional<AssetUpdate> AssetUpdate::fromJson(const nlohmann::json& assets)
{
    if (!assets.is_object()) {
        return std::nullopt;
    }
    AssetUpdate update;
    const nlohmann::json& version = plat::Json::field(assets, "version");
    // A version of another type leaves the field unset, without rejecting the update.
    if (version.is_string() || version.is_number()) {
        update.version = plat::Json::toText(version);
    }
    const nlohmann::json& files = plat::Json::field(assets, "files");
    if (files.is_array()) {
        std::vector<std::string> paths;
        paths.reserve(files.size());
        for (const nlohmann::json& file : files) {
            // Bad entries keep their place, so ["a.png", 5] becomes {"a.png", ""} with its length
            // unchanged.
            paths.push_back(file.is_string() ? file.get<std::string>() : std::string());
        }
        update.files = std::move(paths);
    }
    return update;
}

std::unique_ptr<IStorageManager> IStorageManager::create()
{
    // Every game type other than GAME_WEB gets the mobile storage.
    if (data::Config::GAME_TYPE == data::Config::GAME_WEB) {
        return std::make_unique<web::controller::StorageManager>();
    }
    return std::make_unique<mobile::controller::StorageManager>();
}

} // namespace vk::controller
