/*
 * Drives deferred file work against a temporary directory: a request goes into a queue, a frame of
 * the test clock runs it, and a callback brings the result back. The fixture points the shared
 * Files instance at folders inside that directory before a test and puts the defaults back
 * afterwards, since the next test gets the same instance. The usual path is to ask, advance one
 * frame, then check both the callback's result and the disk. AtomicFile is tested without fixture
 * or clock, because it works inside the call and reports failure by throwing.
 */
#include "platform/io/Files.h"
#include "platform/io/AtomicFile.h"

#include "support/TempDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;
using plat::FileEntry;
using plat::FileResult;
using plat::Files;
using testing_support::TempDir;
using testing_support::TestClock;

namespace {

class FilesTest : public ::testing::Test
{
protected:
    TestClock clock;
    TempDir temp{"tessaroc-files"};
    Files& files = Files::instance();

    void SetUp() override
    {
        files.setApplicationDirectory(temp / "app");
        files.setStorageDirectory(temp / "storage");
        files.setCacheDirectory(temp / "cache");
        // The read-only cases need a real file in the application folder, so that a refusal can be
        // told apart from a missing file.
        temp.write("app/assets/application.xml", "<application/>");
    }
    void TearDown() override
    {
        // The order matters: queued work is flushed while the test's folders are still set, and
        // gtest runs TearDown before it destroys temp, so the shared instance is back on its
        // defaults before the folders vanish.
        files.flush();
        files.useDefaultDirectories();
    }

    // The names in a folder, sorted.
    static std::vector<std::string> namesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives entries in an unspecified order, so without the sort a
        // comparison with a fixed list could fail by chance.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(FilesTest, WritesLandOnALaterFrameWholeAndInOrder)
{
    // No step of the test makes the "1.0" folder, so the write has to create it.
    const fs::path target = files.storageDirectory() / "1.0" / "atlas.xml";
    std::vector<FileResult> results;
    files.writeFile(target, std::string("first"), [&](const FileResult& r) { results.push_back(r); });
    files.writeFile(target, std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'},
                    [&](const FileResult& r) { results.push_back(r); });
    std::vector<FileEntry> listed;
    files.listDirectory(target.parent_path(),
                        [&](const std::vector<FileEntry>& entries, const FileResult&) { listed = entries; });
    EXPECT_FALSE(fs::exists(target)) << "nothing happens inside the call";
    // Three are pending: the two writes to the same path and the listing.
    EXPECT_EQ(files.pendingOperations(), 3u);

    clock.frames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok()) << results[0].error;
    EXPECT_TRUE(results[1].ok()) << results[1].error;
    EXPECT_EQ(TempDir::read(target), "second");
    EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"atlas.xml"})
        << "no temporary file stays";
    ASSERT_EQ(listed.size(), 1u) << "the listing ran after the writes asked for before it";
    // "second" has six bytes and "first" has five, so a size of 6 shows that the listing saw the
    // later write.
    EXPECT_EQ(listed[0].size, 6u);
}

TEST_F(FilesTest, ListingGivesNamesFoldersAndSizes)
{
    temp.write("storage/b.db", "12345");
    temp.write("storage/1.0/x.png", "x");
    temp.write("storage/backup/y", "");
    // The optional tells a callback that gave an empty list from one that did not run.
    std::optional<std::vector<FileEntry>> listed;
    files.listDirectory(files.storageDirectory(),
                        [&](const std::vector<FileEntry>& entries, const FileResult& r) {
                            EXPECT_TRUE(r.ok()) << r.error;
                            listed = entries;
                        });
    clock.frames(1);
    ASSERT_TRUE(listed);
    // The listing is not recursive: x.png and y show up only through their folders. The order is
    // by character, and '.' sorts before 'a', which puts "b.db" ahead of "backup".
    ASSERT_EQ(listed->size(), 3u);
    EXPECT_EQ((*listed)[0].name, "1.0");
    EXPECT_TRUE((*listed)[0].isDirectory);
    EXPECT_EQ((*listed)[1].name, "b.db");
    EXPECT_FALSE((*listed)[1].isDirectory);
    EXPECT_EQ((*listed)[1].size, 5u);
    EXPECT_EQ((*listed)[2].name, "backup");

    FileResult missing;
    files.listDirectory(temp / "nowhere",
                        [&](const std::vector<FileEntry>&, const FileResult& r) { missing = r; });
    clock.frames(1);
    EXPECT_NE(missing.error.find("Files::listDirectory :: no such folder >> "), std::string::npos)
        << missing.error;
}

