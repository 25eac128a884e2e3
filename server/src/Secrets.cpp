/*
 * Makes and checks the server's credentials with libsodium. The constructor loads or creates the
 * key that hash() mixes into each digest, so stored hashes match only while the same key file is
 * kept with them. The static functions work without that key, and binary results leave as
 * lower-case hex through toHex().
 */
#include "Secrets.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace server {

namespace {

void initSodium()
{
    // sodium_init() gives 0 the first time and 1 when it has already run, so repeated calls are
    // harmless and only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("Secrets :: libsodium failed to initialise");
    }
}

std::string toHex(const unsigned char* data, std::size_t size)
{
    // The encoder writes two digits per byte and a closing zero: 32 bytes need 65 characters, and
    // dropping the zero leaves 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

} // namespace

Secrets::Secrets(const std::filesystem::path& keyFile)
{
    initSodium();
    std::ifstream in(keyFile, std::ios::binary);
    if (in) {
        _key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (_key.size() != crypto_generichash_KEYBYTES) {
            throw std::runtime_error("Secrets::Secrets :: key file has the wrong size >> " +
                                     keyFile.string());
        }
        return;
    }
    _key.resize(crypto_generichash_KEYBYTES);
    randombytes_buf(_key.data(), _key.size());
    // O_EXCL refuses a path that already exists, so a key file that is there but could not be
    // opened above is never overwritten.
    int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        throw std::runtime_error("Secrets::Secrets :: cannot create key file >> " + keyFile.string());
    }
    bool written = ::write(fd, _key.data(), _key.size()) == static_cast<ssize_t>(_key.size());
    ::close(fd);
    if (!written) {
        throw std::runtime_error("Secrets::Secrets :: cannot write key file >> " + keyFile.string());
    }
}

std::string Secrets::randomToken()
{
    initSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

std::string Secrets::randomId()
{
    initSodium();
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

std::string Secrets::hash(const std::string& credential) const
{
    std::array<unsigned char, 32> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(credential.data()),
                       credential.size(), reinterpret_cast<const unsigned char*>(_key.data()), _key.size());
    return toHex(out.data(), out.size());
}

bool Secrets::sameHash(const std::string& a, const std::string& b)
{
    // sodium_memcmp() reads the same number of bytes from both sides, so the sizes must be equal
    // first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Secrets::hashPassword(const std::string& password)
{
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Secrets::hashPassword :: out of memory");
    }
    // The text is zero-terminated and holds its own salt and cost settings, so verifyPassword()
    // needs nothing else.
    return out;
}

bool Secrets::verifyPassword(const std::string& password, const std::string& stored)
{
    initSodium();
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::digestHex(const std::string& data, std::size_t bytes)
{
    initSodium();
    std::array<unsigned char, crypto_generichash_BYTES_MAX> out{};
    // The length is held to what the digest supports, 16 to 64 bytes: asking for 8 gives 16 bytes,
    // or 32 hex digits.
    bytes = std::min(std::max<std::size_t>(bytes, crypto_generichash_BYTES_MIN), out.size());
    crypto_generichash(out.data(), bytes, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    return toHex(out.data(), bytes);
}

} // namespace server
