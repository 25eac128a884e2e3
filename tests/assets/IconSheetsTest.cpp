// Checks the icons of the shipped data sets against the packaged pictures: every item, guardian and
// skill record finds its icon in the sheet that the icon rules name for it (items, scrolls and
// guardian food in the common set), every attribute number has its emblem, and the sheets load as
// the game loads them.
#include "mobile/controller/GameMobile.h"
#include "mobile/elements/IconRules.h"
#include "platform/display/AssetSet.h"
#include "platform/io/Json.h"
#include "support/TestClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;
using vk::mobile::elements::IconRules;

namespace {

const fs::path kRoot = TESSAROC_SOURCE_DIR;

// Joins the items, guardians and skills into one array, in that order. Parsing is told not to
// throw, so a missing or broken file gives a value that is no object and is reported by name.
json records()
{
    json all = json::array();
    for (const auto& [file, key] :
         {std::pair{"items.json", "items"}, std::pair{"guardians.json", "guardians"},
          std::pair{"skills.json", "skills"}}) {
        std::ifstream in(kRoot / "server" / "data" / file);
        const json doc = json::parse(in, nullptr, false);
        EXPECT_TRUE(doc.is_object()) << file;
        for (const json& record : plat::Json::arrayField(doc, key)) {
            all.push_back(record);
        }
    }
    return all;
}

// Collects the texture names of an atlas descriptor. A file that does not load gives an empty set,
// so callers see its icons as missing instead of getting an error here.
std::set<std::string> subTextures(const fs::path& xml)
{
    std::set<std::string> names;
    pugi::xml_document doc;
    if (doc.load_file(xml.c_str())) {
        for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
            names.insert(sub.attribute("name").as_string());
        }
    }
    return names;
}

std::set<std::string> commonTextures()
{
    std::set<std::string> names;
    // The common set is spread over several files; only the descriptors name textures, so pictures
    // and other files are passed over.
    for (const std::string file : vk::mobile::controller::GameMobile::COMMON_FILES) {
        if (file.ends_with(".xml")) {
            names.merge(subTextures(kRoot / file));
        }
    }
    return names;
}

} // namespace

TEST(IconSheetsTest, EveryShippedRecordHasItsIconWhereTheRulesLookForIt)
{
    const json all = records();
    ASSERT_GE(all.size(), 180u);
    const std::set<std::string> common = commonTextures();
    std::map<std::string, std::set<std::string>> sheets;
    // Gathers the missing icons so that one run lists them together instead of stopping at the
    // first.
    std::string missing;
    int checked = 0;
    for (const json& record : all) {
        const int id = plat::Json::intField(record, "id");
        // The record's kind is the id without its last five digits: 1200034 would give 12.
        const int type = id / 100000;
        const std::string icon = plat::Json::textField(record, "icon");
        const std::string who = " (" + std::to_string(id) + " " + plat::Json::textField(record, "name") + ")";
        if (IconRules::usesCommonIcon(type)) {
            if (!common.count(icon)) {
                missing += "\n  common texture " + icon + who;
            }
            ++checked;
            continue;
        }
        const std::string sheet = IconRules::sheetOf(type, record);
        if (sheet.empty()) {
            continue; // back gear shows its frame alone
        }
        const std::vector<std::string> files = IconRules::sheetFiles(sheet);
        // A sheet's files are checked and its names read once, for the first record that uses it;
        // later records use the kept set.
        if (!sheets.count(sheet)) {
            for (const std::string& file : files) {
                EXPECT_TRUE(fs::exists(kRoot / file)) << file << who;
            }
            // Relies on sheetFiles() giving the descriptor as its second entry.
            sheets[sheet] = subTextures(kRoot / files[1]);
        }
        if (!sheets[sheet].count(icon)) {
            missing += "\n  " + icon + " on sheet " + sheet + who;
        }
        ++checked;
    }
    EXPECT_TRUE(missing.empty()) << "icons the data sets name that the packaged files lack:" << missing;
    // Records without a sheet are not counted, so this keeps the test from passing because too
    // many were skipped.
    EXPECT_GE(checked, 180);

    std::set<int> attributes;
    for (const json& record : all) {
        std::string list = plat::Json::textField(record, "attribute");
        // Splits a comma list. For "1,3" the first comma is at 1, giving "1" and moving on to 2;
        // no comma follows, so min() turns npos into the length 3, giving "3", and at = 4 ends the
        // loop. An empty list never enters it, and entries that are not positive are left out.
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            if (const int n = plat::Json::toInt(json(list.substr(at, comma - at))); n > 0) {
                attributes.insert(n);
            }
            at = comma + 1;
        }
    }
    EXPECT_FALSE(attributes.empty());
    for (int n : attributes) {
        EXPECT_TRUE(common.count("icon_attribute" + std::to_string(n))) << "attribute " << n;
    }
}

// Loads the sheets through the game's own asset set, which also proves that picture and descriptor
// fit together, not merely that the files exist.
TEST(IconSheetsTest, EachSheetLoadsFromItsCompressedTextureAndDescriptor)
{
    for (const auto& entry : fs::directory_iterator(kRoot / IconRules::SHEET_FOLDER)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const std::string sheet = entry.path().stem().string();
        SCOPED_TRACE(sheet);
        testing_support::TestClock clock;
        plat::AssetSet set;
        for (const std::string& file : IconRules::sheetFiles(sheet)) {
            set.enqueue((kRoot / file).string());
        }
        bool done = false;
        // Loading goes on while the clock is driven, so until() below keeps it moving until the
        // ratio reaches 1 or its limit of 20 is spent.
        set.loadQueue([&](double ratio) { done = ratio >= 1.0; });
        ASSERT_TRUE(clock.until([&] { return done; }, 20));
        // Checked apart from completion, so that a finished queue is not taken for a successful
        // one.
        EXPECT_TRUE(set.failedUrls().empty());
        // The names are read straight from the descriptor, independently of the loader, so a
        // texture the set dropped is noticed. Each icon must measure 64 x 64.
        for (const std::string& name : subTextures(entry.path())) {
            auto texture = set.getTexture(name);
            ASSERT_TRUE(texture) << name;
            EXPECT_EQ(texture->width(), 64) << name;
            EXPECT_EQ(texture->height(), 64) << name;
        }
    }
}
