// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside
// the target, are flushed to the disk, and replace the target in one rename.
#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace plat {

class AtomicFile
{
public:
    AtomicFile() = delete;

    // Writes bytes as the whole content of target, making its folder when missing. mode is given
    // to a newly made file (before the umask). Throws std::runtime_error naming the step and the
    // target when any step fails; the target is then unchanged and no temporary file remains.
    static void write(const std::filesystem::path& target, std::string_view bytes, mode_t mode = 0644);
};

} // namespace plat
