// Keeps the stored account's secret sealed at rest, for both storage builds: the secret is sealed
// with the credential store before it is written, and a secret found in the clear (stored before
// sealing) is sealed again the first time it is read.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class CredentialStore;
} // namespace plat

namespace vk::controller {

class AccountSeal
{
public:
    // The key lives in keyFile; empty = the per-user key file of Config::APP_ID, found on first use.
    explicit AccountSeal(std::filesystem::path keyFile);
    ~AccountSeal();
    AccountSeal(const AccountSeal&) = delete;
    AccountSeal& operator=(const AccountSeal&) = delete;

    // The file of the key in use (kept by the storage clean-up). Throws StorageError when there is
    // no place for the key.
    const std::filesystem::path& keyFile();

    // The secret in the form to store. Throws StorageError naming method when it cannot be sealed.
    std::string seal(const char* method, const std::string& secret);

    // The clear secret of a stored text; none when a sealed one cannot be unsealed (logged, the
    // stored text left as it is). A secret found in the clear is served as it is, and rewrite is
    // called with its sealed form so the caller replaces the stored text; when it cannot be
    // sealed that is logged and the stored text stays.
    std::optional<std::string> open(const char* method, int accountId, const std::string& stored,
                                    const std::function<void(const std::string& sealed)>& rewrite);

private:
    std::filesystem::path _keyFile;
    std::unique_ptr<plat::CredentialStore> _credentials;

    // The credential store, made on first use. Throws StorageError when there is no place for
    // the key.
    plat::CredentialStore& credentials();
};

} // namespace vk::controller
