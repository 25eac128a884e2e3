// Credentials of the server: random secrets and tokens, stored only as keyed hashes; e-mail
// passwords stored as slow password hashes.
#pragma once

#include <filesystem>
#include <string>

namespace server {

class Secrets
{
public:
    // Loads the hashing key from keyFile, creating it (readable by the owner only) when missing.
    explicit Secrets(const std::filesystem::path& keyFile);

    // A new random credential: 64 characters of [0-9a-f] (256 bits).
    static std::string randomToken();
    // A new random name that must not be guessable (mail ids): 32 characters of [0-9a-f] (128 bits).
    static std::string randomId();
    // The keyed hash under which a credential is stored.
    std::string hash(const std::string& credential) const;

    // A password hash string (salted, memory-hard) for low-entropy passwords.
    static std::string hashPassword(const std::string& password);
    static bool verifyPassword(const std::string& password, const std::string& stored);

    // Compares two stored hashes in constant time.
    static bool sameHash(const std::string& a, const std::string& b);

    // Hex text of an unkeyed digest of data, `bytes` long (content versions, not secrets).
    static std::string digestHex(const std::string& data, std::size_t bytes);

private:
    std::string _key;
};

} // namespace server
