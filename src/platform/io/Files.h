// The file system as the game sees it: the packaged application folder (read only), the storage
// folder, the optional cache folder, and listing, deletion and writing that finish on the frame
// clock so that the frame that asks never waits for the disk.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/core/OwnerToken.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plat {

// One entry of a folder listing.
struct FileEntry
{
    std::string name;
    bool isDirectory = false;
    std::uint64_t size = 0; // 0 for folders
};

// The outcome of an asynchronous operation: an empty error means it succeeded.
struct FileResult
{
    std::string error;
    bool ok() const { return error.empty(); }
};

class Files : public Animatable
{
public:
    using ListingCallback =
        std::function<void(const std::vector<FileEntry>& entries, const FileResult& result)>;
    using DoneCallback = std::function<void(const FileResult& result)>;

    // The application's file system, on the main frame clock.
    static Files& instance();

    Files();
    ~Files() override;

    // The packaged files (the folder that holds "assets/"): the nearest folder at or above the
    // executable that has "assets/application.xml", else the source tree of this build.
    const std::filesystem::path& applicationDirectory() const { return _applicationDirectory; }
    // Where the game keeps what must outlive a run: $XDG_DATA_HOME/tessaroc (or
    // ~/.local/share/tessaroc); made when first asked for.
    std::filesystem::path storageDirectory() const;
    // The user's cache folder, $XDG_CACHE_HOME (or ~/.cache); none when neither is known.
    std::optional<std::filesystem::path> cacheDirectory() const;

    // Tests and tools point the folders elsewhere; useDefaultDirectories goes back.
    void setApplicationDirectory(std::filesystem::path folder);
    void setStorageDirectory(std::filesystem::path folder);
    void setCacheDirectory(std::optional<std::filesystem::path> folder);
    void useDefaultDirectories();

    bool exists(const std::filesystem::path& path) const;
    // True for paths inside the application folder (and outside the storage and cache folders):
    // writing and deleting there is refused.
    bool isReadOnly(const std::filesystem::path& path) const;

    // Lists a folder (name, folder flag, size), sorted by name, on a later frame.
    void listDirectory(const std::filesystem::path& folder, ListingCallback done, OwnerToken owner = {});
    // Deletes one file on a later frame; a folder or a missing file is an error.
    void deleteFile(const std::filesystem::path& file, DoneCallback done = {}, OwnerToken owner = {});
    // Deletes a folder with everything in it on a later frame; a missing folder is an error.
    void deleteDirectory(const std::filesystem::path& folder, DoneCallback done = {}, OwnerToken owner = {});
    // Writes a whole file on a later frame, through a temporary file and a rename, so that a write
    // cut off half way leaves the old file or none. Folders are made as needed. done is optional:
    // most callers fire and forget.
    void writeFile(const std::filesystem::path& file, std::string bytes, DoneCallback done = {},
                   OwnerToken owner = {});
    void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                   DoneCallback done = {}, OwnerToken owner = {});

    // The exclude-from-backup flag. Desktop backups do not consult it, so it only remembers the
    // value for whoever reads it back.
    void setPreventBackup(const std::filesystem::path& path, bool prevent);
    bool preventBackup(const std::filesystem::path& path) const;

    // Operations asked for and not yet run.
    std::size_t pendingOperations() const { return _jobs.size(); }
    // Runs every pending operation now, callbacks included; for shutting down.
    void flush();

    // Runs the operations that were pending when the frame began.
    void advanceTime(double seconds) override;

private:
    std::filesystem::path _applicationDirectory;
    std::filesystem::path _storageDirectory;
    std::optional<std::filesystem::path> _cacheDirectory;
    mutable bool _storageMade = false;
    std::set<std::string> _preventBackup;
    std::deque<std::function<void()>> _jobs;

    void enqueue(std::function<void()> job);
    void runJobs(std::size_t count);
    // The error text for a write or delete that the application folder's protection refuses.
    std::string refusal(const char* method, const std::filesystem::path& path) const;
};

} // namespace plat
