// The sealing steps the storage managers share around the stored account's secret.
#include "controller/AccountSeal.h"

#include "controller/IStorageManager.h"
#include "data/Config.h"
#include "platform/services/CredentialStore.h"
#include "utils/Logger.h"

namespace vk::controller {

using utils::Logger;

namespace {
constexpr const char* SOURCE = "StorageManager";
} // namespace

AccountSeal::AccountSeal(std::filesystem::path keyFile) : _keyFile(std::move(keyFile)) {}

AccountSeal::~AccountSeal() = default;

plat::CredentialStore& AccountSeal::credentials()
{
    if (!_credentials) {
        // Works on a copy: _keyFile stays empty when the default is used, and the path in use is
        // then known only to the store.
        std::filesystem::path keyFile = _keyFile;
        if (keyFile.empty()) {
            // Failures while finding the default place become StorageError, the type callers
            // handle. _credentials is still null then, so the next call tries again.
            try {
                keyFile = plat::CredentialStore::defaultKeyFile(data::Config::APP_ID);
            } catch (const std::exception& e) {
                throw StorageError(std::string("StorageManager::credentials :: no place for the key >> ") +
                                   e.what());
            }
        }
        _credentials = std::make_unique<plat::CredentialStore>(std::move(keyFile));
    }
    return *_credentials;
}

// Asks the store, because _keyFile may be empty; the call therefore creates the store when there
// is none yet.
const std::filesystem::path& AccountSeal::keyFile()
{
    return credentials().keyFile();
}

// The method name only goes into the error text: "save" gives "StorageManager::save :: the secret
// cannot be sealed >> " and the cause.
std::string AccountSeal::seal(const char* method, const std::string& secret)
{
    try {
        return credentials().seal(secret);
    } catch (const plat::CredentialStoreError& e) {
        throw StorageError(std::string("StorageManager::") + method + " :: the secret cannot be sealed >> " +
                           e.what());
    }
}

std::optional<std::string> AccountSeal::open(const char* method, int accountId, const std::string& stored,
                                             const std::function<void(const std::string& sealed)>& rewrite)
{
    // The stored text itself tells which case applies, so no separate marker is needed for secrets
    // written before sealing.
    if (plat::CredentialStore::isSealed(stored)) {
        std::optional<std::string> secret = credentials().unseal(stored);
        if (!secret) {
            // Kept as it is: a later login that stores an account replaces it.
            Logger::error(SOURCE, "%s :: the stored secret cannot be unsealed >> account %s", method,
                          accountId);
        }
        return secret;
    }
    try {
        // Sealing finishes before rewrite is called, so when it fails the caller's stored text has
        // not been touched.
        rewrite(credentials().seal(stored));
        Logger::info(SOURCE, "%s :: a secret stored in the clear is now sealed", method);
    } catch (const plat::CredentialStoreError& e) {
        Logger::error(SOURCE, "%s :: the secret cannot be sealed >> %s", method, e.what());
    }
    // Reached after success and after a logged sealing failure alike, so the player can still sign
    // in with the clear secret.
    return stored;
}

} // namespace vk::controller
