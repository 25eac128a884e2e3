/*
 * Runs file operations as queued jobs on the main frame clock and hands each result to a callback.
 * A public operation decides at the call whether the path may be changed, then enqueues a job that
 * does the disk work and reports back, so callbacks do not run inside the call that asked for
 * them. The jobs run one after another on the thread that drives the clock or calls flush, in the
 * order they were asked for. The application, storage and cache folders are settings of the one
 * shared object, and the write checks depend on them.
 */
#include "platform/io/Files.h"

#include "platform/core/FrameClock.h"
#include "platform/core/UncaughtError.h"
#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

namespace {

constexpr const char* APP_FOLDER_NAME = "tessaroc";

// An XDG base folder from the environment: only absolute paths count, as the XDG rules say.
std::optional<fs::path> xdgFolder(const char* variable, const char* homeRelative)
{
    // An empty or relative value is passed over. With the variable unset and HOME=/home/u,
    // ".local/share" gives /home/u/.local/share.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) {
        return fs::path(value);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / homeRelative;
    }
    return std::nullopt;
}

fs::path defaultApplicationDirectory()
{
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's folder to the first one that holds the assets: for
        // /opt/game/bin/app it tries /opt/game/bin, /opt/game, /opt and then /.
        for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (fs::exists(folder / "assets" / "application.xml", ec)) {
                return folder;
            }
            // The parent of the root is the root itself, so without this stop the climb would not
            // end.
            if (folder == folder.root_path()) {
                break;
            }
        }
    }
#ifdef TESSAROC_SOURCE_DIR
    return fs::path(TESSAROC_SOURCE_DIR);
#else
    return fs::current_path(ec);
#endif
}

fs::path normalised(const fs::path& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    // Links are resolved in the part of the path that exists and the rest is kept, so a file still
    // to be written can be compared too.
    fs::path canonical = fs::weakly_canonical(ec ? path : absolute, ec);
    return (ec ? absolute : canonical).lexically_normal();
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    // Compares whole path elements, not text: seen from /a/b, /a/b/c is "c" and inside, while
    // /a/bc is "../bc" and outside. The folder itself gives "." and counts as inside.
    fs::path relative = normalised(path).lexically_relative(normalised(folder));
    return !relative.empty() && *relative.begin() != "..";
}

void deliver(const Files::DoneCallback& done, const OwnerToken& owner, const FileResult& result)
{
    // The owner is checked when the result is ready. If it has gone, the disk work has still been
    // done and only the callback is dropped.
    if (done && owner.alive()) {
        runGuarded([&] { done(result); });
    }
}

std::string failure(const char* method, const char* what, const fs::path& path,
                    const std::error_code& ec = {})
{
    std::string text = std::string("Files::") + method + " :: " + what + " >> " + path.string();
    if (ec) {
        text += ": " + ec.message();
    }
    return text;
}

} // namespace

Files& Files::instance()
{
    static Files files;
    return files;
}

Files::Files()
{
    useDefaultDirectories();
}

Files::~Files() = default;

fs::path Files::storageDirectory() const
{
    // Made on first use, and tried again on later calls until it succeeds.
    if (!_storageMade) {
        std::error_code ec;
        fs::create_directories(_storageDirectory, ec);
        // A folder that cannot be made is reported by the first operation that needs it.
        _storageMade = !ec;
    }
    return _storageDirectory;
}

std::optional<fs::path> Files::cacheDirectory() const
{
    return _cacheDirectory;
}

void Files::setApplicationDirectory(fs::path folder)
{
    _applicationDirectory = std::move(folder);
}

void Files::setStorageDirectory(fs::path folder)
{
    _storageDirectory = std::move(folder);
    // The new folder has not been made yet, so the next storageDirectory call must try.
    _storageMade = false;
}

void Files::setCacheDirectory(std::optional<fs::path> folder)
{
    _cacheDirectory = std::move(folder);
}

// Replaces folders chosen earlier through the setters as well.
void Files::useDefaultDirectories()
{
    _applicationDirectory = defaultApplicationDirectory();
    if (auto data = xdgFolder("XDG_DATA_HOME", ".local/share")) {
        _storageDirectory = *data / APP_FOLDER_NAME;
    } else {
        // Without a usable environment, storage falls back to a folder under the system's
        // temporary one.
        _storageDirectory = fs::temp_directory_path() / (std::string(APP_FOLDER_NAME) + "-storage");
    }
    _storageMade = false;
    _cacheDirectory = xdgFolder("XDG_CACHE_HOME", ".cache");
}

bool Files::exists(const fs::path& path) const
{
    std::error_code ec;
    // A path that cannot be examined, for example for lack of permission, counts as missing.
    return fs::exists(path, ec);
}

bool Files::isReadOnly(const fs::path& path) const
{
    // Storage and cache are tested first so that they stay writable even when they lie inside the
    // application folder. A path outside all three is not read only.
    if (isInside(path, _storageDirectory) || (_cacheDirectory && isInside(path, *_cacheDirectory))) {
        return false;
    }
    return isInside(path, _applicationDirectory);
}

std::string Files::refusal(const char* method, const fs::path& path) const
{
    // An empty text means the path may be changed. The jobs start their result from this text and
    // touch the disk only if it is ok.
    return isReadOnly(path) ? failure(method, "the application folder is read only", path) : std::string();
}

