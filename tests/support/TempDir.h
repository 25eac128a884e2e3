// A fresh temporary directory, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir
{
public:
    explicit TempDir(const std::string& prefix = "tessaroc-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    // Writes a file below the directory (folders made as needed) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;
    static std::string read(const std::filesystem::path& file);

private:
    std::filesystem::path _path;
};

} // namespace testing_support
