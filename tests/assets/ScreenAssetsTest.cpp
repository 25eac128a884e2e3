// Checks every name the screens and the kit ask for against the packaged files: the lists of the
// view catalog name UI symbols and their children, common textures and frame lists, sounds,
// packaged files and language keys, and each must be there. Also checks the catalog itself:
// every built view has a name the start-up registers and can be made.
#include "mobile/controller/GameMobile.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/view/ViewCatalog.h"
#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieNode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using vk::mobile::controller::GameMobile;
using vk::mobile::utils::AssetManifest;
using vk::mobile::view::ViewCatalog;

namespace {

// Paths here are joined to this root and not to the working directory; the entries of COMMON_FILES
// and of the manifests' files lists are relative to it too.
const fs::path kRoot = TESSAROC_SOURCE_DIR;

// Returns the bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// a lost en.txt shows up later as each listed language key being reported missing.
std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texture names of the common set's atlases.
std::set<std::string> commonTextures()
{
    std::set<std::string> names;
    for (const char* file : GameMobile::COMMON_FILES) {
        const std::string path = file;
        // The length is tested first because size() - 4 would wrap around for a shorter path and
        // make substr throw.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".xml") {
            continue;
        }
        pugi::xml_document doc;
        // EXPECT and not ASSERT, since gtest's ASSERT macros only work in functions returning
        // void. A file that fails to load adds no names, so its textures are reported as missing
        // as well.
        EXPECT_TRUE(doc.load_file((kRoot / path).c_str())) << path;
        for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
            names.insert(sub.attribute("name").as_string());
        }
    }
    return names;
}

// The sound names of every packaged sound file (the file name without ".mp3").
std::set<std::string> packagedSounds()
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets" / "sounds")) {
        if (entry.path().extension() == ".mp3") {
            // Only the stem is kept, so the folder plays no part in a sound's name, and equal file
            // names in two folders count as one.
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

// Keys are the text before the first bar: "title|Hello|you" gives "title". Blank lines, lines
// starting with # and lines without a bar give no key. Only the English file is read.
std::set<std::string> languageKeys()
{
    std::set<std::string> keys;
    std::istringstream lines(read(kRoot / "assets" / "lang" / "en.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto bar = line.find('|');
        if (bar != std::string::npos) {
            keys.insert(line.substr(0, bar));
        }
    }
    return keys;
}

// Loads each packaged SVG movie into a registry owned by the fixture, so the symbols looked up are
// those of the packaged files and nothing registered globally can hide a gap.
class ScreenAssetsTest : public ::testing::Test
{
protected:
    plat::ClassRegistry movies;

    void SetUp() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets" / "swf")) {
            if (entry.path().extension() == ".svg") {
                // generic_string gives forward slashes on all platforms, so a movie in a subfolder
                // gets the same name everywhere.
                const std::string name =
                    fs::relative(entry.path(), kRoot / "assets" / "swf").generic_string();
                plat::MovieLoadResult result = plat::MovieLibrary::load(read(entry.path()), name, movies);
                EXPECT_TRUE(result.ok()) << name;
            }
        }
    }
};

TEST_F(ScreenAssetsTest, EveryNameAListHoldsIsInThePackagedFiles)
{
    const std::set<std::string> textures = commonTextures();
    const std::set<std::string> sounds = packagedSounds();
    const std::set<std::string> keys = languageKeys();
    std::string missing;
    // Misses are gathered in one string and checked once at the end, so a single run names all of
    // them with the manifest that asks for each.
    auto lack = [&](const AssetManifest& list, const std::string& what) {
        missing += "\n  " + list.owner + ": " + what;
    };

    for (const AssetManifest* list : ViewCatalog::allManifests()) {
        ASSERT_NE(list, nullptr);
        for (const auto& symbol : list->symbols) {
            if (!movies.contains(symbol.name)) {
                lack(*list, "symbol " + symbol.name);
                // A missing symbol is reported once; its children cannot be looked up without an
                // instance.
                continue;
            }
            auto instance = movies.create<plat::MovieNode>(symbol.name);
            const plat::MovieContainer* container = instance->asContainer();
            for (const auto& child : symbol.children) {
                auto found = container ? container->getChildByName(child) : nullptr;
                // A child must sit directly in the symbol: a match whose parent is another node is
                // still reported. When the symbol is no container, each of its listed children is
                // lacking.
                if (!found || found->parent() != container) {
                    lack(*list, "child " + symbol.name + "/" + child);
                }
            }
        }
        for (const auto& name : list->textures) {
            if (!textures.count(name)) {
                lack(*list, "common texture " + name);
            }
        }
        for (const auto& prefix : list->frames) {
            // rfind with position 0 only matches at the start, so the prefix "walk" is met by
            // "walk_01" but not by "sidewalk_01". One such texture is enough.
            const bool any = std::any_of(textures.begin(), textures.end(),
                                         [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
            if (!any) {
                lack(*list, "frame list " + prefix);
            }
        }
        for (const auto& name : list->sounds) {
            if (!sounds.count(name)) {
                lack(*list, "sound " + name);
            }
        }
        for (const auto& file : list->files) {
            if (!fs::exists(kRoot / file)) {
                lack(*list, "file " + file);
            }
        }
        for (const auto& key : list->langKeys) {
            if (!keys.count(key)) {
                lack(*list, "language key " + key);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "names the code asks for that the packaged files lack:" << missing;
}

TEST(ViewCatalogTest, EveryBuiltViewIsOneTheStartUpRegistersAndHasAList)
{
    std::set<std::string> seen;
    for (const ViewCatalog::View& view : ViewCatalog::views()) {
        EXPECT_TRUE(seen.insert(view.name).second) << view.name << " is listed twice";
        const auto& names = GameMobile::VIEW_CLASSES;
        EXPECT_NE(std::find(names.begin(), names.end(), view.name), names.end())
            << view.name << " is not a view name the start-up registers";
        // These two stop the test on failure, because the next line calls assets. make is only
        // tested for being set; no view is built here.
        ASSERT_TRUE(view.make) << view.name;
        ASSERT_NE(view.assets, nullptr) << view.name;
        EXPECT_EQ(view.assets().owner, view.name);
    }
}

TEST(AssetManifestTest, NotesLookupsOnlyWhileRecordingAndTellsTheUnlistedOnes)
{
    AssetManifest list{.owner = "Probe",
                       .symbols = {{"UIMain.StatusBar", {"gold"}}},
                       .textures = {"btn"},
                       .sounds = {"select"}};
    // Noted before recording is switched on, so "before" must be absent from the result although
    // the list does not hold it.
    AssetManifest::note(AssetManifest::Kind::Texture, "before");
    AssetManifest::setRecording(true);
    AssetManifest::note(AssetManifest::Kind::Texture, "btn");
    AssetManifest::note(AssetManifest::Kind::Texture, "btn_missing");
    AssetManifest::noteChild("UIMain.StatusBar", "gold");
    AssetManifest::noteChild("UIMain.StatusBar", "silver");
    AssetManifest::note(AssetManifest::Kind::Sound, "select");
    const auto unlisted = AssetManifest::unlisted({&list});
    // Recording is a static switch shared by the whole process, so it is turned off again before
    // the checks.
    AssetManifest::setRecording(false);

    // The child comes first although the texture was noted first, so the result does not follow
    // the order of the lookups. "btn", "gold" and "select" are in the list and drop out.
    EXPECT_EQ(unlisted, (std::vector<std::string>{"child UIMain.StatusBar/silver", "texture btn_missing"}));
}

} // namespace
