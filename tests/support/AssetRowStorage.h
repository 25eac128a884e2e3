// The asset database as the asset loaders see it: cached rows by path, and a stand-in asset
// server that the download fills them from on the next frame; the rest of the storage keeps
// nothing. Also the row makers and a fake package loader for those tests.
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/display/UrlLoader.h"
#include "platform/io/AtfTexture.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Zlib.h"
#include "support/StorageStub.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct AssetRowStorage : StorageStub
{
    using Row = vk::controller::CachedAssetRow;

    // One saveCacheFile call.
    struct Download
    {
        std::vector<std::string> files;
        std::string server;
    };

    std::map<std::string, Row> rows;
    // What the asset server holds, by listed path; a download stores these rows.
    std::map<std::string, Row> server;
    std::vector<std::string> asked;
    std::vector<Download> downloads;

    std::optional<Row> getAsset(const std::string& path) override
    {
        asked.push_back(path);
        auto it = rows.find(path);
        return it == rows.end() ? std::nullopt : std::optional<Row>(it->second);
    }
    void saveCacheFile(const std::vector<std::string>& files, const std::string& root, Callback onComplete,
                       ProgressCallback, ErrorCallback, SaveCallback) override
    {
        downloads.push_back({files, root});
        plat::FrameClock::main().delayCall(
            [this, files, onComplete] {
                for (const std::string& path : files) {
                    if (auto it = server.find(path); it != server.end()) {
                        rows[path] = it->second;
                    }
                }
                if (onComplete) {
                    onComplete();
                }
            },
            0);
    }

    // A compressed-texture row of a plain 8 x 8 white picture.
    static Row atfRow(const std::string& path)
    {
        plat::RgbaImage image{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0xFF)};
        std::vector<std::uint8_t> atf = plat::AtfTexture::encode(image);
        return Row{path, "atf", "2", plat::Zlib::compress(atf), 0, 0};
    }
    // A picture row of width x height pixels (alpha, red, green, blue).
    static Row pngRow(const std::string& path, int width, int height)
    {
        std::vector<std::uint8_t> argb(static_cast<std::size_t>(width * height) * 4, 0xFF);
        return Row{path, "png", "2", plat::Zlib::compress(argb), width, height};
    }
    static Row xmlRow(const std::string& path, const std::string& text)
    {
        return Row{path, "xml", "2", std::vector<std::uint8_t>(text.begin(), text.end()), 0, 0};
    }
    // A texture atlas of the picture image with the one 4 x 4 frame image + "_a".
    static std::string atlasXml(const std::string& image)
    {
        return "<TextureAtlas imagePath=\"" + image + ".png\"><SubTexture name=\"" + image +
               "_a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>";
    }
};

// The package as a set of files by URL, answered on the next frame; a URL it lacks fails.
// Counts every URL asked for.
struct PackageLoader : plat::UrlLoader
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::vector<std::string> urls;

    void load(const std::string& url, Callback done) override
    {
        urls.push_back(url);
        plat::UrlLoadResult result;
        if (auto it = files.find(url); it != files.end()) {
            result.ok = true;
            result.bytes = it->second;
        } else {
            result.error = "not here";
        }
        plat::FrameClock::main().delayCall([done, result] { done(result); }, 0);
    }
    void add(const std::string& url, const std::string& text) { files[url].assign(text.begin(), text.end()); }
    void addPicture(const std::string& url, int width = 8, int height = 8)
    {
        plat::RgbaImage image{width, height,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 0x80)};
        files[url] = plat::ImageCodec::encodePng(image);
    }
};

} // namespace testing_support