void Files::listDirectory(const fs::path& folder, ListingCallback done, OwnerToken owner)
{
    enqueue([folder, done = std::move(done), owner] {
        std::vector<FileEntry> entries;
        FileResult result;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            result.error = failure("listDirectory", "no such folder", folder, ec);
        } else {
            // Lists one level only. Incrementing with an error code ends the loop on a failure
            // instead of throwing; the entries read so far are still delivered, together with the
            // error.
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                FileEntry entry;
                entry.name = it->path().filename().string();
                std::error_code entryError;
                entry.isDirectory = it->is_directory(entryError);
                if (!entry.isDirectory) {
                    std::uintmax_t size = it->file_size(entryError);
                    // An entry whose size cannot be read, such as a dangling link, is listed with
                    // size 0 rather than failing the whole listing.
                    entry.size = entryError ? 0 : static_cast<std::uint64_t>(size);
                }
                entries.push_back(std::move(entry));
            }
            if (ec) {
                result.error = failure("listDirectory", "cannot read the folder", folder, ec);
            }
            // The file system gives no fixed order, so entries are sorted by name; the comparison
            // is by bytes, which puts "B" before "a".
            std::sort(entries.begin(), entries.end(),
                      [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
        }
        if (done && owner.alive()) {
            runGuarded([&] { done(entries, result); });
        }
    });
}

void Files::deleteFile(const fs::path& file, DoneCallback done, OwnerToken owner)
{
    std::string refused = refusal("deleteFile", file);
    enqueue([file, refused, done = std::move(done), owner] {
        FileResult result{refused};
        std::error_code ec;
        if (result.ok()) {
            // The status is that of a link itself, not of its goal. A link to a folder is
            // therefore deleted as a file, and a dangling link still counts as existing.
            fs::file_status status = fs::symlink_status(file, ec);
            if (!fs::exists(status)) {
                result.error = failure("deleteFile", "no such file", file);
            } else if (fs::is_directory(status)) {
                result.error = failure("deleteFile", "is a folder", file);
            } else if (!fs::remove(file, ec)) {
                result.error = failure("deleteFile", "cannot delete", file, ec);
            }
        }
        deliver(done, owner, result);
    });
}

void Files::deleteDirectory(const fs::path& folder, DoneCallback done, OwnerToken owner)
{
    std::string refused = refusal("deleteDirectory", folder);
    enqueue([folder, refused, done = std::move(done), owner] {
        FileResult result{refused};
        std::error_code ec;
        if (result.ok()) {
            fs::file_status status = fs::symlink_status(folder, ec);
            if (!fs::exists(status)) {
                // A missing folder is an error here, although remove_all alone would accept it and
                // return 0.
                result.error = failure("deleteDirectory", "no such folder", folder);
            } else if (!fs::is_directory(status)) {
                // A link to a folder ends up here, so its contents are not deleted through the
                // link.
                result.error = failure("deleteDirectory", "not a folder", folder);
            } else if (fs::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1) || ec) {
                result.error = failure("deleteDirectory", "cannot delete", folder, ec);
            }
        }
        deliver(done, owner, result);
    });
}

void Files::writeFile(const fs::path& file, std::string bytes, DoneCallback done, OwnerToken owner)
{
    std::string refused = refusal("writeFile", file);
    // The job owns the bytes, so the caller need not keep them until the frame in which they are
    // written.
    enqueue([file, refused, bytes = std::move(bytes), done = std::move(done), owner] {
        FileResult result{refused};
        if (result.ok()) {
            try {
                AtomicFile::write(file, bytes);
            } catch (const std::exception& e) {
                result.error = e.what();
            }
        }
        deliver(done, owner, result);
    });
}

void Files::writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes, DoneCallback done,
                      OwnerToken owner)
{
    writeFile(file, std::string(bytes.begin(), bytes.end()), std::move(done), std::move(owner));
}

void Files::setPreventBackup(const fs::path& path, bool prevent)
{
    if (prevent) {
        // Stored in normalised form, so "a/../b" and "b" name the same entry. The mark is held in
        // this set and nothing is written to the disk.
        _preventBackup.insert(normalised(path).string());
    } else {
        _preventBackup.erase(normalised(path).string());
    }
}

bool Files::preventBackup(const fs::path& path) const
{
    return _preventBackup.count(normalised(path).string()) > 0;
}

void Files::enqueue(std::function<void()> job)
{
    _jobs.push_back(std::move(job));
    // Joins the clock only when not already on one, so several jobs queued in one frame add the
    // object once.
    if (!clock()) {
        FrameClock::main().add(this);
    }
}

void Files::runJobs(std::size_t count)
{
    // The count limits the round to jobs already waiting. The emptiness test is needed as well,
    // since a callback may call flush and drain the queue in the middle of the round.
    for (std::size_t i = 0; i < count && !_jobs.empty(); ++i) {
        std::function<void()> job = std::move(_jobs.front());
        // Removed before it runs, so the job may queue more work or flush without being run twice.
        _jobs.pop_front();
        runGuarded(job);
    }
}

void Files::advanceTime(double)
{
    // Operations asked for by the callbacks of this frame wait for the next one.
    runJobs(_jobs.size());
}

void Files::flush()
{
    // Unlike a frame, this also runs the jobs that callbacks add on the way; a callback that
    // queues a new job each time would keep it from returning.
    while (!_jobs.empty()) {
        runJobs(_jobs.size());
    }
}

} // namespace plat
