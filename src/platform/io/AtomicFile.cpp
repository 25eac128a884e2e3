/*
 * Replaces a file by filling a new temporary one, syncing and closing it, renaming it over the
 * target and then syncing the folder. The order matters: with the data synced before the rename,
 * the target's name does not come to stand for bytes that have not been flushed. A failure after
 * the temporary file is opened removes that file and throws.
 */
#include "platform/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace plat {

namespace {

// The error number is a parameter because cleanup calls may overwrite errno before the message is
// built.
[[noreturn]] void fail(const char* step, const std::filesystem::path& target, int error)
{
    throw std::runtime_error(std::string("AtomicFile::write :: ") + step + " failed >> " + target.string() +
                             ": " + std::strerror(error));
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the
        // other 6.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; file systems that cannot sync a folder are left as they are.
void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void AtomicFile::write(const std::filesystem::path& target, std::string_view bytes, mode_t mode)
{
    // Shared by all threads; the first two calls in process 41 for save.dat use .save.dat.tmp-41-0
    // and .save.dat.tmp-41-1.
    static std::atomic<unsigned> counter{0};

    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path, so the current folder stands in for it.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        fail("making the folder", target, ec.value());
    }

    // Hidden, unique per process and call, in the same folder so that the rename stays on one
    // file system.
    const std::filesystem::path temporary =
        folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        fail("opening a temporary file", target, errno);
    }
    auto abandon = [&](const char* step) {
        // Saved first, since close and unlink may change errno.
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(step, target, error);
    };
    if (!writeAll(fd, bytes)) {
        abandon("writing");
    }
    if (::fsync(fd) != 0) {
        abandon("flushing");
    }
    // This does not go through abandon, which would close the same descriptor a second time.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        fail("closing", target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        fail("replacing the file", target, error);
    }
    syncFolder(folder);
}

} // namespace plat