TEST_F(FilesTest, DeletesFilesAndWholeFoldersAndReportsWhatFailed)
{
    temp.write("storage/0.9/deep/a.png", "a");
    temp.write("storage/old.txt", "o");
    struct Case
    {
        std::function<void(Files::DoneCallback)> ask;
        const char* error; // empty when it succeeds
    };
    const fs::path storage = files.storageDirectory();
    // The cases run in this order and depend on it: old.txt is deleted by the second one, so the
    // third, with the same path, must report a missing file.
    const Case cases[] = {
        {[&](auto done) { files.deleteDirectory(storage / "0.9", done); }, ""},
        {[&](auto done) { files.deleteFile(storage / "old.txt", done); }, ""},
        {[&](auto done) { files.deleteFile(storage / "old.txt", done); },
         "Files::deleteFile :: no such file"},
        {[&](auto done) { files.deleteFile(storage, done); }, "Files::deleteFile :: is a folder"},
        {[&](auto done) { files.deleteDirectory(storage / "none", done); },
         "Files::deleteDirectory :: no such folder"},
        {[&](auto done) { files.deleteFile(temp / "app/assets/application.xml", done); },
         "Files::deleteFile :: the application folder is read only"},
        {[&](auto done) { files.deleteDirectory(temp / "app/assets", done); },
         "Files::deleteDirectory :: the application folder is read only"},
        {[&](auto done) { files.writeFile(temp / "app/assets/new.txt", "x", done); },
         "Files::writeFile :: the application folder is read only"},
    };
    for (const auto& c : cases) {
        std::optional<FileResult> result;
        c.ask([&](const FileResult& r) { result = r; });
        // One frame per case completes it before the next is asked, so a case sees the disk as its
        // predecessors left it.
        clock.frames(1);
        ASSERT_TRUE(result) << c.error;
        if (*c.error) {
            // rfind with position 0 can match at index 0 alone, which makes this a test for a
            // prefix; the rest of the message may vary.
            EXPECT_EQ(result->error.rfind(c.error, 0), 0u) << result->error;
        } else {
            EXPECT_TRUE(result->ok()) << result->error;
        }
    }
    // The storage folder itself must still exist, or namesIn would throw: deleteFile refused it,
    // and deleteDirectory removed "0.9" together with the nested deep/a.png.
    EXPECT_EQ(namesIn(storage), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(temp / "app/assets/application.xml"));
    EXPECT_FALSE(fs::exists(temp / "app/assets/new.txt"));
}

TEST_F(FilesTest, CallbacksOfAGoneOwnerAreSkippedButTheWorkIsDone)
{
    int calls = 0;
    {
        // The owner dies at the end of this block, before the frame that does the write. Its token
        // then suppresses the callback but does not cancel the write.
        plat::Owner owner;
        files.writeFile(
            files.storageDirectory() / "f", "data", [&](const FileResult&) { ++calls; }, owner.token());
    }
    clock.frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TempDir::read(files.storageDirectory() / "f"), "data");
}

TEST_F(FilesTest, StorageAndCacheFollowTheXdgFolders)
{
    struct Env
    {
        const char* name;
        // Stays empty for a variable that was not set, so that restoring can unset it again
        // instead of setting it to an empty text.
        std::optional<std::string> saved;
    };
    Env saved[] = {{"XDG_DATA_HOME", {}}, {"XDG_CACHE_HOME", {}}, {"HOME", {}}};
    for (auto& e : saved) {
        if (const char* v = std::getenv(e.name)) {
            // Copied into a string, because the pointer from getenv may become invalid once setenv
            // changes the variable.
            e.saved = v;
        }
    }
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (temp / "xcache").c_str(), 1);
    files.useDefaultDirectories();
    // The storage folder is the game's own: the start-up clean-up empties it.
    EXPECT_EQ(files.storageDirectory(), temp / "data" / "tessaroc");
    EXPECT_TRUE(fs::is_directory(temp / "data" / "tessaroc"));
    // Unlike the storage path, the cache path gets no folder name of the game appended.
    EXPECT_EQ(files.cacheDirectory(), temp / "xcache");
    EXPECT_TRUE(fs::exists(files.applicationDirectory() / "assets" / "application.xml"));

    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", (temp / "home").c_str(), 1);
    files.useDefaultDirectories();
    // Both values now derive from HOME: storage because the relative XDG path is skipped, the
    // cache because its variable is unset.
    EXPECT_EQ(files.storageDirectory(), temp / "home" / ".local/share" / "tessaroc");
    EXPECT_EQ(files.cacheDirectory(), temp / "home" / ".cache");

    // The checks above use EXPECT, which carries on after a failure, so the process-wide
    // environment is still restored for the tests that follow.
    for (const auto& e : saved) {
        if (e.saved) {
            setenv(e.name, e.saved->c_str(), 1);
        } else {
            unsetenv(e.name);
        }
    }
}

TEST_F(FilesTest, PreventBackupIsRememberedOnly)
{
    const fs::path db = files.storageDirectory() / "ts_asset.db";
    EXPECT_FALSE(files.preventBackup(db));
    files.setPreventBackup(db, true);
    // The extra "." step names the same file, so the mark has to be found by the path's meaning
    // and not by its exact spelling.
    EXPECT_TRUE(files.preventBackup(files.storageDirectory() / "." / "ts_asset.db"));
    EXPECT_FALSE(fs::exists(db));
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir temp;
    const fs::path target = temp.write("keep/store.json", "old");
    // A folder standing where the file should go cannot be replaced by a rename.
    fs::create_directories(temp / "keep" / "blocked");
    EXPECT_THROW(plat::AtomicFile::write(temp / "keep" / "blocked", "new"), std::runtime_error);
    try {
        // store.json is a regular file, so it cannot become the parent folder of "below", and the
        // write fails before it has a place for its data.
        plat::AtomicFile::write(temp / "keep" / "store.json" / "below", "new");
        FAIL() << "a file cannot hold a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("AtomicFile::write :: making the folder failed >> "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(TempDir::read(target), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp / "keep")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The exact list covers both failures at once: a leftover temporary file from either would
    // appear as a third name.
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "store.json"}));
}
