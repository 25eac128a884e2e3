// The server client's view of the device storage: the storage manager's operations under the
// names the client uses.
#pragma once

#include "controller/INetStorage.h"

#include <memory>

namespace vk::controller {

class IStorageManager;

class NetStorageAdapter : public INetStorage
{
public:
    explicit NetStorageAdapter(std::shared_ptr<IStorageManager> storage) : _storage(std::move(storage)) {}

    void setAssetData(const nlohmann::json& assetUpdate) override;
    void setAccount(int id, const std::string& secret, int facebook) override;
    void insertAccount(int id, const std::string& secret, int facebook) override;
    std::optional<Account> getAccount() override;
    std::string getAssetVersion() override;
    std::optional<std::string> getSystemData(const std::string& key) override;
    void saveSystemData(const std::string& key, const std::string& text) override;
    void deleteSystemData() override;

private:
    std::shared_ptr<IStorageManager> _storage;
};

} // namespace vk::controller
