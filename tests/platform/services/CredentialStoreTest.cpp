// The credential store: the secret never lies in the clear in any file, the key file is the
// user's alone and outside the storage folder, and a changed sealed text is refused.
#include "platform/services/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

using plat::CredentialStore;
using plat::CredentialStoreError;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

const std::string SECRET = "f3a9c1d2-account-secret-77e0";

unsigned permissions(const fs::path& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Every form in which the secret could leak into a file.
std::vector<std::string> leakedForms()
{
    std::string hex(SECRET.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(SECRET.data()),
                   SECRET.size());
    hex.pop_back();
    std::string base64(sodium_base64_ENCODED_LEN(SECRET.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(base64.data(), base64.size(), reinterpret_cast<const unsigned char*>(SECRET.data()),
                      SECRET.size(), sodium_base64_VARIANT_ORIGINAL);
    base64.resize(base64.size() - 4); // without padding and terminator, as inside a longer text
    return {SECRET, hex, base64};
}

} // namespace

TEST(CredentialStoreTest, SealedSecretNeverLiesInTheClearInAnyFile)
{
    TempDir config("tessaroc-config");
    TempDir storage("tessaroc-storage");
    const fs::path keyFile = config / "com.korvane.tessaroc" / CredentialStore::KEY_FILE_NAME;
    std::string sealed;
    {
        CredentialStore store(keyFile);
        sealed = store.seal(SECRET);
        // What the account table would hold.
        storage.write("ts.db", "id=7;secret=" + sealed);
    }
    EXPECT_TRUE(CredentialStore::isSealed(sealed));
    EXPECT_FALSE(CredentialStore::isSealed(SECRET));

    std::size_t files = 0;
    for (const TempDir* dir : {&config, &storage}) {
        for (const auto& entry : fs::recursive_directory_iterator(dir->path())) {
            if (!entry.is_regular_file()) {
                continue;
            }
            ++files;
            const std::string content = TempDir::read(entry.path());
            for (const std::string& form : leakedForms()) {
                EXPECT_EQ(content.find(form), std::string::npos) << entry.path() << " holds " << form;
            }
        }
    }
    EXPECT_EQ(files, 2u); // the key and the table: no temporary file left behind
    EXPECT_EQ(permissions(keyFile), 0600u);
    EXPECT_EQ(permissions(keyFile.parent_path()), 0700u);

    // A new run reads the same key back.
    CredentialStore again(keyFile);
    EXPECT_EQ(again.unseal(sealed), SECRET);
}

TEST(CredentialStoreTest, RefusesEveryChangedOrForeignText)
{
    TempDir config;
    CredentialStore store(config / "a" / "key");
    CredentialStore other(config / "b" / "key");
    const std::string sealed = store.seal(SECRET);
    ASSERT_EQ(store.unseal(sealed), SECRET);
    EXPECT_NE(store.seal(SECRET), sealed); // a fresh nonce each time

    std::string flipped = sealed;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        flipped,
        sealed.substr(0, sealed.size() - 4),
        sealed + "AAAA",
        std::string(CredentialStore::SEALED_PREFIX),
        std::string(CredentialStore::SEALED_PREFIX) + "not base64 at all!",
        SECRET, // stored before sealing: not a sealed text
        "",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(store.unseal(text), std::nullopt) << text;
    }
    other.seal("something else"); // the other store has a key of its own now
    EXPECT_EQ(other.unseal(sealed), std::nullopt);
    EXPECT_EQ(store.unseal(store.seal("")), "");
}

TEST(CredentialStoreTest, KeyFileProblemsAreReportedNotGuessed)
{
    TempDir config;
    LogCapture log;

    // No key yet: nothing sealed can be opened, and none is made by trying.
    CredentialStore fresh(config / "fresh" / "key");
    EXPECT_EQ(fresh.unseal(std::string(CredentialStore::SEALED_PREFIX) + "AAAA"), std::nullopt);
    EXPECT_FALSE(fs::exists(config / "fresh" / "key"));

    // A damaged key is not replaced (that would lose every secret sealed under it).
    const fs::path damaged = config.write("damaged/key", "short");
    CredentialStore broken(damaged);
    EXPECT_THROW(broken.seal(SECRET), CredentialStoreError);
    EXPECT_EQ(TempDir::read(damaged), "short");

    // A symbolic link is not followed.
    const fs::path target = config / "fresh2" / "key";
    CredentialStore(target).seal(SECRET);
    fs::create_directories(config / "linked");
    fs::create_symlink(target, config / "linked" / "key");
    EXPECT_THROW(CredentialStore(config / "linked" / "key").seal(SECRET), CredentialStoreError);

    // A key made readable by others is taken back to this user alone.
    const std::string sealed = CredentialStore(target).seal(SECRET);
    ::chmod(target.c_str(), 0644);
    EXPECT_EQ(CredentialStore(target).unseal(sealed), SECRET);
    EXPECT_EQ(permissions(target), 0600u);

    // An unwritable place for the key.
    EXPECT_THROW(CredentialStore("/proc/no-such-place/key").seal(SECRET), CredentialStoreError);
    EXPECT_NO_SECRET_IN_LOG(log, SECRET);
}

TEST(CredentialStoreTest, DefaultKeyFileIsInTheUserConfigFolder)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-home", 1);
    EXPECT_EQ(CredentialStore::defaultKeyFile("com.korvane.tessaroc"),
              fs::path("/tmp/cfg-home/com.korvane.tessaroc/credentials.key"));
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/tmp/home-x", 1);
    EXPECT_EQ(CredentialStore::defaultKeyFile("app"), fs::path("/tmp/home-x/.config/app/credentials.key"));
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a b"}) {
        EXPECT_THROW(CredentialStore::defaultKeyFile(bad), std::invalid_argument) << bad;
    }
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (oldHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}
