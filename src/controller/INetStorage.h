// The storage operations the server client uses: the account kept on the device, the asset
// version and pending asset update, and the static-data cache. The names are those of the
// game's storage interface, so its implementation serves them as they stand.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vk::controller {

class INetStorage
{
public:
    // The one account kept on the device; facebook is 1 when it is linked to the social network.
    struct Account
    {
        int id = 0;
        std::string secret;
        int facebook = 0;
    };

    virtual ~INetStorage() = default;

    // Holds the asset update of the last login reply (or null) until it is applied.
    virtual void setAssetData(const nlohmann::json& assetUpdate) = 0;
    // Makes this the current account for the rest of the run without storing it.
    virtual void setAccount(int id, const std::string& secret, int facebook) = 0;
    // Stores this as the one account, replacing any other.
    virtual void insertAccount(int id, const std::string& secret, int facebook) = 0;
    // The current account, or none.
    virtual std::optional<Account> getAccount() = 0;
    // The newest applied asset version.
    virtual std::string getAssetVersion() = 0;
    // The cached text under a system-data key ("cacheVersion", "skills", ...), or none.
    virtual std::optional<std::string> getSystemData(const std::string& key) = 0;
    virtual void saveSystemData(const std::string& key, const std::string& text) = 0;
    // Drops every cached text but "cacheDate" and "cacheVersion".
    virtual void deleteSystemData() = 0;
};

} // namespace vk::controller
