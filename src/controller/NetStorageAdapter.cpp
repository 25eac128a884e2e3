// The storage manager behind the server client's storage seam.
#include "controller/NetStorageAdapter.h"

#include "controller/IStorageManager.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

void NetStorageAdapter::setAssetData(const nlohmann::json& assetUpdate)
{
    // The JSON is turned into a typed AssetUpdate before the storage manager is called, so if
    // fromJson throws, setAssetData is never reached and nothing is passed on.
    _storage->setAssetData(AssetUpdate::fromJson(assetUpdate));
}

void NetStorageAdapter::setAccount(int id, const std::string& secret, int facebook)
{
    _storage->setAccount(id, secret, facebook);
}

void NetStorageAdapter::insertAccount(int id, const std::string& secret, int facebook)
{
    _storage->insertAccount(id, secret, facebook);
}

std::optional<INetStorage::Account> NetStorageAdapter::getAccount()
{
    std::optional<StoredAccount> stored = _storage->getAccount();
    // No stored account stays an empty optional, so the client can tell it from an account whose
    // id happens to be 0.
    if (!stored) {
        return std::nullopt;
    }
    // StoredAccount and the client's Account are separate types, so a field added to both must be
    // copied here too.
    return Account{stored->id, stored->secret, stored->facebook};
}

std::string NetStorageAdapter::getAssetVersion()
{
    return _storage->getAssetVersion();
}

std::optional<std::string> NetStorageAdapter::getSystemData(const std::string& key)
{
    return _storage->getSystemData(key);
}

void NetStorageAdapter::saveSystemData(const std::string& key, const std::string& text)
{
    _storage->saveSystemData(key, text);
}

void NetStorageAdapter::deleteSystemData()
{
    _storage->deleteSystemData();
}

} // namespace vk::controller
