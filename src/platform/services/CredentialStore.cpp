/*
 * Seals secrets under one random key kept in a file, and opens them again. seal() loads the key,
 * making the file on first use, encrypts with a fresh nonce and returns base64 text behind a
 * prefix; unseal() undoes those steps but does not make a key. Both go through loadKey(), which
 * checks the file and then keeps the key in memory for the life of the object. Trouble with the
 * key reaches the caller of seal() as an exception, while unseal() turns it into a log line and an
 * empty result.
 */
#include "platform/services/CredentialStore.h"

#include "platform/core/Log.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {


namespace {

// These come to 32, 24 and 16 bytes. They fix the size of the key file and the layout of a sealed
// text, so another cipher would make existing keys and texts unreadable.
constexpr std::size_t KEY_BYTES = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Bound to every sealed text, so a text sealed for something else under the same key fails.
constexpr std::string_view CONTEXT = "tessaroc credential v1";

// sodium_init() returns 1 when the library is already running, so just a negative value is a
// failure and several stores can be made in one process.
void ensureSodium()
{
    if (sodium_init() < 0) {
        throw CredentialStoreError("CredentialStore :: libsodium cannot start");
    }
}

// Takes the reason from errno, so it has to run before another call overwrites it.
std::string failure(const char* what, const std::filesystem::path& path)
{
    return std::string("CredentialStore :: ") + what + " >> " + path.string() + ": " + std::strerror(errno);
}

// Closes a descriptor when the scope ends.
class Fd
{
public:
    // Owns the descriptor from here on. A negative one is accepted, so a caller can wrap the
    // result of open() first and test get() afterwards.
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd()
    {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // A copy would close the same number twice, the second time perhaps after the system had given
    // it to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

// write() may take fewer bytes than asked, so this goes on from where it stopped until nothing is
// left.
bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Keeps the id to a single path component, as it becomes a folder name. A slash fails the
// character test below; "." and ".." would pass it, so they are refused by name.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 128) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

void CredentialStore::SecureFree::operator()(unsigned char* key) const
{
    sodium_free(key); // wipes the key before it gives the memory back
}

CredentialStore::CredentialStore(std::filesystem::path keyFile) : _keyFile(std::move(keyFile))
{
    ensureSodium();
}

CredentialStore::~CredentialStore() = default;

std::filesystem::path CredentialStore::defaultKeyFile(const std::string& appId)
{
    if (!isPlainName(appId)) {
        throw std::invalid_argument("CredentialStore::defaultKeyFile :: not a plain application id >> " +
                                    appId);
    }
    std::filesystem::path base;
    // A relative path is ignored, as the key's place would then depend on the working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // Without a usable HOME the user database is asked, and its answer has to be an absolute
        // path as well.
        if (!home || home[0] != '/') {
            const passwd* user = getpwuid(geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') {
            throw CredentialStoreError("CredentialStore::defaultKeyFile :: no home folder");
        }
        base = std::filesystem::path(home) / ".config";
    }
    return base / appId / KEY_FILE_NAME;
}

bool CredentialStore::loadKey(bool create)
{
    // Once loaded, the key stays in use even if the file is later changed or removed.
    if (_key) {
        return true;
    }
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, which ends
    // in the exception below.
    int raw = ::open(_keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        if (!create) {
            return false;
        }
        createKeyFile();
        // Reads the file back instead of taking over the key just made, since another process may
        // have placed its own first.
        raw = ::open(_keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (raw < 0) {
        throw CredentialStoreError(failure("cannot open the key file", _keyFile));
    }
    Fd fd(raw);
    struct stat info
    {
    };
    // Asks about the open descriptor and not the path, so the file that is checked is the same one
    // that is read.
    if (::fstat(fd.get(), &info) != 0) {
        throw CredentialStoreError(failure("cannot read the key file", _keyFile));
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        throw CredentialStoreError("CredentialStore :: the key file is not a file of this user >> " +
                                   _keyFile.string());
    }
    if ((info.st_mode & 077) != 0) {
        // Made readable by others after we wrote it: take that back rather than lose the secret.
        if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
            throw CredentialStoreError(failure("cannot restrict the key file", _keyFile));
        }
        Log::info("CredentialStore", "key file was readable by others, now by this user only >> %s",
                     _keyFile.string());
    }
    if (info.st_size != static_cast<off_t>(KEY_BYTES)) {
        throw CredentialStoreError("CredentialStore :: the key file is damaged >> " + _keyFile.string());
    }
    // Memory from sodium_malloc has to go back through sodium_free. SecureFree does that, also
    // when an exception below leaves early.
    std::unique_ptr<unsigned char, SecureFree> key(static_cast<unsigned char*>(sodium_malloc(KEY_BYTES)));
    if (!key) {
        throw CredentialStoreError("CredentialStore :: no memory for the key");
    }
    std::size_t got = 0;
    while (got < KEY_BYTES) {
        ssize_t n = ::read(fd.get(), key.get() + got, KEY_BYTES - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before 32 bytes, for example because it was cut after the size
        // check.
        if (n <= 0) {
            throw CredentialStoreError("CredentialStore :: the key file is damaged >> " + _keyFile.string());
        }
        got += static_cast<std::size_t>(n);
    }
    // Stored after the last check and the full read, so a failure leaves _key empty and the next
    // call starts again.
    _key = std::move(key);
    return true;
}

void CredentialStore::createKeyFile() const
{
    const std::filesystem::path folder = _keyFile.parent_path();
    std::error_code error;
    // A folder made here gets its rights narrowed; one that already exists keeps its own.
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw CredentialStoreError("CredentialStore :: cannot make the key folder >> " + folder.string() +
                                       ": " + error.message());
        }
        ::chmod(folder.c_str(), S_IRWXU);
    }

    // Written whole under a temporary name, then linked into place: a cut-off write never
    // leaves a short key, and of two processes starting at once the first key wins.
    unsigned char key[KEY_BYTES];
    randombytes_buf(key, sizeof key);
    // Sixteen hexadecimal digits and the closing zero.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx",
                  static_cast<unsigned long long>(randombytes_random()) << 32 | randombytes_random());
    const std::filesystem::path temporary = _keyFile.string() + ".tmp-" + suffix;
    {
        // O_EXCL refuses a name that is already there, so this write cannot land in another file,
        // and the mode keeps the file to this user from its first moment.
        Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     S_IRUSR | S_IWUSR));
        if (fd.get() < 0) {
            sodium_memzero(key, sizeof key);
            throw CredentialStoreError(failure("cannot write the key file", temporary));
        }
        // The bytes are forced to disk before the file gets its final name; otherwise a crash
        // could leave that name on an empty file.
        const bool written = writeAll(fd.get(), key, sizeof key) && ::fsync(fd.get()) == 0;
        sodium_memzero(key, sizeof key);
        if (!written) {
            ::unlink(temporary.c_str());
            throw CredentialStoreError(failure("cannot write the key file", temporary));
        }
    }
    // link() fails when the name is taken, where a rename would replace the other process's key
    // and make texts sealed under it unreadable. EEXIST is therefore no error here.
    const int linked = ::link(temporary.c_str(), _keyFile.c_str());
    // Saved because the unlink below may change errno, which failure() reads.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked != 0 && linkError != EEXIST) {
        errno = linkError;
        throw CredentialStoreError(failure("cannot place the key file", _keyFile));
    }
    // Syncing the folder makes the new name itself last through a crash. This is an extra: the key
    // file is in place even if the folder cannot be opened.
    if (Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

std::string CredentialStore::seal(std::string_view secret)
{
    loadKey(true);
    // The layout is nonce, encrypted text, tag. A secret of 10 bytes takes 24 + 10 + 16 = 50
    // bytes.
    std::vector<unsigned char> box(NONCE_BYTES + secret.size() + TAG_BYTES);
    unsigned char* nonce = box.data();
    // A new nonce for each call, as repeating one under the same key would break the encryption.
    // It also makes two sealings of the same secret differ.
    randombytes_buf(nonce, NONCE_BYTES);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        box.data() + NONCE_BYTES, &sealedSize, reinterpret_cast<const unsigned char*>(secret.data()),
        secret.size(), reinterpret_cast<const unsigned char*>(CONTEXT.data()), CONTEXT.size(), nullptr, nonce,
        _key.get());
    // The length includes a closing zero: 50 bytes give 68 characters, so 69 here, and the resize
    // below drops the zero again.
    const std::size_t textSize = sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(textSize, '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return std::string(SEALED_PREFIX) + text;
}

std::optional<std::string> CredentialStore::unseal(std::string_view sealed)
{
    if (!isSealed(sealed)) {
        return std::nullopt;
    }
    try {
        // No key is made here, since a new one could not open a text sealed earlier.
        if (!loadKey(false)) {
            Log::error("CredentialStore", "unseal :: no key file >> %s", _keyFile.string());
            return std::nullopt;
        }
    } catch (const CredentialStoreError& e) {
        Log::error("CredentialStore", "unseal :: %s", e.what());
        return std::nullopt;
    }
    const std::string_view text = sealed.substr(SEALED_PREFIX.size());
    if (text.empty()) {
        return std::nullopt;
    }
    // Base64 decodes to fewer bytes than it has characters, so the length of the text is room
    // enough.
    std::vector<unsigned char> box(text.size());
    std::size_t boxSize = 0;
    // With no end pointer given, characters left over after the base64 make the decoding fail. The
    // 40-byte minimum keeps the subtraction below from wrapping around; a box of exactly 40 bytes
    // holds an empty secret.
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxSize, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxSize < NONCE_BYTES + TAG_BYTES) {
        return std::nullopt;
    }
    std::string secret(boxSize - NONCE_BYTES - TAG_BYTES, '\0');
    unsigned long long secretSize = 0;
    // Fails when the nonce, the text, the tag, CONTEXT or the key differs from the sealing, so a
    // changed text gives no result instead of garbage.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(secret.data()), &secretSize, nullptr, box.data() + NONCE_BYTES,
            boxSize - NONCE_BYTES, reinterpret_cast<const unsigned char*>(CONTEXT.data()), CONTEXT.size(),
            box.data(), _key.get()) != 0) {
        return std::nullopt;
    }
    secret.resize(static_cast<std::size_t>(secretSize));
    return secret;
}

} // namespace plat
