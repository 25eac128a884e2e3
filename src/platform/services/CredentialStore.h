// Keeps the account secret protected at rest: secrets are sealed (authenticated encryption)
// under a random key that lives in a file only this user can read, in the user's config folder,
// away from the storage folder that the start-up clean-up empties. No key is built in.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// Raised when the key cannot be made or read, so a secret cannot be sealed.
class CredentialStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CredentialStore
{
public:
    static constexpr const char* KEY_FILE_NAME = "credentials.key";
    // Every sealed text starts with this, so a secret stored before sealing can be told apart.
    static constexpr std::string_view SEALED_PREFIX = "sealed1:";

    // The key lives in keyFile; its folder is made (readable by this user only) when missing.
    explicit CredentialStore(std::filesystem::path keyFile);
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // The per-user place for the key of an application: $XDG_CONFIG_HOME/<appId>/credentials.key,
    // or ~/.config/<appId>/credentials.key. An appId that is not a plain name is refused.
    static std::filesystem::path defaultKeyFile(const std::string& appId);

    const std::filesystem::path& keyFile() const { return _keyFile; }

    // The secret sealed under the key (made on first use): printable text to store anywhere.
    // Throws CredentialStoreError when the key cannot be kept.
    std::string seal(std::string_view secret);
    // The secret back; nothing for a text that was changed, sealed under another key, or not
    // sealed at all (a failure with the key file is logged, never the secret).
    std::optional<std::string> unseal(std::string_view sealed);

    static bool isSealed(std::string_view text)
    {
        return text.substr(0, SEALED_PREFIX.size()) == SEALED_PREFIX;
    }

private:
    struct SecureFree
    {
        void operator()(unsigned char* key) const;
    };

    std::filesystem::path _keyFile;
    std::unique_ptr<unsigned char, SecureFree> _key;

    // Reads the key into memory; creates it first when create is true and there is none.
    // False when there is no key file and create is false. Throws CredentialStoreError.
    bool loadKey(bool create);
    void createKeyFile() const;
};

} // namespace plat
