// Checks the committed texture atlases against their page pictures and against the texture table
// of docs/textures.md: every sub-texture inside its page with a gap to its neighbours, and every
// documented name present in its atlas at its documented size. The common atlases are named by
// their file stem ("icongroup"), the icon sheets as "icons/" + stem ("icons/skill1"), any other
// atlas the table names by its path below assets/textures ("battle/resultscreen").
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = TESSAROC_SOURCE_DIR;
const fs::path kCommon = kRoot / "assets" / "textures" / "common";
const fs::path kIcons = kRoot / "assets" / "textures" / "icons";

struct Size
{
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.width << " x " << s.height;
}

struct Region
{
    std::string name;
    int x, y, width, height;
};

// Width and height from a PNG's header, or 0 x 0 when the file is missing or not a PNG.
Size pngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return {};
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR") {
        return {};
    }
    auto be32 = [&](int at) {
        return static_cast<int>(std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                                std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]));
    };
    return {be32(16), be32(20)};
}

std::vector<fs::path> atlasFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets" / "textures")) {
        if (entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The page picture of an atlas XML: the PNG named like its imagePath, beside it.
fs::path pagePng(const fs::path& xml, const pugi::xml_node& root)
{
    fs::path image = root.attribute("imagePath").as_string();
    return xml.parent_path() / (image.stem().string() + ".png");
}

std::vector<Region> regions(const pugi::xml_node& root)
{
    std::vector<Region> out;
    for (pugi::xml_node sub : root.children("SubTexture")) {
        out.push_back({sub.attribute("name").as_string(), sub.attribute("x").as_int(-1),
                       sub.attribute("y").as_int(-1), sub.attribute("width").as_int(),
                       sub.attribute("height").as_int()});
    }
    return out;
}

struct DocRow
{
    std::string name;
    std::string holder; // an atlas name, or the path of a single picture
    Size size;
};

// The texture rows of docs/textures.md: "| `name` | atlas or file | W x H | ...".
std::vector<DocRow> documentedTextures()
{
    std::ifstream in(kRoot / "docs" / "textures.md");
    const std::regex row(R"(^\|\s*`([^`]+)`\s*\|\s*([^|]+?)\s*\|\s*(\d+)\s*x\s*(\d+)\s*\|)");
    std::vector<DocRow> rows;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, row)) {
            rows.push_back({m[1], m[2], {std::stoi(m[3]), std::stoi(m[4])}});
        }
    }
    return rows;
}

} // namespace

TEST(TextureAtlasFilesTest, EverySubTextureLiesInsideItsPageApartFromItsNeighbours)
{
    const auto files = atlasFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& xml : files) {
        SCOPED_TRACE(xml.string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(xml.c_str()));
        pugi::xml_node root = doc.child("TextureAtlas");
        ASSERT_TRUE(root);
        const Size page = pngSize(pagePng(xml, root));
        ASSERT_GT(page.width, 0) << "no page picture " << pagePng(xml, root);
        EXPECT_LE(page.width, 2048);
        EXPECT_LE(page.height, 2048);

        const auto subs = regions(root);
        ASSERT_FALSE(subs.empty());
        std::set<std::string> names;
        for (const Region& r : subs) {
            EXPECT_FALSE(r.name.empty());
            EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
            EXPECT_GT(r.width, 0) << r.name;
            EXPECT_GT(r.height, 0) << r.name;
            EXPECT_GE(r.x, 0) << r.name;
            EXPECT_GE(r.y, 0) << r.name;
            EXPECT_LE(r.x + r.width, page.width) << r.name;
            EXPECT_LE(r.y + r.height, page.height) << r.name;
        }
        // Each picture's edge is copied one pixel outwards, so neighbours need two pixels between them.
        for (size_t i = 0; i < subs.size(); ++i) {
            for (size_t j = i + 1; j < subs.size(); ++j) {
                const Region& a = subs[i];
                const Region& b = subs[j];
                const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                                   a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " are closer than 2 px";
            }
        }
    }
}

TEST(TextureAtlasFilesTest, EveryDocumentedTextureIsInItsAtlasAtItsSizeAndNoneIsUndocumented)
{
    const auto rows = documentedTextures();
    ASSERT_FALSE(rows.empty());

    // Any other atlas that a row names, by its path below assets/textures ("draw/draw"), is held to
    // the table the same way; the battle's own atlases are documented in docs/battle-art.md.
    std::set<std::string> holders;
    for (const DocRow& row : rows) {
        holders.insert(row.holder);
    }
    std::map<std::string, std::map<std::string, Size>> atlases; // atlas -> name -> size
    for (const fs::path& xml : atlasFiles()) {
        std::string atlas;
        if (xml.parent_path() == kCommon) {
            atlas = xml.stem().string();
        } else if (xml.parent_path() == kIcons) {
            atlas = "icons/" + xml.stem().string();
        } else {
            atlas = fs::relative(xml, kRoot / "assets" / "textures").replace_extension().generic_string();
            if (!holders.contains(atlas)) {
                continue;
            }
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(xml.c_str())) << xml;
        for (const Region& r : regions(doc.child("TextureAtlas"))) {
            atlases[atlas][r.name] = {r.width, r.height};
        }
    }

    std::map<std::string, std::set<std::string>> documented;
    for (const DocRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.holder.ends_with(".png")) {
            EXPECT_EQ(pngSize(kRoot / row.holder), row.size) << row.holder;
            EXPECT_EQ(fs::path(row.holder).stem().string(), row.name);
            continue;
        }
        const auto atlas = atlases.find(row.holder);
        if (atlas == atlases.end() || !atlas->second.contains(row.name)) {
            ADD_FAILURE() << row.name << " is missing from the atlas " << row.holder;
            continue;
        }
        EXPECT_EQ(atlas->second.at(row.name), row.size);
        documented[row.holder].insert(row.name);
    }
    for (const auto& [atlas, textures] : atlases) {
        for (const auto& [name, size] : textures) {
            EXPECT_TRUE(documented[atlas].contains(name))
                << atlas << " holds " << name << ", not in docs/textures.md";
        }
    }
}
