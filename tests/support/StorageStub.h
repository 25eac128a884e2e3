// A storage that keeps nothing: every operation does nothing and every query finds nothing. Test
// fakes derive from it and override only the operations their test looks at.
#pragma once

#include "controller/IStorageManager.h"

#include <nlohmann/json.hpp>

namespace testing_support {

// Gives storage callers fixed answers on the spot. What is saved is dropped, so a later load does
// not return it. Of the calls that take callbacks, downloadAssets runs its own and saveCacheFile
// runs none, so a fake for code that waits on saveCacheFile has to override it.
struct StorageStub : vk::controller::IStorageManager
{
    void setAssetData(std::optional<vk::controller::AssetUpdate>) override {}
    void setAccount(int, const std::string&, int) override {}
    void insertAccount(int, const std::string&, int) override {}
    std::optional<vk::controller::StoredAccount> getAccount() override { return std::nullopt; }
    void deleteAccount() override {}
    nlohmann::json loadSettings() override { return nullptr; }
    void saveSettings(const nlohmann::json&) override {}
    std::string getAssetVersion() override { return "1.0.0"; }
    // Runs the callback before returning, so the caller's next step happens inside this call.
    void downloadAssets(Callback callback) override { callback(); }
    std::optional<vk::controller::CachedAssetRow> getAsset(const std::string&) override
    {
        return std::nullopt;
    }
    using IStorageManager::saveFile;
    // The using line above keeps any other saveFile overloads of the base visible, which this
    // override would otherwise hide.
    void saveFile(const std::string&, std::string_view) override {}
    // An empty object, where loadSettings gives JSON null.
    nlohmann::json loadHelpStatus() override { return nlohmann::json::object(); }
    void saveHelpStatus(const nlohmann::json&) override {}
    void saveCacheFile(const std::vector<std::string>&, const std::string&, Callback, ProgressCallback,
                       ErrorCallback, SaveCallback) override
    {
    }
    void checkSystemData() override {}
    std::optional<std::string> getSystemData(const std::string&) override { return std::nullopt; }
    void saveSystemData(const std::string&, const std::string&) override {}
    void deleteSystemData() override {}
    void saveUIData(const std::string&, int, const std::string&) override {}
    std::optional<vk::controller::UILayoutRow> queryUIData(const std::string&) override
    {
        return std::nullopt;
    }
};

} // namespace testing_support
